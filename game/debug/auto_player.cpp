#include "game/debug/auto_player.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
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
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/transition.h"

namespace twin {

namespace {

// The bot's finger; real fingers get their own ids.
constexpr int kFinger = 7001;

engine::Button* FindButton(engine::GameObject& root, std::string_view name) {
    for (engine::Button* b : root.GetComponentsInChildren<engine::Button>()) {
        if (b->gameObject().name() == name) return b;
    }
    return nullptr;
}

double GameTime() {
    return engine::CurrentWorld().time().time;
}

}  // namespace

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
    m_islandDifferences = gm ? gm->DifferencesLeft() : 0;
    ++m_islandIndex;
    m_hintThisIsland = (hintEvery > 0 && m_islandIndex % hintEvery == 0) ||
                       (!shotsDir.empty() && m_islandIndex == 1);
}

void AutoPlayer::Shot(const char* name) {
    if (shotsDir.empty()) return;
    for (const std::string& taken : m_shotsTaken) {
        if (taken == name) return;
    }
    m_shotsTaken.emplace_back(name);
    if (engine::Renderer* renderer = engine::Renderer::Current()) {
        renderer->CaptureScreenshot(shotsDir + "/" + name + ".png");
    } else {
        engine::Log::Warning(std::string("AutoPlayer: no renderer (headless); ") + name +
                             ".png not taken");
    }
}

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
    return false;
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
        std::printf("island %d: challenge %s, level %d, %d differences, %.1f s, %d audio sources\n",
                    static_cast<int>(m_islands.size()), r.challenge.c_str(), r.level, r.differences,
                    r.seconds, engine::AudioDevice::LiveSources());
        std::fflush(stdout);
    }
    if (islandsToPlay > 0 && static_cast<int>(m_islands.size()) >= islandsToPlay) {
        world().RequestQuit();
    }
}

void AutoPlayer::GiveUp(GameManager& gm) {
    m_failed = true;
    m_queue.clear();
    Challenge* c = GameManager::challenge();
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

bool AutoPlayer::Tap(glm::vec2 p) {
    m_queue.push_back({engine::TouchPhase::Began, p});
    m_queue.push_back({engine::TouchPhase::Ended, p});
    return true;
}

bool AutoPlayer::Press(engine::Button* button) {
    if (!button || !button->IsActiveAndEnabled()) return false;
    auto* rt = button->GetComponent<engine::RectTransform>();
    if (!rt) return false;
    return Tap(rt->ScreenRect().center());
}

void AutoPlayer::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    m_queue.push_back({engine::TouchPhase::Began, from});
    for (int i = 1; i <= steps; ++i) {
        m_queue.push_back(
            {engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps)});
    }
    m_queue.push_back({engine::TouchPhase::Ended, to});
}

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
    const glm::vec3 offsets[] = {{0, 0, 0},     {0, 0.35f, 0}, {0, -0.3f, 0}, {0.3f, 0, 0},
                                 {-0.3f, 0, 0}, {0, 0, 0.3f},  {0, 0, -0.3f}};
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        for (const glm::vec3& o : offsets) {
            glm::vec3 s = camera->WorldToScreenPoint(box.center + o * box.size());
            glm::vec2 p(s.x, s.y);
            if (s.z <= 0 || !camera->ContainsScreenPoint(p)) continue;
            if (engine::UiEventSystem::IsPointerOverUi(p)) continue;
            engine::GameObject* hit = physics->PickObject(p);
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
    if (!menu || m_seenMenu == menu || !menu->IslandReady() || !InputToggler::Allow_input()) return;
    OpenCloseMenuSlideAlpha* panel = menu->mainMenuSlider.Get();
    if (!panel || !panel->IsOpen()) return;
    m_seenMenu = menu;
    engine::Button* play = menu->infinite_button.Get();
    if (play && play->IsInteractable()) {
        Press(play);
        return;
    }
    // A new save has free play locked behind the landmarks; the bot still plays it, by the
    // action the button would run.
    engine::Log::Warning(
        "autoplay: free play is locked on this save; starting it without the button");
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
    if (m_hintThisIsland && hints && hints->allow_input && Currency::Hints() > 0) {
        engine::GameObject* button = hints->Button();
        if (button && button->activeInHierarchy() &&
            Press(button->GetComponent<engine::Button>())) {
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
            return Tap(p);
        }
    }
    // Nothing in reach from here: turn the island a little and look again.
    ++m_unreachable;
    const glm::vec2 size = engine::Screen::Size();
    const glm::vec2 centre(size.x * 0.25f, size.y * 0.45f);
    Drag(centre, centre + glm::vec2(size.x * 0.06f, m_unreachable % 4 == 0 ? size.y * 0.05f : 0.0f),
         6);
    return true;
}

void AutoPlayer::Update() {
    if (!m_queue.empty()) {
        Action a = m_queue.front();
        m_queue.erase(m_queue.begin());
        engine::Input::Current().InjectTouch(kFinger, a.phase, a.position);
        if (m_queue.empty()) m_nextAction = GameTime() + tapInterval;
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm && !m_failed) {
        MenuStep();
        return;
    }
    if (!gm || m_failed) return;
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
    if (!shotsDir.empty() && m_islands.size() <= 1 && m_shotsTaken.size() < 4 && PlanShots(*gm))
        return;
    if (GameTime() < m_nextAction) return;

    if (OpenCloseMenuSlideAlpha* timeUp = gm->timeUpPopUp.Get(); timeUp && timeUp->IsOpen()) {
        if (Press(FindButton(timeUp->gameObject(), "Retry"))) ++m_retries;
        return;
    }
    if (EndLevelCanvas* end = gm->endLevelPopUp.Get()) {
        if (end->slider && end->slider->IsOpen()) {
            if (gm->CanContinue() && Press(FindButton(end->gameObject(), "Next"))) {
                m_islandStart = GameTime();
            }
            return;
        }
    }
    if (InputToggler::Allow_input() && gm->UserControlAllowed()) PlayStep(*gm);
}

}  // namespace twin
