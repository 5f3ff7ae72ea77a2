/*
 * Drives the screens between islands by working out one finger gesture at a time from what is on
 * screen. Update first lets the finger finish its gesture, then waits out a pause, finds the
 * current screen and hands it to the matching handler. The quest in play is held in m_questId from
 * the press that starts or opens it until CheckQuestDone finds it completed and records it. Island
 * completions arrive separately through an event and add to that quest's tally.
 */
#include "game/debug/journey_player.h"

#include <cstdio>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_event_system.h"
#include "game/data/input_toggler.h"
#include "game/generation/challenge.h"
#include "game/generation/currency.h"
#include "game/menu/menu.h"
#include "game/meta/challenge_map.h"
#include "game/meta/challenge_map_node.h"
#include "game/meta/challenge_pop_up.h"
#include "game/meta/collection_screen.h"
#include "game/meta/unlock_screen.h"
#include "game/play/game_manager.h"
#include "game/ui/open_close_menu_slide_alpha.h"

namespace twin {

namespace {

engine::Button* FindButtonInScene(std::string_view name) {
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    for (engine::Button* b : w->FindObjectsOfType<engine::Button>()) {
        if (b->gameObject().name() == name) return b;
    }
    return nullptr;
}

}  // namespace

JourneyPlayer* JourneyPlayer::Install(engine::World& world, int quests) {
    engine::GameObject* host = world.CreateGameObject(">>> JourneyPlayer");
    // The host outlives scene changes, so the quest in play, its tally and the records carry over
    // from map to island and back.
    world.DontDestroyOnLoad(host);
    auto* bot = host->AddComponent<JourneyPlayer>();
    bot->questsToPlay = quests;
    return bot;
}

void JourneyPlayer::Awake() {
    m_complete =
        GameManager::OnIslandComplete.Subscribe(this, &JourneyPlayer::HandleIslandComplete);
}

void JourneyPlayer::OnDestroy() {
    m_complete.Reset();
}

double JourneyPlayer::Now() const {
    return world().time().realtimeSinceStartup;
}

void JourneyPlayer::HandleIslandComplete() {
    Challenge* c = GameManager::challenge();
    // Islands of another challenge do not count towards the quest in play.
    if (c && c->id == m_questId) ++m_questIslands;
}

void JourneyPlayer::Stop(const std::string& why) {
    // Update checks this flag before choosing an action, so nothing more is pressed while the quit
    // request is pending.
    m_failed = true;
    m_finger.Clear();
    engine::Log::Error("autoplay: the campaign cannot go on: " + why);
    world().RequestQuit();
}

// May be called repeatedly: it returns at once when no quest is in play, and clearing m_questId
// after recording keeps a quest from being reported twice.
void JourneyPlayer::CheckQuestDone() {
    if (m_questId.empty()) return;
    Challenge* c = nullptr;
    if (ChallengeMap* map = world().FindObjectOfType<ChallengeMap>()) {
        if (ChallengeMapNode* node = map->FindNode(m_questId)) c = node->challenge.get();
    }
    // Without a map there is no node to ask, so the current challenge stands in, but only if it is
    // the same quest.
    if (!c && Challenge::currentChallenge() && Challenge::currentChallenge()->id == m_questId)
        c = Challenge::currentChallenge().get();
    if (!c || !c->IsCompleted()) return;
    QuestRecord r{m_questId, m_questIslands, m_questKeysBefore, Currency::Keys()};
    m_quests.push_back(r);
    m_questId.clear();
    if (printQuests) {
        std::printf("quest %d: %s, %d islands, keys %d -> %d\n", static_cast<int>(m_quests.size()),
                    r.quest.c_str(), r.islands, r.keysBefore, r.keysAfter);
        std::fflush(stdout);
    }
    // With collectionEvery at 3, the 3rd and 6th completed quests set this. Testing for more than
    // 0 first also avoids a remainder by zero.
    m_collectionPending =
        collectionEvery > 0 && static_cast<int>(m_quests.size()) % collectionEvery == 0;
    if (questsToPlay > 0 && static_cast<int>(m_quests.size()) >= questsToPlay)
        world().RequestQuit();
}

// Takes at most one step per call: act on the selected quest through its pop-up, else choose a
// target node and tap it, close a pop-up in the way, or drag the map. The next call looks at the
// map afresh, so no plan is kept between steps.
void JourneyPlayer::OnMap(ChallengeMap& map) {
    ChallengePopUp* popUp = map.popUp.Get();
    ChallengeMapNode* selected = map.Selected();
    // The pop-up shows the selection once it has slid in.
    const bool popUpIn =
        popUp && selected && popUp->CurrentNode() == selected && Now() - m_sceneSince > 1.2;
    if (popUpIn && selected->state != NodeState::completed &&
        selected->state != NodeState::locked) {
        engine::Button* action = FindButton(popUp->gameObject(), "Action");
        if (selected->state == NodeState::unlocked_open) {
            // Reset only when the quest changes. Pressing the button again for a later island of
            // the same quest must keep the tally and the starting key count.
            if (m_questId != selected->challenge->id) {
                m_questId = selected->challenge->id;
                m_questKeysBefore = Currency::Keys();
                m_questIslands = 0;
            }
            m_finger.Press(action);
            return;
        }
        if (selected->cost <= Currency::Keys()) {
            // The quest is noted before the press, so keysBefore is the count before the cost is
            // paid. Once the node is open its id already matches above, and this count is kept.
            m_questId = selected->challenge->id;
            m_questKeysBefore = Currency::Keys();
            m_questIslands = 0;
            m_finger.Press(action);
            return;
        }
    }
    // The next quest: an open one first, else a closed one the keys can open, in map order.
    ChallengeMapNode* next = nullptr;
    for (const auto& ref : map.Nodes()) {
        ChallengeMapNode* n = ref.Get();
        if (n && n->state == NodeState::unlocked_open) {
            next = n;
            break;
        }
    }
    if (!next) {
        for (const auto& ref : map.Nodes()) {
            ChallengeMapNode* n = ref.Get();
            if (n && n->state == NodeState::unlocked_closed && n->cost <= Currency::Keys()) {
                next = n;
                break;
            }
        }
    }
    // Nothing is open or affordable: either every node is completed, or the campaign is stuck and
    // the closed quests are listed with their costs.
    if (!next) {
        bool allDone = true;
        std::string closed;
        for (const auto& ref : map.Nodes()) {
            ChallengeMapNode* n = ref.Get();
            if (!n || n->state == NodeState::completed) continue;
            allDone = false;
            if (n->state == NodeState::unlocked_closed)
                closed += " " + n->challenge->id + " costs " + std::to_string(n->cost) + ";";
        }
        if (allDone) {
            // A questsToPlay of 0 leaves the game running after the last quest; any other value
            // quits.
            if (questsToPlay > 0 || questsToPlay < 0) {
                std::printf("campaign complete: %d quests\n", static_cast<int>(m_quests.size()));
                std::fflush(stdout);
                world().RequestQuit();
            }
            return;
        }
        Stop(std::to_string(Currency::Keys()) + " keys and no quest to play or open;" + closed);
        return;
    }
    if (next == selected) return;  // the pop-up is still sliding in
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const glm::vec3 s =
        cam->WorldToScreenPoint(next->transform().position() + glm::vec3(0, 0.6f, 0));
    const glm::vec2 p(s.x, s.y);
    const glm::vec2 size = engine::Screen::Size();
    const bool onScreen = s.z > 0 && p.x > 0 && p.y > 0 && p.x < size.x && p.y < size.y;
    // A tap where UI covers the node would land on the UI, so such a node is treated like one out
    // of sight.
    if (onScreen && !engine::UiEventSystem::IsPointerOverUi(p)) {
        m_finger.Tap(p);
        return;
    }
    // A pop-up for another node is closed first; the drag follows only when its button could not
    // be pressed.
    if (popUp && selected) {
        if (m_finger.Press(FindButton(popUp->gameObject(), "Close"))) return;
    }
    // Out of sight: pull the map so the node comes toward the middle (its projection points
    // the way while it is in front of the camera, the map's own axes otherwise).
    const glm::vec2 centre = size * 0.5f;
    glm::vec2 toward = p - centre;
    if (s.z <= 0) {
        const engine::Transform* rig = cam->transform().parent();
        const glm::vec3 from = rig ? rig->position() : cam->transform().position();
        toward = glm::vec2(next->transform().position().x - from.x,
                           next->transform().position().z - from.z);
    }
    // A node hidden by UI right at the centre gives a near-zero vector, which cannot be
    // normalized, so a fixed direction is used.
    if (glm::length(toward) < 1e-3f) toward = glm::vec2(1.0f, 0.0f);
    // The finger moves opposite to the node, by a quarter of the screen height. On 1920 × 1080, a
    // node projected at (2500, 540) lies to the right, so the step is (-270, 0).
    const glm::vec2 step = -glm::normalize(toward) * (size.y * 0.25f);
    m_finger.Drag(centre, centre + step, 6);
}

void JourneyPlayer::OnUnlock(UnlockScreen& unlock) {
    // Runs before the waits below, so m_collectionPending is already decided when a button is
    // chosen.
    CheckQuestDone();
    if (!unlock.Idle() || Now() - m_sceneSince < 1.0) return;
    if (m_collectionPending) {
        // The flag stays set until the press succeeds, so a button not ready yet is tried again.
        if (m_finger.Press(FindButtonInScene("Collection"))) m_collectionPending = false;
        return;
    }
    m_finger.Press(FindButtonInScene("Map"));
}

void JourneyPlayer::OnCollection(CollectionScreen& collection) {
    if (Now() - m_sceneSince < 1.0) return;
    // Each land once, then back.
    const auto& buttons = collection.ThemeButtons();
    if (m_collectionThemesSeen < static_cast<int>(buttons.size())) {
        // The counter advances even when the button is gone or its land is already selected, so
        // one entry cannot hold up the visit.
        const int index = m_collectionThemesSeen++;
        if (CollectionButton* b = buttons[static_cast<size_t>(index)].Get()) {
            if (index != collection.SelectedTheme())
                m_finger.Press(b->GetComponent<engine::Button>());
        }
        return;
    }
    m_finger.Press(FindButtonInScene("Back"));
}

// The campaign starts from the home screen, through its map button, as a player's would.
void JourneyPlayer::OnMenu(Menu& menu) {
    // The remembered menu keeps the map button from being pressed again while the same menu is
    // still up.
    if (m_leftMenu.Get() == &menu || !menu.IslandReady()) return;
    OpenCloseMenuSlideAlpha* panel = menu.mainMenuSlider.Get();
    if (!panel || !panel->IsOpen()) return;
    if (m_finger.Press(FindButton(panel->gameObject(), "Map"))) m_leftMenu = &menu;
}

void JourneyPlayer::Update() {
    if (m_finger.Step()) {
        // The pause is counted from the end of a gesture, not its start, so a long drag does not
        // eat into it.
        if (m_finger.Idle()) m_nextAction = Now() + tapInterval;
        return;
    }
    if (m_failed || !InputToggler::Allow_input() || Now() < m_nextAction) return;
    // The searches run in order of priority, and a screen found earlier skips the later ones, so
    // at most one of the three is set.
    ChallengeMap* map = world().FindObjectOfType<ChallengeMap>();
    UnlockScreen* unlock = map ? nullptr : world().FindObjectOfType<UnlockScreen>();
    CollectionScreen* collection =
        map || unlock ? nullptr : world().FindObjectOfType<CollectionScreen>();
    engine::Component* screen = map      ? static_cast<engine::Component*>(map)
                                : unlock ? static_cast<engine::Component*>(unlock)
                                         : static_cast<engine::Component*>(collection);
    if (m_seenScreen != screen) {
        m_seenScreen = screen;
        engine::Log::Debug("journey: " +
                           std::string(map          ? "map"
                                       : unlock     ? "unlock"
                                       : collection ? "collection"
                                                    : "other") +
                           ", " + std::to_string(engine::AudioDevice::LiveSources()) +
                           " audio sources");
        // The handlers measure their settling delays from this moment, so it has to be set before
        // they run.
        m_sceneSince = Now();
        if (collection) {
            m_collectionThemesSeen = 0;
            ++m_collectionVisits;
        }
        // The finished quest must be reported before OnMap runs, which may put the next quest's id
        // in m_questId.
        if (map) CheckQuestDone();
    }
    if (map) {
        OnMap(*map);
    } else if (unlock) {
        OnUnlock(*unlock);
    } else if (collection) {
        OnCollection(*collection);
    } else if (Menu* menu = world().FindObjectOfType<Menu>()) {
        OnMenu(*menu);
    }
}

}  // namespace twin
