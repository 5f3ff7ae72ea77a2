/*
 * Starts tweens as routines on a host component and steps the world with fixed frame times,
 * recording each value the setter gets. A tween takes its first step inside StartRoutine, using
 * the delta of the frame in progress, so each test runs a frame before it starts one. The cases
 * cover timing, the choice of clock, shaping by a curve and stopping.
 */
#include "engine/core/tween.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

using engine::Routine;
using engine::Tween;
using engine::TweenClock;
using engine::TweenSettings;
using engine::World;

namespace {

class Host : public engine::ComponentOf<Host> {};

struct Tweens : ::testing::Test {
    World world;
    Host* host = nullptr;
    void SetUp() override { host = world.CreateGameObject("host")->AddComponent<Host>(); }
};

// Takes the tween by value so that this coroutine owns it while suspended. The flag is set only
// when the awaited tween has ended, which gives the frame in which a caller goes on.
Routine Sequence(Routine tween, bool& done) {
    co_await std::move(tween);
    done = true;
}

TEST_F(Tweens, EachStepAddsTheFramesDeltaThenSetsThenWaits) {
    using Calls = std::vector<std::pair<int64_t, float>>;  // frame, fraction
    // Fractions are not clamped: with 0.6 s the third step hands over 0.75 / 0.6 = 1.25. Setting
    // after the wait moves each call one frame later but leaves the end frame at 3.
    struct Case {
        const char* name;
        TweenSettings settings;
        Calls expected;
        int64_t endFrame;  // when the awaiting caller goes on
    };
    // Frames of 0.25 s; the tween starts in frame 1, whose delta is its first step.
    const Case cases[] = {
        {"set then wait", {.duration = 0.5f}, {{1, 0.5f}, {2, 1.0f}}, 3},
        {"last step passes 1",
         {.duration = 0.6f},
         {{1, 0.25f / 0.6f}, {2, 0.5f / 0.6f}, {3, 0.75f / 0.6f}},
         4},
        {"set after wait", {.duration = 0.5f, .setAfterWait = true}, {{2, 0.5f}, {3, 1.0f}}, 3},
        {"taken up part-way", {.duration = 1.0f, .elapsed = 0.5f}, {{1, 0.75f}, {2, 1.0f}}, 3},
        {"zero duration", {.duration = 0.0f}, {}, 1},
        {"negative duration", {.duration = -1.0f}, {}, 1},
        {"already past", {.duration = 1.0f, .elapsed = 1.0f}, {}, 1},
    };
    world.Frame(0.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the frame in progress count as frame 1, whatever frames earlier cases have used.
        const int64_t base = world.time().frameCount - 1;
        Calls got;
        bool done = false;
        host->StartRoutine(
            Sequence(Tween(c.settings,
                           [&](float x) { got.emplace_back(world.time().frameCount - base, x); }),
                     done));
        // A tween with nothing left to do is done before this loop and ends in frame 1; the limit
        // of six stops a tween that never ends.
        for (int i = 0; i < 6 && !done; ++i)
            world.Frame(0.25f);
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(done);
        EXPECT_EQ(world.time().frameCount - base, c.endFrame);
        world.Frame(0.25f);
    }
}

TEST_F(Tweens, GameClockStandsStillAtTimeScaleZeroRealClockGoesOn) {
    std::vector<float> game, real;
    world.SetTimeScale(0.0f);
    // Run after the scale is set, so the game delta is already zero when the tweens take their
    // first step.
    world.Frame(0.1f);
    host->StartRoutine(Tween({.duration = 0.2f}, [&](float x) { game.push_back(x); }));
    host->StartRoutine(
        Tween({.duration = 0.2f, .clock = TweenClock::Real}, [&](float x) { real.push_back(x); }));
    for (int i = 0; i < 3; ++i)
        world.Frame(0.1f);
    EXPECT_EQ(real, (std::vector<float>{0.5f, 1.0f}));
    // One call on starting and one in each of three frames, none of which moves the fraction.
    EXPECT_EQ(game, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(Tweens, ACurveShapesTheValue) {
    std::vector<float> got;
    world.Frame(0.25f);
    host->StartRoutine(Tween({.duration = 0.5f},
                             engine::AnimationCurve::Linear(0.0f, 10.0f, 1.0f, 20.0f),
                             [&](float v) { got.push_back(v); }));
    world.Frame(0.25f);
    // The curve rises from 10 to 20, so fractions 0.5 and 1.0 give 15 and 20.
    EXPECT_EQ(got, (std::vector<float>{15.0f, 20.0f}));
}

TEST_F(Tweens, AStoppedTweenSetsNothingMore) {
    std::vector<float> got;
    world.Frame(0.25f);
    auto h = host->StartRoutine(Tween({.duration = 1.0f}, [&](float x) { got.push_back(x); }));
    host->StopRoutine(h);
    world.Frame(0.25f);
    // The 0.25 was set by StartRoutine itself, before the stop.
    EXPECT_EQ(got, (std::vector<float>{0.25f}));
}

}  // namespace
