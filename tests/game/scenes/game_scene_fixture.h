// The "Game" scene as the executable runs it, headless: the game's own data and baked meshes,
// physics, the input layer fed with injected fingers, a prefs store in a scratch file, and the
// scenes registered as the game registers them, in English, with the scenes loaded recorded.
// Helpers wait for the loop's phases and tap differences and buttons through the real input path.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/localization.h"
#include "engine/platform/pref_store.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event_system.h"
#include "game/camera/camera_control.h"
#include "game/data/input_toggler.h"
#include "game/debug/auto_player.h"
#include "game/generation/challenge.h"
#include "game/generation/currency.h"
#include "game/generation/island.h"
#include "game/generation/island_color_palette.h"
#include "game/generation/quest_list.h"
#include "game/generation/settings.h"
#include "game/generation/world_object.h"
#include "game/generation/world_object_manager.h"
#include "game/meta/unlock_screen.h"
#include "game/play/end_level_canvas.h"
#include "game/play/game_manager.h"
#include "game/play/hint_counter.h"
#include "game/play/time_counter.h"
#include "game/scenes/scene_list.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "tests/game/game_data_fixture.h"
#include "tests/support/temp_dir.h"

namespace scene_test {

class GameSceneTest : public twin_test::GameDataTest {
protected:
    static constexpr float kDt = 1.0f / 30.0f;

    static void SetUpTestSuite() {
        engine::AudioDevice::Init(true);
        GameDataTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        GameDataTest::TearDownTestSuite();
        engine::AudioDevice::Shutdown();
    }

    std::optional<twin_test::TempDir> prefsDir;
    std::filesystem::path prefsFile;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> loads;  // the names of the scenes loaded, in order
    engine::ScopedConnection loaded;

    void SetUp() override {
        prefsDir.emplace("twin-scene");
        prefsFile = prefsDir->Path() / "prefs.db";
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(prefsFile.string()));
        engine::Screen::SetSize(1280, 720);
        engine::Camera::SetScreenSize(1280, 720);
        engine::Input::Current().Reset();
        engine::UiEventSystem::Current().Reset();
        world = std::make_unique<engine::World>();
        engine::PhysicsWorld::Install(*world);
        world->SetInputHook([] { engine::Input::Current().Update(); });
        twin::RegisterScenes(*world);
        twin::RunStartupHooks();
        engine::Localization::SetLanguage("en");
        loaded =
            world->sceneLoaded.Subscribe([this](engine::Scene& s) { loads.push_back(s.name()); });
    }

    void TearDown() override {
        // A test may switch the language; the next one starts in English again.
        engine::Localization::SetLanguage("en");
        loaded.Reset();
        loads.clear();
        world->SetPlaying(false);
        world->Clear();
        world.reset();
        engine::Input::Current().Reset();
        engine::UiEventSystem::Current().Reset();
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
        prefsDir.reset();
    }

    std::shared_ptr<twin::Challenge> FreePlay() {
        return twin::Settings::Instance()->freeplayChallenge();
    }
    std::shared_ptr<twin::Challenge> Quest(const std::string& id) {
        auto q = twin::QuestList::Instance()->Find(id);
        EXPECT_TRUE(q) << id;
        return q;
    }

    // Loads "Game" for the challenge, as the quest pop-up or the main menu would.
    twin::GameManager* Start(std::shared_ptr<twin::Challenge> challenge) {
        twin::Challenge::currentChallenge() = std::move(challenge);
        world->LoadSceneNow(world->SceneIndex("Game"));
        return twin::GameManager::Instance();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Frame(kDt);
    }
    // Steps until `done` holds; false after `seconds` of game time without it.
    bool RunUntil(const std::function<bool()>& done, float seconds = 60.0f) {
        for (float t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            world->Frame(kDt);
        }
        return done();
    }

    twin::GameManager* gm() const { return twin::GameManager::Instance(); }
    twin::Island& island() const { return *gm()->IslandRecord(); }

