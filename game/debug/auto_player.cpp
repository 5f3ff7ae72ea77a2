/*
 * Plays the game unattended by looking at the scene on each update and driving a simulated finger.
 * A running gesture finishes first; then the state decides whether to start from the menu, take
 * planned screenshots, answer a pop-up or tap a difference. Game events supply the island counts
 * and records, while timestamps on the game clock space the actions. A run asks the world to quit
 * after the requested number of islands, or when one exceeds its time limit.
 */
#include "game/debug/auto_player.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/process_memory.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_event_system.h"
#include "game/audio/audio_player.h"
#include "game/camera/camera_control.h"
#include "game/data/input_toggler.h"
#include "game/generation/challenge.h"
#include "game/generation/currency.h"
#include "game/generation/island.h"
#include "game/generation/settings.h"
#include "game/generation/world_object.h"
#include "game/menu/menu.h"
#include "game/play/end_level_canvas.h"
#include "game/play/game_manager.h"
#include "game/play/hint_counter.h"
#include "game/services/share_ingame.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/transition.h"

namespace twin {

namespace {

double GameTime() {
    return engine::CurrentWorld().time().time;
}

}  // namespace

// The host is kept across scene loads because the bot goes from the menu scene into the play
// scene. A count of zero or less sets no end by number of islands.
AutoPlayer* AutoPlayer::Install(engine::World& world, int islands) {
    engine::GameObject* host = world.CreateGameObject(">>> AutoPlayer");
    world.DontDestroyOnLoad(host);
    auto* bot = host->AddComponent<AutoPlayer>();
    bot->islandsToPlay = islands;
    return bot;
}

void AutoPlayer::Awake() {
    m_in = GameManager::OnIslandIn.Subscribe(this, &AutoPlayer::HandleIslandIn);
    m_complete = GameManager::OnIslandComplete.Subscribe(this, &AutoPlayer::HandleIslandComplete);
}

void AutoPlayer::OnDestroy() {
    m_in.Reset();
    m_complete.Reset();
}

void AutoPlayer::HandleIslandIn() {
    GameManager* gm = GameManager::Instance();
    // Counted on arrival, since the number left shrinks during play; HandleIslandComplete copies
    // it into the record.
    m_islandDifferences = gm ? gm->DifferencesLeft() : 0;
    ++m_islandIndex;
    // With hintEvery at 3, islands 3, 6 and 9 use a hint. A screenshot run also asks for one on
    // island 1, because PlanShots waits for a hint effect before its second picture.
    m_hintThisIsland = (hintEvery > 0 && m_islandIndex % hintEvery == 0) ||
                       (!shotsDir.empty() && m_islandIndex == 1);
}

void AutoPlayer::Shot(const char* name) {
    if (shotsDir.empty()) return;
    for (const std::string& taken : m_shotsTaken) {
        if (taken == name) return;
    }
    // The name is recorded before the renderer is looked up, so a headless run still advances
    // PlanShots, which uses the number of names as its stage.
    m_shotsTaken.emplace_back(name);
    if (engine::Renderer* renderer = engine::Renderer::Current()) {
        renderer->CaptureScreenshot(shotsDir + "/" + name + ".png");
    } else {
        engine::Log::Warning(std::string("AutoPlayer: no renderer (headless); ") + name +
                             ".png not taken");
    }
}

// Returns true when Update should do nothing else this frame. The number of pictures taken is the
// stage, which fixes the order: play, hint, found, end_level, then the share overlay. While one of
// the first four moments has not come it returns false, so that ordinary play can bring it about.
bool AutoPlayer::PlanShots(GameManager& gm) {
    if (m_shotName) {
        if (GameTime() < m_shotAt) return true;
        Shot(m_shotName);
        m_shotName = nullptr;
    }
    // Each picture a little after its moment, once that moment's animations have settled.
    auto plan = [this](const char* name, double after) {
        m_shotName = name;
        m_shotAt = GameTime() + after;
        return true;
    };
    Island* island = gm.IslandRecord();
    const bool playing = InputToggler::Allow_input() && gm.UserControlAllowed() && island &&
                         !island->differences.empty();
    const size_t taken = m_shotsTaken.size();
    if (taken == 0 && playing) return plan("play", 1.2);
    if (taken == 1 && gm.hint_counter && gm.hint_counter->CurrentHintEffect())
        return plan("hint", 1.0);
    if (taken == 2 && island && !island->found.empty()) return plan("found", 0.8);
    if (taken == 3 && gm.CanContinue()) {
        Shot("end_level");
        m_nextAction = GameTime() + 0.5;
        return true;
    }
    // The camera view of the won island: the share overlay, then with the next frame and logo.
    ShareIngame* share = gm.world().FindObjectOfType<ShareIngame>();
    EndLevelCanvas* end = gm.endLevelPopUp.Get();
    if (!share || !end || taken < 4 || m_shareStep >= 5) return false;
    // Returning true while the overlay moves also holds back the press on Next in Update, which
    // would leave the won island.
    if (GameTime() < m_nextAction || share->Animating()) return true;
    // The counter advances on entry, so one call does one step; after step 4 it is 5 and the guard
    // above lets play resume.
    switch (m_shareStep++) {
        case 0:
            m_finger.Press(FindButton(end->gameObject(), "Camera View"));
            m_nextAction = GameTime() + 0.3;
            return true;
        case 1:
            return plan("share", 0.8);
        case 2:
            m_finger.Press(FindButton(share->gameObject(), "Frame"));
            m_finger.Press(FindButton(share->gameObject(), "Logo"));
            m_nextAction = GameTime() + 0.5;
            return true;
        case 3:
            return plan("share_frame", 0.1);
        default:
            m_finger.Press(FindButton(share->gameObject(), "Close"));
            m_nextAction = GameTime() + 0.8;
            return true;
    }
}

void AutoPlayer::HandleIslandComplete() {
    IslandRecord r;
    Challenge* c = GameManager::challenge();
    r.challenge = c ? c->id : "?";
    // The counter has already moved on: the island just won is the one before it.
    r.level = c ? c->Current_level() : 0;
    r.differences = m_islandDifferences;
    r.seconds = GameTime() - m_islandStart;
    m_islands.push_back(r);
    m_islandFirstSeen = -1;
    if (printIslands) {
        std::printf(
            "island %d: challenge %s, level %d, %d differences, %.1f s, %d audio sources, "
            "%.1f MB anonymous memory\n",
            static_cast<int>(m_islands.size()), r.challenge.c_str(), r.level, r.differences,
            r.seconds, engine::AudioDevice::LiveSources(),
            engine::ProcessMemory::Read().anonymousMb);
        std::fflush(stdout);
    }
    if (islandsToPlay > 0 && static_cast<int>(m_islands.size()) >= islandsToPlay) {
        world().RequestQuit();
    }
}

void AutoPlayer::GiveUp(GameManager& gm) {
    // With this set and the finger cleared, Update takes no further action while the quit is
    // pending.
    m_failed = true;
    m_finger.Clear();
    Challenge* c = GameManager::challenge();
    // Counted from zero: a counter of 4 is reported as level 5 with --level 4.
    const int counter = c ? c->Current_level() : 0;
    std::string text = "autoplay: gave up on challenge " + (c ? c->id : std::string("?")) +
                       " level " + std::to_string(counter + 1) + " (--level " +
                       std::to_string(counter) + ") after " +
                       std::to_string(static_cast<int>(islandTimeLimit)) + " s of game time";
    if (Island* island = gm.IslandRecord()) {
        text += ", " + std::to_string(island->differences.size()) + " of " +
                std::to_string(island->differences.size() + island->found.size()) +
                " differences left:";
        for (const auto& ref : island->differences) {
            const WorldObject* diff = ref.Get();
            if (!diff) continue;
            const engine::GameObject& part = diff->gameObject();
            const engine::GameObject* owner = part.parent();
            const glm::vec3 at = diff->transform().position();
            char where[64];
            std::snprintf(where, sizeof where, " at (%.2f, %.2f, %.2f)", at.x, at.y, at.z);
            text += " " + (owner ? owner->name() + "/" : std::string()) + part.name() + where + ";";
        }
        if (text.back() == ';') text.pop_back();
    }
    engine::Log::Error(text);
    world().RequestQuit();
}

// Finds a screen point where a tap would land on the target. The renderers' boxes are merged and
// sample points in the result are projected through the cameras in turn; a point must be in front
// of the camera, inside its view, clear of UI and pick the target. On failure `point` is
// unchanged.
bool AutoPlayer::ScreenPointFor(WorldObject& target, glm::vec2& point) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) return false;
    engine::Bounds box;
    bool any = false;
    for (engine::MeshRenderer* r :
         target.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!any) {
            box = r->bounds();
            any = true;
        } else {
            box.Encapsulate(r->bounds());
        }
    }
    if (!any) box = engine::Bounds(target.transform().position(), glm::vec3(0.0f));
    // Fractions of the box size, centre first: for a box 2 units tall the second sample lies 0.7
    // above the centre. The spread gives a partly hidden object more chances.
    const glm::vec3 offsets[] = {{0, 0, 0},     {0, 0.35f, 0}, {0, -0.3f, 0}, {0.3f, 0, 0},
                                 {-0.3f, 0, 0}, {0, 0, 0.3f},  {0, 0, -0.3f}};
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        for (const glm::vec3& o : offsets) {
            glm::vec3 s = camera->WorldToScreenPoint(box.center + o * box.size());
            glm::vec2 p(s.x, s.y);
            if (s.z <= 0 || !camera->ContainsScreenPoint(p)) continue;
            if (engine::UiEventSystem::IsPointerOverUi(p)) continue;
            engine::GameObject* hit = physics->PickObject(p);
            // The pick may return a child part, so its owning WorldObject is compared; another
            // object in the way fails this test.
            if (hit && hit->GetComponentInParent<WorldObject>() == &target) {
                point = p;
                return true;
            }
        }
    }
    return false;
}

