/*
 * Checks how RectTransform turns anchors, pivot, position and size into a screen rectangle, and
 * how CanvasScaler picks the factor from canvas units to pixels. The fixture supplies one canvas;
 * tests hang rectangles on it, set fields directly and read ScreenRect() with no frame stepped in
 * between, so a result must reflect the fields as they are now. Expected numbers are worked out
 * for an 800x600 screen with its origin at the bottom left, except in the last test, which
 * enlarges the screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math_util.h"
#include "engine/ui/canvas_scaler.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::CanvasScaler;
using engine::RectTransform;
using engine::Screen;
using engine::UiRect;
using twin_test::UiWorld;

namespace {

// Compares field by field so that a failure shows which one is off, and tags each with the case's
// name.
void ExpectRect(const UiRect& got, const UiRect& want, const char* name) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << name;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << name;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << name;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << name;
}

struct Layouts : UiWorld {
    engine::GameObject* canvas = nullptr;
    void SetUp() override {
        UiWorld::SetUp();
        canvas = MakeCanvas("Canvas");
    }
};

TEST_F(Layouts, AnchorsPivotPositionAndSizePlaceTheRectangleOnScreen) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect screen;  // 800x600, origin bottom left
    };
    // Size is the anchors' span plus sizeDelta, and the pivot lands on the anchor point plus
    // position. Centred: the pivot sits at (400, 300), so the left edge is 400 - 50 = 350 and the
    // bottom 300 - 25 = 275. Stretched: 800 - 40 = 760 wide, leaving 20 on each side. Top strip: a
    // pivot y of 1 puts the top at 600, so the bottom is 520.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {350, 275, 100, 50}},
        {"moved up and right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, 40},
         {100, 50},
         {380, 315, 100, 50}},
        {"bottom left corner, pivot there",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20, 100, 50}},
        {"top right corner, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {690, 530, 100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -60},
         {20, 30, 760, 540}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 520, 800, 80}},
    };
    for (const Case& c : cases) {
        engine::GameObject* o = MakeRect(canvas, c.name, c.position, c.sizeDelta);
        auto* rt = o->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        ExpectRect(rt->ScreenRect(), c.screen, c.name);
        // Nothing is scaled here, so the local width equals the width on screen.
        EXPECT_NEAR(rt->rect().width, c.screen.width, 1e-3f) << c.name;
    }
}

TEST_F(Layouts, ChildrenLayOutInsideTheirParent) {
    engine::GameObject* panel = MakeRect(canvas, "Panel", {100, 0}, {400, 200});
    engine::GameObject* corner = MakeRect(panel, "Corner", {0, 0}, {40, 40});
    auto* rt = corner->GetComponent<RectTransform>();
    // The child's bottom right corner is pinned to the panel's, at (700, 200), so its left edge is
    // 700 - 40 = 660.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1.0f, 0.0f};
    // The panel spans x 300..700, y 200..400 on screen.
    ExpectRect(rt->ScreenRect(), {660, 200, 40, 40}, "bottom right of the panel");

    // Scale applies around the pivot; the parent's scale carries to the child.
    corner->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    ExpectRect(rt->ScreenRect(), {680, 200, 20, 20}, "half size about its pivot");
    panel->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // The panel shrinks about its centre (500, 300) to x 400..600 and y 250..350. Both halvings
    // apply to the child: 40 * 0.5 * 0.5 = 10, ending at x 600.
    ExpectRect(rt->ScreenRect(), {590, 250, 10, 10}, "inside a half-size panel");
}

TEST_F(Layouts, RotatedRectanglesMapPointsBothWays) {
    engine::GameObject* o = MakeRect(canvas, "Spinner", {0, 0}, {200, 100});
    o->transform().SetLocalRotation(engine::EulerToQuat({0, 0, 90}));
    auto* rt = o->GetComponent<RectTransform>();
    ExpectRect(rt->ScreenRect(), {350, 200, 100, 200}, "turned a quarter");
    // These two points tell the turned rectangle from the unturned one, which would span x
    // 300..500 and y 250..350 and give the opposite answers.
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
    // Axis 0 is horizontal. Width can only change through sizeDelta here, since the anchors must
    // stay at a quarter and three quarters of 800.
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
    // At 1600x600 the width ratio is 2 and the height ratio 1. Halfway between them is the square
    // root of 2, about 1.414, and not 1.5: the blend is between logarithms, so doubling and
    // halving weigh the same.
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
    Screen::SetSize(1600, 1200);
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    auto* canvasComponent = canvas->GetComponent<engine::Canvas>();
    // Both ratios are 2, so the result does not depend on the match setting, which is left at its
    // default.
    EXPECT_FLOAT_EQ(canvasComponent->scaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(canvasComponent->rect().width, 800.0f);
    // The centre lies at 800 + 50 * 2 = 900 across and 600 up; 200 pixels of size then start at
    // (800, 500).
    engine::GameObject* o = MakeRect(canvas, "Box", {50, 0}, {100, 100});
    ExpectRect(o->GetComponent<RectTransform>()->ScreenRect(), {800, 500, 200, 200}, "doubled");
    // A panel one reference height above its place is just off the top of the screen.
    auto* rt = o->GetComponent<RectTransform>();
    // 600 units are 1200 pixels, so the centre rises to 1800 and the bottom edge to 1700.
    rt->anchoredPosition = {0, 600};
    EXPECT_GE(rt->ScreenRect().y, 1200.0f);
}

}  // namespace
