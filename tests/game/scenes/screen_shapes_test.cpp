// The menus at the shapes the game runs on (desktop, a phone upright, a tablet): every button
// of the main panel, the settings and the pause panel is on screen, at least 44 points across,
// and clear of the others; a window resize re-lays the menu at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "game/menu/menu.h"
#include "game/menu/pause_menu.h"
#include "game/menu/settings_menu.h"
#include "game/play/time_counter.h"
#include "game/ui/ui_graphics_fader.h"
#include "tests/game/scenes/game_scene_fixture.h"

using scene_test::GameSceneTest;

namespace {

// A screen to test, with its size in pixels and its density. CheckButtons divides by
// pixelsPerPoint, so a 44 point minimum means 44 pixels on the desktop, 88 on the tablet and 132
// on the phone.
struct Shape {
    int width, height;
    float pixelsPerPoint;  // a desktop's 1, a tablet's 2, a phone's 3
    // GoogleTest finds this by argument-dependent lookup and prints it for a failing parameter,
    // which would otherwise appear as raw bytes.
    friend void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }
};

// WithParamInterface adds the shape to an ordinary fixture, so each TEST_P body runs once per
// shape. The shape is not applied by itself: a test calls Resize before it loads a scene.
class ScreenShapes : public GameSceneTest, public ::testing::WithParamInterface<Shape> {
protected:
    // Screen and Camera each take the size separately, so both are set together to keep them in
    // agreement.
    void Resize(int w, int h) {
        engine::Screen::SetSize(w, h);
        engine::Camera::SetScreenSize(w, h);
    }
    // The buttons a player can see and press under `root`.
    void CheckButtons(engine::GameObject& root, const char* screen) {
        const Shape& s = GetParam();
        std::vector<std::pair<std::string, engine::UiRect>> shown;
        for (engine::Button* b : root.GetComponentsInChildren<engine::Button>()) {
            shown.emplace_back(b->gameObject().name(),
                               b->GetComponent<engine::RectTransform>()->ScreenRect());
        }
        // With no buttons the loops below would pass without checking anything. A failed ASSERT
        // here leaves only this function, and the calling test goes on.
        ASSERT_FALSE(shown.empty()) << screen;
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& [name, r] = shown[i];
            SCOPED_TRACE(std::string(screen) + " " + name);
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            // Half a pixel of slack for fractional layout: on a 1280 wide screen a right edge at
            // 1280.5 passes and 1280.6 fails. The left and top edges get no slack.
            EXPECT_LE(r.x + r.width, static_cast<float>(s.width) + 0.5f);
            EXPECT_LE(r.y + r.height, static_cast<float>(s.height) + 0.5f);
            // The shorter side decides, converted to points: a 300 by 120 pixel button on the
            // phone is 40 points high and fails.
            EXPECT_GE(std::min(r.width, r.height) / s.pixelsPerPoint, 44.0f);
            // Starting at i + 1 compares each pair once and never a button with itself.
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const engine::UiRect& o = shown[j].second;
                // Two rectangles are apart when one ends before the other begins on either axis.
                // Touching counts as apart: one ending at x = 100 and the next starting at 100
                // passes.
                const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x ||
                                   r.y + r.height <= o.y || o.y + o.height <= r.y;
                EXPECT_TRUE(apart) << "overlaps " << shown[j].first;
            }
        }
    }
};

TEST_P(ScreenShapes, EveryMenuButtonIsOnScreenLargeAndClear) {
    const Shape& s = GetParam();
    Resize(s.width, s.height);
    world->LoadSceneNow(world->SceneIndex("Menu"));
    auto* menu = world->FindObjectOfType<twin::Menu>();
    ASSERT_TRUE(RunUntil(
        [menu] { return menu->IslandReady() && twin::InputToggler::Allow_input(); }, 30.0f));
    Step(40);
    // Only buttons below the given root are gathered, so each panel is checked against itself and
    // not against those of other panels.
    CheckButtons(menu->mainMenuSlider->gameObject(), "main menu");
    menu->OnSettingsMenuPressed();
    twin::SettingsMenu* settings = menu->settingsMenu.Get();
    ASSERT_TRUE(RunUntil([settings] { return settings->IsOpen(); }, 3.0f));
    Step(30);
    CheckButtons(settings->gameObject(), "settings");

    // The pause panel belongs to play, so a free-play level is started and PauseMenu is looked up
    // only after WaitForPlay succeeds.
    Start(FreePlay());
    ASSERT_TRUE(WaitForPlay());
    auto* pause = world->FindObjectOfType<twin::PauseMenu>();
    Press(gm()->pause_button->GetComponent<engine::Button>());
    ASSERT_TRUE(RunUntil([pause] { return pause->IsPaused(); }, 3.0f));
    CheckButtons(pause->mySlider->gameObject(), "pause");
}

