// `Tween`: a routine that eases a value over a duration, one step per frame, on the game or the
// real clock. The setter is called by the routine only; whoever starts or awaits it owns it.
#pragma once

#include <functional>

#include "engine/core/animation_curve.h"
#include "engine/core/routine.h"

namespace engine {

enum class TweenClock { Game, Real };  // game time stands still while the time scale is 0

struct TweenSettings {
    float duration = 0.0f;
    TweenClock clock = TweenClock::Game;
    float elapsed = 0.0f;  // where a tween taken up part-way starts
    // The frame's delta is added before the wait and the value set after it, so each value
    // shows one frame late; for movements tuned that way.
    bool setAfterWait = false;
};

// Each step adds the frame's delta to the elapsed time, calls `set` with elapsed / duration and
// waits for the next frame; the step that reaches the duration is the last, and its fraction
// may pass 1 (not clamped: an overshooting curve or the setter decide). A duration of zero or
// less, or an elapsed time already past it, calls nothing and ends at once.
Routine Tween(TweenSettings settings, std::function<void(float)> set);
// The same, with the curve's value at that fraction given to `set`.
Routine Tween(TweenSettings settings, AnimationCurve curve, std::function<void(float)> set);

}  // namespace engine
