/*
 * Checks how anchors, pivot, position, size, scale and rotation decide where a rectangle lands on
 * screen, and how a canvas scaler turns a screen size into a scale factor. The fixture gives each
 * layout test a fresh canvas on an 800x600 screen whose origin is the bottom left, so without a
 * scaler one canvas unit is one pixel and the centre is (400, 300). Tests change fields and read
 * the result straight away without stepping a frame, so the answers have to reflect the latest
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/math_util.h"
#include "engine/ui/canvas_scaler.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/test_data.h"

using engine::CanvasScaler;
using engine::RectTransform;
using engine::Screen;
using engine::UiRect;
using twin_test::UiWorld;

namespace {

// Allows a thousandth of a pixel for rounding. The checks are not fatal, so one bad case reports
// each wrong component and the caller carries on.
void ExpectRect(const UiRect& got, const UiRect& want, const char* name) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << name;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << name;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << name;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << name;
}

struct Layouts : UiWorld {
    engine::GameObject* canvas = nullptr;
    void SetUp() override {
        // Runs first because it sets the screen size and loads the scene before the canvas is
        // made.
        UiWorld::SetUp();
        canvas = MakeCanvas("Canvas");
    }
};

TEST_F(Layouts, AnchorsPivotPositionAndSizePlaceTheRectangleOnScreen) {
    // Each case: the anchors, pivot, position and size, and where that lands on an 800x600
    // screen (x, y from the bottom left, width, height).
    const nlohmann::json cases = twin_test::ReadCases(TWIN_TEST_DATA "/layout_cases.json")
                                     .value("rect_on_screen", nlohmann::json::array());
    // A data file without the list yields an empty array, and the loop would then pass without
    // testing anything.
    ASSERT_FALSE(cases.empty());
    for (const nlohmann::json& c : cases) {
        const std::string name = c["name"];
        engine::GameObject* o =
            MakeRect(canvas, name, twin_test::Vec2(c["position"]), twin_test::Vec2(c["sizeDelta"]));
        auto* rt = o->GetComponent<RectTransform>();
        rt->anchorMin = twin_test::Vec2(c["anchorMin"]);
        rt->anchorMax = twin_test::Vec2(c["anchorMax"]);
        rt->pivot = twin_test::Vec2(c["pivot"]);
        const nlohmann::json& s = c["screen"];
        const UiRect screen{twin_test::Float(s[0]), twin_test::Float(s[1]), twin_test::Float(s[2]),
                            twin_test::Float(s[3])};
        ExpectRect(rt->ScreenRect(), screen, name.c_str());
        // Nothing here is scaled or rotated, so the local width equals the width on screen.
        EXPECT_NEAR(rt->rect().width, screen.width, 1e-3f) << name;
    }
}

TEST_F(Layouts, ChildrenLayOutInsideTheirParent) {
    engine::GameObject* panel = MakeRect(canvas, "Panel", {100, 0}, {400, 200});
    engine::GameObject* corner = MakeRect(panel, "Corner", {0, 0}, {40, 40});
    auto* rt = corner->GetComponent<RectTransform>();
    // Pins the child's bottom right corner to the panel's, at (700, 200). Being 40 wide, it starts
    // at x 660.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1.0f, 0.0f};
    // The panel spans x 300..700, y 200..400 on screen.
    ExpectRect(rt->ScreenRect(), {660, 200, 40, 40}, "bottom right of the panel");

    // Scale applies around the pivot; the parent's scale carries to the child.
    corner->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // The pivot stays at (700, 200) while the width halves to 20, so the left edge moves to 680.
    ExpectRect(rt->ScreenRect(), {680, 200, 20, 20}, "half size about its pivot");
    panel->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // The panel shrinks about its centre (500, 300) to x 400..600, y 250..350. The child's corner
    // moves to (600, 250) and its size halves again to 10, giving x 590.
    ExpectRect(rt->ScreenRect(), {590, 250, 10, 10}, "inside a half-size panel");
}

TEST_F(Layouts, RotatedRectanglesMapPointsBothWays) {
    engine::GameObject* o = MakeRect(canvas, "Spinner", {0, 0}, {200, 100});
    o->transform().SetLocalRotation(engine::EulerToQuat({0, 0, 90}));
    auto* rt = o->GetComponent<RectTransform>();
    ExpectRect(rt->ScreenRect(), {350, 200, 100, 200}, "turned a quarter");
    // Inside only because of the turn: unrotated, the rectangle would cover y 250..350. The next
    // point is the reverse, within the unrotated x 300..500 but outside the turned 350..450.
    EXPECT_TRUE(rt->ContainsScreenPoint({400, 390}));
    EXPECT_FALSE(rt->ContainsScreenPoint({490, 300}));
    auto local = rt->ScreenPointToLocal({400, 390});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 90.0f, 1e-3f);  // the rectangle's +x points up the screen
    EXPECT_NEAR(local->y, 0.0f, 1e-3f);
}

TEST_F(Layouts, SettingASizeKeepsTheAnchors) {
    engine::GameObject* o = MakeRect(canvas, "Bar", {0, 0}, {0, 0});
    auto* rt = o->GetComponent<RectTransform>();
    rt->anchorMin = {0.25f, 0.5f};
    rt->anchorMax = {0.75f, 0.5f};
    // Axis 0 is horizontal. The anchors span half of the 800 wide canvas, and sizeDelta holds the
    // difference between the wanted width and that span.
    rt->SetSizeWithCurrentAnchors(0, 300.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, -100.0f);  // 400 between the anchors, 300 wanted
    EXPECT_FLOAT_EQ(rt->rect().width, 300.0f);
}

TEST(CanvasScalerTest, ReferenceResolutionScalesByWidthHeightOrBetween) {
    CanvasScaler scaler;
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {800, 600};
    struct Case {
        glm::vec2 screen;
        float match, scale;
    };
    // Match 0 follows the width ratio and 1 the height ratio. Halfway is their geometric mean:
    // ratios 2 and 1 give the square root of 2, not 1.5.
    const Case cases[] = {
        {{1600, 1200}, 0.0f, 2.0f}, {{1600, 1200}, 1.0f, 2.0f},           {{1600, 600}, 0.0f, 2.0f},
        {{1600, 600}, 1.0f, 1.0f},  {{1600, 600}, 0.5f, std::sqrt(2.0f)}, {{400, 600}, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    scaler.referenceResolution = {0, 600};  // bad data: no scaling rather than a crash
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1600, 1200}), scaler.scaleFactor);
}

TEST_F(Layouts, CanvasScaleMakesCanvasUnitsBiggerOnScreen) {
    // The screen size is shared, but the fixture's SetUp sets 800x600 again before the next layout
    // test.
    Screen::SetSize(1600, 1200);
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    auto* canvasComponent = canvas->GetComponent<engine::Canvas>();
    EXPECT_FLOAT_EQ(canvasComponent->scaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(canvasComponent->rect().width, 800.0f);
    engine::GameObject* o = MakeRect(canvas, "Box", {50, 0}, {100, 100});
    // The offset doubles along with the size: the centre is 800 + 50 * 2 = 900 across and 600 up,
    // and the box is 200 pixels wide, so it starts at (800, 500).
    ExpectRect(o->GetComponent<RectTransform>()->ScreenRect(), {800, 500, 200, 200}, "doubled");
    // A panel one reference height above its place is just off the top of the screen.
    auto* rt = o->GetComponent<RectTransform>();
    rt->anchoredPosition = {0, 600};
    // 600 units are 1200 pixels, so the centre rises to 1800 and the bottom edge to 1700.
    EXPECT_GE(rt->ScreenRect().y, 1200.0f);
}

}  // namespace