// A timed level's HUD: the pause button, the level's title, the timer and the hint button each
// on screen and clear of the others (upright, the top row has no room for the timer).
TEST_P(ScreenShapes, TimedPlayHudIsOnScreenAndClear) {
    const Shape& s = GetParam();
    Resize(s.width, s.height);
    Start(Quest("kings_4"));
    ASSERT_TRUE(WaitForPlay());
    twin::TimeCounter* timer = gm()->time_counter.Get();
    // A hidden timer would make the overlap check below meaningless, so it must be showing first.
    ASSERT_TRUE(timer && timer->IsShown());
    Step(30);
    std::vector<std::pair<std::string, engine::UiRect>> parts;
    for (const char* name : {"Level Title", "Hint Button"}) {
        engine::GameObject* o = world->Find(name);
        ASSERT_TRUE(o) << name;
        parts.emplace_back(name, o->GetComponent<engine::RectTransform>()->ScreenRect());
    }
    // The container's rectangle is measured, not that of the object holding the TimeCounter.
    parts.emplace_back("Timer",
                       timer->timerContainer->GetComponent<engine::RectTransform>()->ScreenRect());
    parts.emplace_back("Pause",
                       gm()->pause_button->GetComponent<engine::RectTransform>()->ScreenRect());
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto& [name, r] = parts[i];
        SCOPED_TRACE(name);
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(s.width) + 0.5f);
        EXPECT_LE(r.y + r.height, static_cast<float>(s.height) + 0.5f);
        // The four parts give six pairs. Unlike CheckButtons, this test sets no minimum size.
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const engine::UiRect& o = parts[j].second;
            const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x ||
                               r.y + r.height <= o.y || o.y + o.height <= r.y;
            EXPECT_TRUE(apart) << "overlaps " << parts[j].first;
        }
    }
}

// The last argument names each run by its size, such as 1080x2340. GoogleTest needs these names to
// be unique, so two shapes of equal size cannot both be listed.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{1280, 720, 1.0f}, Shape{1080, 2340, 3.0f},
                                           Shape{1536, 2048, 2.0f}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(GameSceneTest, TurningTheScreenRelaysTheMenuAtOnce) {
    world->LoadSceneNow(world->SceneIndex("Menu"));
    auto* menu = world->FindObjectOfType<twin::Menu>();
    ASSERT_TRUE(RunUntil([menu] { return menu->IslandReady(); }, 30.0f));
    Step(40);
    engine::Button* play = menu->infinite_button.Get();
    // Held by value, so the wide layout's numbers survive the resize. The limit of 640 is half of
    // a 1280 pixel width.
    const engine::UiRect wide = play->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GT(wide.x, 640.0f) << "beside the island on a wide screen";
    engine::Screen::SetSize(1080, 2340);
    engine::Camera::SetScreenSize(1080, 2340);
    // One step is all the menu gets to lay itself out again; the scene is not reloaded and the
    // same button is measured.
    Step();
    const engine::UiRect tall = play->GetComponent<engine::RectTransform>()->ScreenRect();
    // The button's centre, not its left edge, must lie within a pixel of 540, half of the 1080
    // pixel width.
    EXPECT_NEAR(tall.x + tall.width * 0.5f, 540.0f, 1.0f) << "under the island on a tall one";
    EXPECT_LT(tall.y, 2340.0f * 0.4f);
}

}  // namespace
