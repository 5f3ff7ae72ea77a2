#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::ScrollRect;
using twin_test::UiWorld;

namespace {

// A 400x100 view at the screen centre over content 1200 wide whose left edge starts at the
// view's left edge: the content can travel from x 0 to x -800.
struct Scrolling : UiWorld {
    ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;

    void SetUp() override {
        UiWorld::SetUp();
        engine::GameObject* canvas = MakeCanvas("Canvas");
        engine::GameObject* view = MakeImage(canvas, "View", {0, 0}, {400, 100});
        view->AddComponent<engine::RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        engine::GameObject* c = MakeRect(view, "Content", {0, 0}, {1200, 100});
        content = c->GetComponent<engine::RectTransform>();
        content->anchorMin = content->anchorMax = {0.0f, 0.5f};
        content->pivot = {0.0f, 0.5f};
        scroll->content = content;
    }

    float X() const { return content->anchoredPosition.x; }

    // Drags by `dx` screen pixels in equal steps, one per frame, without lifting.
    void Drag(float dx, int steps) {
        glm::vec2 p = At({0, 0});
        Press(p);
        MoveTo(p + glm::vec2(dx > 0 ? 20.0f : -20.0f, 0));  // past the drag threshold
        glm::vec2 start = p + glm::vec2(dx > 0 ? 20.0f : -20.0f, 0);
        for (int i = 1; i <= steps; ++i)
            MoveTo(start + glm::vec2(dx * static_cast<float>(i) / steps, 0));
        last = start + glm::vec2(dx, 0);
    }
    void Lift() { Release(last); }
    glm::vec2 last{0.0f};
};

TEST_F(Scrolling, ContentFollowsTheFingerAlongTheEnabledAxisOnly) {
    glm::vec2 p = At({0, 0});
    Press(p);
    MoveTo(p + glm::vec2(-20, 0));
    MoveTo(p + glm::vec2(-120, 40));
    EXPECT_FLOAT_EQ(X(), -100.0f);  // from where the drag began
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
    EXPECT_TRUE(scroll->dragging());
    Release(p + glm::vec2(-120, 40));
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(Scrolling, InertiaKeepsTheContentMovingAndDecaysByTheRatePerSecond) {
    scroll->SetVelocity({-300.0f, 0.0f});
    Step(60);  // one second of real time
    EXPECT_NEAR(scroll->velocity().x, -300.0f * scroll->decelerationRate, 1.0f);
    // The distance is the integral of the decaying speed, -(v0 - v1) / ln(1 / rate).
    float expected =
        -(300.0f - 300.0f * scroll->decelerationRate) / std::log(1.0f / scroll->decelerationRate);
    EXPECT_NEAR(X(), expected, std::abs(expected) * 0.05f);
    Step(600);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));  // stops for good
    float rest = X();
    Step(10);
    EXPECT_EQ(X(), rest);
}

TEST_F(Scrolling, ReleasedDragCarriesOnInItsDirection) {
    Drag(-150.0f, 5);
    float atRelease = X();
    EXPECT_LT(scroll->velocity().x, 0.0f);
    Lift();
    Step(10);
    EXPECT_LT(X(), atRelease);

    scroll->inertia = false;
    Drag(-100.0f, 5);
    Lift();
    atRelease = X();
    Step(10);
    EXPECT_EQ(X(), atRelease);
}

TEST_F(Scrolling, TouchingCoastingContentStopsIt) {
    scroll->SetVelocity({-500.0f, 0.0f});
    Step(5);
    Press(At({0, 0}));
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

TEST_F(Scrolling, ElasticContentStretchesPastTheEdgeAndSpringsBack) {
    Drag(100.0f, 5);  // the content's left edge is already at the view's
    EXPECT_GT(X(), 0.0f);
    EXPECT_LT(X(), 100.0f);  // resists: moves less than the finger
    Lift();
    Step(90);
    EXPECT_NEAR(X(), 0.0f, 0.5f);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

TEST_F(Scrolling, ClampedContentNeverPassesAnEdge) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag(100.0f, 5);
    EXPECT_EQ(X(), 0.0f);
    Lift();

    scroll->SetVelocity({-5000.0f, 0.0f});  // enough to run far past the right edge
    for (int i = 0; i < 120; ++i) {
        Step();
        ASSERT_GE(X(), -800.0f - 0.01f);
    }
    EXPECT_NEAR(X(), -800.0f, 0.01f);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

TEST_F(Scrolling, NormalisedPositionRunsFromTheLeftEdgeToTheRightEdge) {
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(X(), -400.0f);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(X(), -800.0f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);

    std::vector<float> reported;
    scroll->onValueChanged.Subscribe([&](glm::vec2 p) { reported.push_back(p.x); });
    Step();  // a settled frame reports nothing
    content->anchoredPosition.x = -200.0f;
    Step();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FLOAT_EQ(reported[0], 0.25f);
}

TEST_F(Scrolling, ContentNarrowerThanTheViewStaysPut) {
    content->sizeDelta.x = 300.0f;
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag(-80.0f, 4);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

}  // namespace
