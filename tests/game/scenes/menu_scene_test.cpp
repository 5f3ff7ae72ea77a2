// The "Menu" scene as the game runs it, headless, driven by synthetic touches: the island it
// shows against the one the game generates next, the main panel's buttons and the free-play
// lock, the settings panel with the camera glide, the island's spin, and the Escape key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "game/generation/island_generator.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/menu/island_menu.h"
#include "game/menu/menu.h"
#include "game/menu/settings_menu.h"
#include "game/meta/collection_screen.h"
#include "tests/game/scenes/game_scene_fixture.h"

using scene_test::GameSceneTest;

namespace {

// Fixture for the menu tests: it sets up progress, loads the scene, waits until it takes input,
// and then drives it with touches and keys. Saved state such as the free-play level must be set
// before the menu is loaded, since the menu shows it.
class MenuScene : public GameSceneTest {
protected:
    // Completes `n` landmarks, spread over the lands.
    void CompleteLandmarks(int n) {
        // Goes through the objects in list order, one theme after the other, and stops after n. An
        // object that was already unlocked still counts towards n, and if there are fewer than n,
        // all of them end up unlocked.
        for (const auto& theme : twin::Settings::Instance()->themes) {
            for (auto& object : theme->ObjectsList) {
                if (n <= 0) return;
                object->IsUnlocked(true);
                --n;
            }
        }
    }
    twin::Menu* LoadMenu() {
        world->LoadSceneNow(world->SceneIndex("Menu"));
        // Forgets the loads so far, so tests can compare the list exactly with what the menu
        // itself asked for.
        loads.clear();
        return world->FindObjectOfType<twin::Menu>();
    }
    // The island is in, its title set and the uncover over: the menu takes taps.
    twin::Menu* MenuReady() {
        twin::Menu* menu = LoadMenu();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros only compile in functions that
        // return void.
        EXPECT_TRUE(menu);
        EXPECT_TRUE(RunUntil(
            [menu] { return menu->IslandReady() && twin::InputToggler::Allow_input(); }, 30.0f));
        Step(75);
        return menu;
    }
    engine::Button* MenuButton(const std::string& name) {
        for (engine::Button* b : world->FindObjectsOfType<engine::Button>()) {
            if (b->gameObject().name() == name) return b;
        }
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    void Escape() {
        engine::Input::Current().InjectKey(engine::Key::Escape);
        Step();
    }
    // Each move is measured from the start point: with 6 steps a 600 pixel drag advances 100
    // pixels a frame. Fewer steps over the same distance make a faster drag. The last move already
    // reaches the end point, so the release adds no motion.
    void Drag(glm::vec2 from, glm::vec2 by, int steps = 6) {
        Finger(engine::TouchPhase::Began, from, 4);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Finger(engine::TouchPhase::Moved, from + by * (static_cast<float>(i) / steps), 4);
            Step();
        }
        Finger(engine::TouchPhase::Ended, from + by, 4);
        Step();
    }
};

TEST_F(MenuScene, ShowsTheIslandTheGameGeneratesNextForFreePlay) {
    FreePlay()->Current_level(6);
    twin::Menu* menu = MenuReady();
    std::vector<std::string> shown = Layout(*menu->MenuIsland()->island->GetIsland());
    // Guards the comparison below, since two empty layouts would also be equal.
    ASSERT_GT(shown.size(), 5u);
    Start(FreePlay());
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(Layout(), shown);
}

struct LockCase {
    int completed;
    int level;  // the free-play counter
    bool open;
    const char* label;
};

class FreePlayLock : public MenuScene, public ::testing::WithParamInterface<LockCase> {};

TEST_P(FreePlayLock, LabelAndButtonFollowTheCompletedLandmarks) {
    const LockCase& c = GetParam();
    // The table is worked out for a threshold of 3. If the setting changes, the test stops here
    // and not with puzzling label mismatches.
    ASSERT_EQ(twin::Settings::Instance()->infinite_unlocked_condition, 3);
    CompleteLandmarks(c.completed);
    FreePlay()->Current_level(c.level);
    twin::Menu* menu = MenuReady();
    EXPECT_EQ(menu->level_number->text, c.label);
    EXPECT_EQ(menu->infinite_button->interactable, c.open);
    Press(MenuButton("Play"));
    // Long enough for a load to show up, so an empty list in the locked cases means that the press
    // really did nothing.
    Step(40);
    EXPECT_EQ(loads, c.open ? std::vector<std::string>{"Game"} : std::vector<std::string>{});
    if (c.open) {
        EXPECT_EQ(twin::Challenge::currentChallenge(), FreePlay());
        EXPECT_EQ(world->SceneIndex("Game"), 1);
    }
}

// While locked, the label gives the threshold minus the landmarks completed, 3 - 2 = 1, and
// ignores the level counter of 4. Once open it gives the counter plus one, so 9 reads "Level 10".
INSTANTIATE_TEST_SUITE_P(Table, FreePlayLock,
                         ::testing::Values(LockCase{0, 0, false, "Landmarks still to find: 3"},
                                           LockCase{2, 4, false, "Landmarks still to find: 1"},
                                           LockCase{3, 9, true, "Level 10"},
                                           LockCase{5, 0, true, "Level 1"}));

TEST_F(MenuScene, MapAndCollectionLoadTheirScenes) {
    for (const char* name : {"Map", "Collection"}) {
        SCOPED_TRACE(name);
        // Starting from Map makes both cases tell something: opening the collection has to change
        // the value to Menu, while opening the map has to leave it alone.
        twin::CollectionScreen::fromScreen() = twin::CollectionFromScreen::Map;
        MenuReady();
        Press(MenuButton(name == std::string("Map") ? "Map" : "Collection"));
        EXPECT_FALSE(twin::InputToggler::Allow_input()) << "input stays open while leaving";
        // The result can be dropped, because after a timeout loads is still empty and the next
        // check fails.
        RunUntil([&] { return !loads.empty(); }, 3.0f);
        EXPECT_EQ(loads, std::vector<std::string>{name});
        // The collection's back button returns to where it was opened from.
        EXPECT_EQ(twin::CollectionScreen::fromScreen(), name == std::string("Collection")
                                                            ? twin::CollectionFromScreen::Menu
                                                            : twin::CollectionFromScreen::Map);
    }
}

TEST_F(MenuScene, SettingsGlideTheCameraThereAndBack) {
    twin::Menu* menu = MenuReady();
    engine::Camera* cam = menu->mainCamera.Get();
    // Both poses are read before the glide, while the camera is still at rest.
    const glm::vec3 home = cam->transform().localPosition();
    const glm::vec3 target = menu->cameraTargetPosition->transform().localPosition();
    EXPECT_FALSE(menu->cameraTargetPosition->enabled()) << "the target pose must never render";

    Press(MenuButton("Settings"));
    EXPECT_FALSE(menu->mainMenuSlider->IsOpen());
    // Pressed again mid-glide: it goes on from where it is.
    Step(10);
    // Progress runs from 0 at home up to cameraMovementTime at the target. Being above 0 here
    // proves that the glide is under way before the second press.
    const float part = menu->CameraProgress();
    ASSERT_GT(part, 0.0f);
    // The handler is called directly because the main panel with its button is already closing.
    // Progress must then exceed part; a glide started afresh would fall back below it.
    menu->OnSettingsMenuPressed();
    Step();
    EXPECT_GT(menu->CameraProgress(), part);
    twin::SettingsMenu* settings = menu->settingsMenu.Get();
    ASSERT_TRUE(RunUntil([settings] { return settings->IsOpen(); }, 2.0f));
    ASSERT_TRUE(RunUntil([&] { return menu->CameraProgress() >= menu->cameraMovementTime; }, 3.0f));
    EXPECT_NEAR(glm::distance(cam->transform().localPosition(), target), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, menu->cameraTargetPosition->fieldOfView);
    Step(30);

    Press(ButtonNamed(settings->gameObject(), "Close"));
    // The way back counts the same progress down, so 0 means the camera is home again.
    ASSERT_TRUE(RunUntil([&] { return menu->CameraProgress() <= 0.0f; }, 3.0f));
    EXPECT_NEAR(glm::distance(cam->transform().localPosition(), home), 0.0f, 1e-3f);
    ASSERT_TRUE(RunUntil([menu] { return menu->mainMenuSlider->IsOpen(); }, 2.0f))
        << "the main panel did not come back";
}

TEST_F(MenuScene, ADragOutsideTheButtonsSpinsTheIslandAndItsLoopFollows) {
    twin::Menu* menu = MenuReady();
    twin::IslandMenu* island = menu->MenuIsland();
    ASSERT_TRUE(island->RotateLoop());
    // Lets the island settle into its own slow turn, the baseline for the button drag below.
    Step(200);
    const float drifting = island->Speed();
    EXPECT_GT(std::fabs(drifting), 1.0f) << "it must turn on its own";

    // A press on a button never spins it, even when the finger moves on over the island.
    engine::Button* play = MenuButton("Map");
    glm::vec2 onButton = play->GetComponent<engine::RectTransform>()->ScreenRect().center();
    Drag(onButton, glm::vec2(-500.0f, 0.0f));
    // What decides is where the touch began. The slack of 5 allows for small changes in the
    // island's own turning.
    EXPECT_LT(std::fabs(island->Speed()), std::fabs(drifting) + 5.0f);

    // Fast drags over open sky: the speed saturates at the limit.
    for (int i = 0; i < 6; ++i)
        Drag(glm::vec2(100.0f, 600.0f), glm::vec2(1100.0f, 0.0f), 2);
    // The absolute value is used since the sign only gives the direction. The lower bound of 200
    // shows that the drags did spin the island, so the limit is not met just by slow drifting.
    EXPECT_LE(std::fabs(island->Speed()), twin::IslandMenu::kMaxSpeed);
    EXPECT_GT(std::fabs(island->Speed()), 200.0f);
    const float expected = island->island_rotate_intensity.Evaluate(std::fabs(island->Speed()) /
                                                                    twin::IslandMenu::kMaxSpeed);
    Step();
    // The curve is evaluated again after the step, because the speed may have changed in that
    // frame and the volume follows the current one.
    EXPECT_NEAR(island->RotateLoop()->volume(),
                island->island_rotate_intensity.Evaluate(std::fabs(island->Speed()) /
                                                         twin::IslandMenu::kMaxSpeed),
                0.02f);
    // Makes sure the volume was compared at a clearly audible point of the curve, not where
    // everything is close to zero.
    EXPECT_GT(expected, 0.3f);
}

TEST_F(MenuScene, EscapeClosesWhatIsOpenAndAsksBeforeQuitting) {
    twin::Menu* menu = MenuReady();
    Press(MenuButton("Settings"));
    twin::SettingsMenu* settings = menu->settingsMenu.Get();
    ASSERT_TRUE(RunUntil([settings] { return settings->IsOpen(); }, 2.0f));
    Escape();
    EXPECT_FALSE(settings->IsOpen());
    ASSERT_TRUE(RunUntil([menu] { return menu->mainMenuSlider->IsOpen(); }, 3.0f));
    // Lets the panels come to rest, since the next Escape is meant for a menu with nothing open.
    Step(30);

    Escape();
    EXPECT_TRUE(menu->quitPanel->IsOpen()) << "at rest, Escape asks first";
    EXPECT_FALSE(world->QuitRequested());
    Step(30);
    // A second Escape takes the question back; it does not count as a yes.
    Escape();
    EXPECT_FALSE(menu->quitPanel->IsOpen());
    EXPECT_FALSE(world->QuitRequested());
}

}  // namespace

namespace {

TEST_F(MenuScene, TheBotPressesPlayAndPlaysFreePlay) {
    // Three landmarks are what opens free play; with fewer, the Play button would stay locked for
    // the bot.
    CompleteLandmarks(3);
    twin::AutoPlayer* bot = twin::AutoPlayer::Install(*world, 1);
    bot->printIslands = false;
    LoadMenu();
    engine::ScopedConnection pressed;
    bool playPressed = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The button exists only once the menu scene is up, so the subscription is tried on
            // each poll until it holds. The null checks cover the polls in which there is no menu,
            // such as after the game scene has replaced it.
            if (!pressed.Connected()) {
                if (auto* menu = world->FindObjectOfType<twin::Menu>();
                    menu && menu->infinite_button)
                    pressed = menu->infinite_button->onClick.Subscribe([&] { playPressed = true; });
            }
            return !bot->Islands().empty();
        },
        120.0f));
    EXPECT_TRUE(playPressed) << "the bot did not go through the Play button";
    EXPECT_EQ(loads, std::vector<std::string>{"Game"});
    EXPECT_EQ(bot->Islands().front().challenge, "Freeplay");
}

}  // namespace
