// `InverseCurve`: the input at which a rising or falling curve reaches a value, by bisection over
// the curve's key range. A free function so the level loop's side move and tests share it.
#pragma once

#include "engine/core/animation_curve.h"

namespace twin {

// Bisects between the first and last key times, at most 1000 steps, until they are `precision`
// apart; returns the last midpoint. A curve without keys gives 0 (logged).
float InverseCurve(const engine::AnimationCurve& c, float value, float precision = 1e-6f);

}  // namespace twin
