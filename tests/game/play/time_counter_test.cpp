/*
 * Runs a countdown display on a small canvas through its fade-in, count, pause, hide and end.
 * StartTimer() shows the container and the limit, the canvas group fades in, and only then does
 * the time left fall, driving both the number and the fill's width. Reaching zero raises two
 * static events, first the one that carries the counter and then the plain one. The fixture
 * records both in one list, so order and repeats can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/play/time_counter.h"
#include "tests/engine/ui/ui_fixture.h"

using twin::TimeCounter;

namespace {

struct Timer : twin_test::UiWorld {
    TimeCounter* timer = nullptr;
    engine::GameObject* container = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* number = nullptr;
    engine::CanvasGroup* group = nullptr;
    std::vector<std::string> events;
    engine::ScopedConnection a, b;

    void SetUp() override {
        UiWorld::SetUp();
        engine::GameObject* canvas = MakeCanvas("hud");
        // The display starts shown, as a designer may leave it; the timer hides it.
        container = MakeRect(canvas, "display", {0, 0}, {300, 60});
        group = container->AddComponent<engine::CanvasGroup>();
        fill = MakeImage(container, "fill", {0, 0}, {200, 10})->GetComponent<engine::Image>();
        number = MakeRect(container, "number", {0, 0}, {60, 40})->AddComponent<engine::Text>();
        timer = canvas->AddComponent<TimeCounter>();
        // The references are set before the first Step() below, because the timer needs its
        // container by then to hide it.
        timer->i_Fill = fill;
        timer->t_counter = number;
        timer->timerContainer = container;
        timer->canvasGroup = group;
        timer->showAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        a = TimeCounter::OnTimeEndFromCounter.Subscribe([this](TimeCounter* t) {
            events.push_back(t == timer ? "from counter" : "from another counter");
        });
        b = TimeCounter::OnTimeEnd.Subscribe([this] { events.push_back("end"); });
        Step();
    }
    // Runs whole frames until the time is covered. The small margin keeps rounding in the summed
    // float from adding one frame too many.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt)
            Step();
    }
};

TEST_F(Timer, StartsHiddenAndALimitOfZeroOrLessStartsNothing) {
    EXPECT_FALSE(container->activeSelf());
    EXPECT_FALSE(timer->IsShown());
    for (float limit : {0.0f, -5.0f}) {
        timer->StartTimer(limit);
        Run(1);
        EXPECT_FALSE(timer->IsShown());
        EXPECT_FALSE(container->activeSelf());
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(Timer, CountsWholeSecondsDownAndEndsOnceAtZero) {
    timer->StartTimer(36);
    // The number is right before any frame has run, so the display never opens with an old value.
    EXPECT_EQ(number->text, "36");
    EXPECT_TRUE(container->activeSelf());
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 1.0f);
    Run(0.5f);
    EXPECT_EQ(number->text, "35") << "the number is the whole seconds left, rounded down";
    // About 1.05 s have now passed in all, leaving just under 35, which rounds down to 34.
    Run(0.55f);
    EXPECT_EQ(number->text, "34");
    EXPECT_NEAR(fill->transform().localScale().x, timer->CurrentTime() / 36.0f, 1e-5f);
    // Longer than what is left, so the time must stop at exactly 0 and not go negative.
    Run(36);
    EXPECT_EQ(events, (std::vector<std::string>{"from counter", "end"}));
    EXPECT_EQ(number->text, "0");
    EXPECT_EQ(timer->CurrentTime(), 0.0f);
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 0.0f);
    Run(2);
    EXPECT_EQ(events.size(), 2u) << "a countdown ends once";
}

TEST_F(Timer, DoesNotCountDuringTheShowAnimationOrWhilePaused) {
    timer->showAnimationTime = 0.5f;
    timer->StartTimer(10);
    // Still inside the 0.5 s fade; the next run takes the total to 0.65 s, past its end.
    Run(0.45f);
    EXPECT_EQ(timer->CurrentTime(), 10.0f) << "counted while fading in";
    EXPECT_LT(group->alpha, 1.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    const float running = timer->CurrentTime();
    world.SetTimeScale(0);
    // Frames go on during the pause, but with a time scale of 0 they must take nothing off the
    // count, hence the exact comparison.
    Run(3);
    EXPECT_EQ(timer->CurrentTime(), running) << "real time in a pause was charged";
    world.SetTimeScale(1);
    Run(0.5f);
    EXPECT_LT(timer->CurrentTime(), running);
}

TEST_F(Timer, HidingWhileCountingStopsItWithoutATimeOut) {
    timer->showAnimationTime = 0.3f;
    timer->StartTimer(2);
    Run(1);
    timer->Hide(true);
    const float left = timer->CurrentTime();
    // The limit was 2 s, so 4 s would have brought a time-out if the count had gone on behind the
    // hidden display.
    Run(4);
    EXPECT_EQ(timer->CurrentTime(), left);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(container->activeSelf());
    // A new countdown starts from its own limit.
    timer->StartTimer(5);
    EXPECT_EQ(number->text, "5");
    EXPECT_TRUE(container->activeSelf());
}

TEST_F(Timer, ShowingAgainWhileHidingResumesTheCount) {
    timer->showAnimationTime = 0.3f;
    timer->StartTimer(20);
    Run(0.5f);
    timer->Hide(true);
    // A third of the way into the 0.3 s hide, so Show() meets an animation that is still running.
    Run(0.1f);
    timer->Show(false);  // cuts the hide short, with no animation of its own
    Run(0.1f);
    const float t = timer->CurrentTime();
    // The time is sampled after Show() and must fall from there: being visible again is not
    // enough, the count has to run too.
    Run(1);
    EXPECT_LT(timer->CurrentTime(), t) << "an interrupted animation left the count frozen";
}

}  // namespace