void AutoPlayer::MenuStep() {
    if (!playFromMenu) return;
    Menu* menu = world().FindObjectOfType<Menu>();
    // Waits until the menu can take input, and acts once per menu object.
    if (!menu || m_seenMenu == menu || !menu->IslandReady() || !InputToggler::Allow_input()) return;
    OpenCloseMenuSlideAlpha* panel = menu->mainMenuSlider.Get();
    if (!panel || !panel->IsOpen()) return;
    m_seenMenu = menu;
    engine::Button* play = menu->infinite_button.Get();
    if (play && play->IsInteractable()) {
        m_finger.Press(play);
        return;
    }
    // A new save has free play locked behind the landmarks; the bot still plays it, by the
    // action the button would run.
    engine::Log::Warning(
        "autoplay: free play is locked on this save; starting it without the button");
    // Set before the scene change, so that the choice is in place when the play scene loads;
    // without settings the current challenge is kept.
    if (Settings* settings = Settings::Instance())
        Challenge::currentChallenge() = settings->freeplayChallenge();
    Transition::GoToScene(1);
}

bool AutoPlayer::PlayStep(GameManager& gm) {
    Island* island = gm.IslandRecord();
    if (!island || island->differences.empty()) return false;
    if (auto* rig = world().FindObjectOfType<CameraControl>()) {
        // Taps aimed from a spinning view would land beside the object.
        if (std::fabs(rig->CurrentYawSpeed()) > 5.0f) return false;
    }
    HintCounter* hints = gm.hint_counter.Get();
    // The request stays set until a press is accepted, so an unavailable button is tried again on
    // a later step while ordinary taps go on.
    if (m_hintThisIsland && hints && hints->allow_input && Currency::Hints() > 0) {
        engine::GameObject* button = hints->Button();
        if (button && button->activeInHierarchy() &&
            m_finger.Press(button->GetComponent<engine::Button>())) {
            m_hintThisIsland = false;
            ++m_hintsUsed;
            return true;
        }
    }
    // The hinted difference first, as a player would.
    std::vector<WorldObject*> order;
    if (hints && hints->current_diff) order.push_back(hints->current_diff.Get());
    for (auto& d : island->differences) {
        if (d && d.Get() != (order.empty() ? nullptr : order.front())) order.push_back(d.Get());
    }
    for (WorldObject* target : order) {
        glm::vec2 p;
        if (ScreenPointFor(*target, p)) {
            m_unreachable = 0;
            m_finger.Tap(p);
            return true;
        }
    }
    // Nothing in reach from here: turn the island a little and look again.
    ++m_unreachable;
    // On a 1920 by 1080 screen the drag starts at (480, 486) and moves about 115 pixels sideways;
    // every fourth miss in a row adds 54 pixels vertically.
    const glm::vec2 size = engine::Screen::Size();
    const glm::vec2 centre(size.x * 0.25f, size.y * 0.45f);
    m_finger.Drag(
        centre, centre + glm::vec2(size.x * 0.06f, m_unreachable % 4 == 0 ? size.y * 0.05f : 0.0f),
        6);
    return true;
}

