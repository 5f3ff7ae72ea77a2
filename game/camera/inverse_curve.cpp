/*
 * Halves the key range step by step, keeping the half where the curve passes the value; the curve
 * must run one way for the result to mean anything.
 */
#include "game/camera/inverse_curve.h"

#include <cmath>

#include "engine/core/log.h"

namespace twin {

float InverseCurve(const engine::AnimationCurve& c, float value, float precision) {
    const auto& keys = c.Keys();
    if (keys.empty()) {
        engine::Log::Warning("InverseCurve: the curve has no keys; 0 is used");
        return 0.0f;
    }
    float lo = keys.front().time;
    float hi = keys.back().time;
    float m = (lo + hi) / 2.0f;
    float v = c.Evaluate(m);
    // A flat curve counts as rising.
    const float s = keys.back().value - keys.front().value < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 1000; ++i) {
        if (std::fabs(lo - hi) <= precision) break;
        // The sign turns the test round for a falling curve. A value beyond the curve's ends
        // drives the midpoint towards an end key's time.
        if (s * (v - value) > 0.0f) {
            hi = m;
        } else {
            lo = m;
        }
        m = (lo + hi) / 2.0f;
        v = c.Evaluate(m);
    }
    return m;
}

}  // namespace twin