    // Play is open: the gate and the camera are the player's and differences are left.
    bool Playing() const {
        return gm() && twin::InputToggler::Allow_input() && gm()->UserControlAllowed() &&
               gm()->DifferencesLeft() > 0;
    }
    bool WaitForPlay() {
        return RunUntil([this] { return Playing(); }, 40.0f);
    }
    // The end-of-level panel is in and the next-level action is accepted.
    bool WaitForWon() {
        return RunUntil(
            [this] { return gm()->endLevelPopUp->slider->IsOpen() && gm()->CanContinue(); }, 30.0f);
    }
    // Waits for play, finds every difference and waits for the end-of-level panel.
    void WinOneIsland() {
        ASSERT_TRUE(WaitForPlay());
        while (gm()->DifferencesLeft() > 0)
            TapDifference(*island().differences.front());
        ASSERT_TRUE(WaitForWon());
    }

    void Finger(engine::TouchPhase phase, glm::vec2 p, int id = 1) {
        engine::Input::Current().InjectTouch(id, phase, p);
    }
    // Press in one frame, release in the next.
    void Tap(glm::vec2 p, int id = 1) {
        Finger(engine::TouchPhase::Began, p, id);
        Step();
        Finger(engine::TouchPhase::Ended, p, id);
        Step();
    }
    void Press(engine::Button* button) {
        ASSERT_TRUE(button);
        Tap(button->GetComponent<engine::RectTransform>()->ScreenRect().center());
    }
    engine::Button* ButtonNamed(engine::GameObject& root, const std::string& name) {
        for (engine::Button* b : root.GetComponentsInChildren<engine::Button>()) {
            if (b->gameObject().name() == name) return b;
        }
        return nullptr;
    }
    engine::Button* HintButton() {
        return gm()->hint_counter->Button()->GetComponent<engine::Button>();
    }

    // Where a tap finds `target` now, turning the island by small drags until one view shows it.
    glm::vec2 PointFor(twin::WorldObject& target) {
        glm::vec2 p{0.0f};
        // A turning island (a hint turns it) would move the target between press and release.
        RunUntil(
            [] {
                auto* rig = engine::CurrentWorld().FindObjectOfType<twin::CameraControl>();
                return !rig || std::fabs(rig->CurrentYawSpeed()) < 2.0f;
            },
            5.0f);
        for (int turn = 0; turn < 40; ++turn) {
            if (twin::AutoPlayer::ScreenPointFor(target, p)) return p;
            glm::vec2 from(320, 330);
            Finger(engine::TouchPhase::Began, from, 9);
            Step();
            for (int i = 1; i <= 4; ++i) {
                Finger(engine::TouchPhase::Moved, from + glm::vec2(12.0f * i, 0.0f), 9);
                Step();
            }
            Finger(engine::TouchPhase::Ended, from + glm::vec2(48.0f, 0.0f), 9);
            // Let the turn's inertia die away before aiming.
            RunUntil(
                [] {
                    auto* rig = engine::CurrentWorld().FindObjectOfType<twin::CameraControl>();
                    return rig && std::fabs(rig->CurrentYawSpeed()) < 2.0f;
                },
                5.0f);
        }
        ADD_FAILURE() << "no view shows " << target.gameObject().name();
        return p;
    }
    void TapDifference(twin::WorldObject& target) { Tap(PointFor(target)); }

    // The placed copies of an island, by name and position, to compare two islands.
    static std::vector<std::string> Layout(const twin::Island& record) {
        std::vector<std::string> out;
        for (auto& wo : record.objects) {
            if (!wo) continue;
            glm::vec3 p = wo->transform().localPosition();
            char buf[160];
            std::snprintf(buf, sizeof buf, "%s %.3f %.3f %.3f", wo->gameObject().name().c_str(),
                          p.x, p.y, p.z);
            out.emplace_back(buf);
        }
        for (auto& d : record.differences)
            out.push_back("diff " + (d ? d->gameObject().name() : "?"));
        return out;
    }
    std::vector<std::string> Layout() const { return Layout(island()); }

    // The value stored for a key as a fresh process would read it.
    int StoredInt(const std::string& key, int fallback) {
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(prefsFile.string()));
        return engine::PrefStore::Current().GetInt(key, fallback);
    }
};

}  // namespace scene_test
