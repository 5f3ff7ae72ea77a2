/*
 * Drives a panel that slides and fades, and checks its position, alpha, touch blocking and event
 * order through opening, closing, interruption and the cases without animation. The fixture builds
 * a new panel for each test, and its handlers write into two lists that the tests compare with
 * expected sequences or clear between phases. A check placed right after Open or Close, with no
 * Step between, sees what that call did by itself. The small accessors read the live panel, so
 * they must be called at the moment that matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/ui_kit.h"
#include "tests/engine/ui/ui_fixture.h"

using twin::OpenCloseMenuSlideAlpha;
using twin::UiKit;
using twin_test::UiWorld;

namespace {

// A built panel with every event recorded in order, and a button in its content.
struct SlidePanel : UiWorld {
    twin::SlidePanelParts parts;
    OpenCloseMenuSlideAlpha* panel = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
    std::vector<std::string> events;
    // Opening progress has its own list, so that the order of events can be compared exactly.
    // Closing progress goes into events instead, to show its place before "close complete".
    std::vector<float> opening;

    void SetUp() override {
        UiWorld::SetUp();
        parts = UiKit::SlidePanel(world, "Panel", 5);
        panel = parts.slider;
        // The step counts in the tests lean on this half second: 10 steps after an animated Open
        // are still midway, 40 are past the end.
        panel->animationTime = 0.5f;
        button = MakeButton(parts.content, "Button", {0, 0}, {120, 120}, &clicks);
        panel->OnOpenStart.Subscribe([this] { events.push_back("open start"); });
        panel->OnOpenComplete.Subscribe([this] { events.push_back("open complete"); });
        panel->OnCloseStart.Subscribe([this] { events.push_back("close start"); });
        panel->OnCloseComplete.Subscribe([this] { events.push_back("close complete"); });
        panel->OnProgressOpening.Subscribe([this](float q) { opening.push_back(q); });
        // Cut to two decimals: 0.0 becomes "0.000000" and is stored as "closing 0.00".
        panel->OnProgressClosing.Subscribe(
            [this](float q) { events.push_back("closing " + std::to_string(q).substr(0, 4)); });
        Step();  // a running game: frames have a delta
    }

    float H() const {
        return parts.canvas->GetComponent<engine::CanvasScaler>()->referenceResolution.y;
    }
    float Y() const { return panel->mainPanel->anchoredPosition.y; }
    float Alpha() const { return panel->canvasGroup->alpha; }
    bool Blocks() const { return panel->canvasGroup->blocksRaycasts; }
    bool Shown() const { return parts.container->activeSelf(); }
};

TEST_F(SlidePanel, OpenWithoutAnimationRunsEveryEndStepInOrder) {
    // Snapshots are taken inside the handlers, since after Open returns just the final state is
    // left to see.
    struct Seen {
        bool shown;
        float y, alpha;
        bool blocks;
    } atProgress{}, atComplete{};
    panel->OnProgressOpening.Subscribe([&](float) {
        atProgress = {Shown(), Y(), Alpha(), Blocks()};
    });
    panel->OnOpenComplete.Subscribe([&] { atComplete = {Shown(), Y(), Alpha(), Blocks()}; });

    panel->Open(false);
    EXPECT_EQ(events, (std::vector<std::string>{"open start", "open complete"}));
    EXPECT_EQ(opening, std::vector<float>{1.0f});
    // Progress 1 is applied before its event, and touches are blocked only after completion.
    EXPECT_TRUE(atProgress.shown);
    // The curve gives the share of the slide that is done: a value of 0 puts the panel at H(),
    // 0.25 at 0.75 * H(), and 1 at 0.
    EXPECT_FLOAT_EQ(atProgress.y, H() * (1.0f - panel->positionCurve.Evaluate(1.0f)));
    EXPECT_FLOAT_EQ(atProgress.alpha, panel->alphaCurve.Evaluate(1.0f));
    EXPECT_FALSE(atComplete.blocks);
    EXPECT_TRUE(Blocks());
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FLOAT_EQ(panel->mainPanel->transform().localPosition().y, Y());
}

TEST_F(SlidePanel, AnimatedOpenSlidesFromOneReferenceHeightAboveAndFadesByItsCurves) {
    EXPECT_FALSE(Shown());  // authored closed
    panel->Open(true);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(Shown());
    ASSERT_EQ(opening.size(), 1u);  // the first step runs within the call
    Step(10);
    ASSERT_EQ(opening.size(), 11u);
    const float q = opening.back();
    EXPECT_GT(q, 0.0f);
    EXPECT_LT(q, 1.0f);
    EXPECT_NEAR(Y(), H() * (1.0f - panel->positionCurve.Evaluate(q)), 1e-3f);
    EXPECT_NEAR(Alpha(), panel->alphaCurve.Evaluate(q), 1e-5f);
    EXPECT_FALSE(Blocks());  // not before the panel is in place
    for (size_t i = 1; i < opening.size(); ++i)
        EXPECT_GT(opening[i], opening[i - 1]);

    Step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"open start", "open complete"}));
    EXPECT_EQ(opening.back(), 1.0f);
    EXPECT_NEAR(Y(), 0.0f, 1e-4f);
    EXPECT_TRUE(Blocks());
    Step(5);
    EXPECT_EQ(std::count(events.begin(), events.end(), "open complete"), 1);
}

TEST_F(SlidePanel, ReversingMidwayRestartsFromTheOtherEndAndDropsTheInterruptedCompletion) {
    panel->Open(false);
    events.clear();
    panel->Close(true);
    Step(20);
    // The panel must be clearly away from the closed end here, or the later check above 0.9 * H()
    // could not tell a restart from a slide that went on from this place.
    ASSERT_LT(Y(), 0.8f * H());
    ASSERT_GT(Y(), 0.1f * H());
    opening.clear();
    panel->Open(true);
    // The slide starts again near the closed position, not where the close had got to.
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_NEAR(Y(), H() * (1.0f - panel->positionCurve.Evaluate(opening[0])), 1e-3f);
    EXPECT_GT(Y(), 0.9f * H());
    Step(40);
    // The close that was cut short must not report completion later, when its own half second
    // would have ended.
    EXPECT_EQ(std::count(events.begin(), events.end(), "close complete"), 0);
    EXPECT_EQ(events.front(), "close start");
    EXPECT_EQ(events.back(), "open complete");
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(Shown());
}

TEST_F(SlidePanel, ZeroDurationCompletesWithinTheCall) {
    panel->animationTime = 0.0f;
    panel->Open(true);
    EXPECT_EQ(events, (std::vector<std::string>{"open start", "open complete"}));
    EXPECT_TRUE(Blocks());
    panel->Close(true);
    EXPECT_EQ(events.back(), "close complete");
    EXPECT_FALSE(Shown());
}

TEST_F(SlidePanel, RepeatedOrPrematureCallsDoNothing) {
    panel->Close(true);  // a fresh panel is closed
    panel->Close(false);
    EXPECT_TRUE(events.empty());
    panel->Open(true);
    // This call meets a panel that is already opening; a restart would add a second "open start".
    panel->Open(true);
    Step(40);
    EXPECT_EQ(events, (std::vector<std::string>{"open start", "open complete"}));
}

TEST_F(SlidePanel, ClosingEndsWithTheContentRootInactiveAndProgressZero) {
    panel->Open(false);
    events.clear();
    panel->Close(true);
    EXPECT_FALSE(Blocks());  // at once, not at the end
    EXPECT_TRUE(Shown());
    Step(40);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 2], "closing 0.00");
    EXPECT_EQ(events.back(), "close complete");
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Y(), H());
    EXPECT_FLOAT_EQ(Alpha(), panel->alphaCurve.Evaluate(0.0f));
}

TEST_F(SlidePanel, TapsReachItsButtonsOnlyWhileFullyOpen) {
    const glm::vec2 centre = At({0, 0});
    Tap(centre);
    EXPECT_EQ(clicks, 0);  // closed: nothing there
    panel->Open(true);
    Tap(centre);
    EXPECT_EQ(clicks, 0);  // still sliding in
    Step(40);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    panel->Close(true);
    Tap(centre);  // on its way out it catches nothing, though still drawn
    EXPECT_TRUE(Shown());
    EXPECT_EQ(clicks, 1);
}

TEST_F(SlidePanel, AHandlerThatClosesOnCompletionLeavesNoTouchBlocking) {
    // Close runs in the middle of Open's completion, before touch blocking is switched on, so Open
    // must not switch it on for a panel that is already closing. The 80 steps cover both slides.
    panel->OnOpenComplete.Subscribe([this] { panel->Close(true); });
    panel->Open(true);
    Step(80);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(Blocks());
    EXPECT_FALSE(Shown());
}

TEST_F(SlidePanel, RealTimeKeepsItMovingWhileTheGameIsPaused) {
    // With a time scale of 0 game time stands still, so completion here proves that the panel runs
    // on unscaled time until the test turns that off.
    world.SetTimeScale(0.0f);
    panel->Open(true);
    Step(40);
    EXPECT_EQ(events.back(), "open complete");

    panel->unscaled = false;  // on game time it waits for the game
    panel->Close(true);
    Step(40);
    EXPECT_NE(events.back(), "close complete");
    world.SetTimeScale(1.0f);
    Step(40);
    EXPECT_EQ(events.back(), "close complete");
}

TEST_F(SlidePanel, AnInactivePanelOpensAtOnceAndAPanelWithoutPartsWarns) {
    parts.canvas->SetActive(false);
    // No Step follows, so completion has come within the call although an animation was asked for.
    panel->Open(true);
    EXPECT_EQ(events.back(), "open complete");
    parts.canvas->SetActive(true);

    engine::GameObject* bare = world.CreateGameObject("Bare");
    auto* lonely = bare->AddComponent<OpenCloseMenuSlideAlpha>();
    engine::LogCapture log;
    // No parts are wired up, so there is nothing to slide; the panel still counts as open, and the
    // warning names its object.
    lonely->Open(true);
    Step(40);
    EXPECT_TRUE(lonely->IsOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Bare': no canvasScaler"));
}

}  // namespace
