/*
 * Runs timed easing as a coroutine that reads its frame deltas from the scheduler resuming it, so
 * callers pass no clock.
 */
#include "engine/core/tween.h"

#include <utility>

#include "engine/core/time.h"

namespace engine {
namespace {

// The clock of the scheduler running the routine, without leaving the frame.
struct ClockOfRoutine {
    ClockOfRoutine() {}
    const Time* time = nullptr;
    bool await_ready() const { return false; }
    bool await_suspend(Routine::Frame h) {
        time = &h.promise().state->scheduler->GetTime();
        // Returning false resumes the routine immediately; suspending is only a way to reach its
        // promise.
        return false;
    }
    const Time& await_resume() const { return *time; }
};

}  // namespace

Routine Tween(TweenSettings settings, std::function<void(float)> set) {
    const float duration = settings.duration;
    float t = settings.elapsed;
    if (!(t < duration)) co_return;
    const Time& time = co_await ClockOfRoutine();
    const bool real = settings.clock == TweenClock::Real;
    while (t < duration) {
        // The reference sees each frame's new delta. With duration 1 and deltas of 0.4, the
        // fractions are 0.4, 0.8 and 1.2.
        t += real ? time.unscaledDeltaTime : time.deltaTime;
        if (settings.setAfterWait) co_await NextFrame();
        set(t / duration);
        if (!settings.setAfterWait) co_await NextFrame();
    }
}

Routine Tween(TweenSettings settings, AnimationCurve curve, std::function<void(float)> set) {
    return Tween(settings, [curve = std::move(curve), set = std::move(set)](float x) {
        set(curve.Evaluate(x));
    });
}

}  // namespace engine