void AutoPlayer::Update() {
    // No new decision is made while a gesture runs; when it ends, tapInterval must pass before the
    // next tap.
    if (m_finger.Step()) {
        if (m_finger.Idle()) m_nextAction = GameTime() + tapInterval;
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm && !m_failed) {
        MenuStep();
        return;
    }
    if (!gm || m_failed) return;
    // The time limit starts once differences exist, so preparing the island does not count against
    // it. The recorded seconds run from m_islandStart instead and include that preparation.
    if (m_islandFirstSeen < 0) {
        Island* island = gm->IslandRecord();
        if (island && !island->differences.empty()) m_islandFirstSeen = GameTime();
    } else if (GameTime() - m_islandFirstSeen > islandTimeLimit) {
        GiveUp(*gm);
        return;
    }
    if (m_seenManager != gm) {
        // A new scene: its first island is being prepared from now.
        m_seenManager = gm;
        m_islandStart = GameTime();
    }
    // Comes before the m_nextAction check because PlanShots keeps its own waits. One finished
    // island still qualifies, as the end-level and share pictures follow the first recorded win.
    if (!shotsDir.empty() && m_islands.size() <= 1 && m_shotsTaken.size() < 7 && PlanShots(*gm))
        return;
    if (GameTime() < m_nextAction) return;

    // An open pop-up ends the step even if the press fails, so no tap is aimed at the island
    // meanwhile.
    if (OpenCloseMenuSlideAlpha* timeUp = gm->timeUpPopUp.Get(); timeUp && timeUp->IsOpen()) {
        if (m_finger.Press(FindButton(timeUp->gameObject(), "Retry"))) ++m_retries;
        return;
    }
    if (EndLevelCanvas* end = gm->endLevelPopUp.Get()) {
        if (end->slider && end->slider->IsOpen()) {
            if (gm->CanContinue() && m_finger.Press(FindButton(end->gameObject(), "Next"))) {
                m_islandStart = GameTime();
            }
            return;
        }
    }
    if (InputToggler::Allow_input() && gm->UserControlAllowed()) PlayStep(*gm);
}

}  // namespace twin
