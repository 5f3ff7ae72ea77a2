/*
 * Turns a screen size into one scale factor, keeping the fixed factor when a size is unusable and
 * falling back to 1 when the result is not finite and positive.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(glm::vec2 screenSize) const {
    float scale = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0.0f &&
        referenceResolution.y > 0.0f && screenSize.x > 0.0f && screenSize.y > 0.0f)
        scale = ScaleWithScreen(screenSize, referenceResolution, matchWidthOrHeight);
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

float CanvasScaler::ScaleWithScreen(glm::vec2 screenSize, glm::vec2 reference, float match) {
    if (!(reference.x > 0.0f && reference.y > 0.0f && screenSize.x > 0.0f && screenSize.y > 0.0f))
        return 1.0f;
    match = std::clamp(match, 0.0f, 1.0f);
    float logWidth = std::log2(screenSize.x / reference.x);
    float logHeight = std::log2(screenSize.y / reference.y);
    // Blending logs lets doubling and halving cancel: 1600x300 on an 800x600 reference at match
    // 0.5 has logs 1 and -1, giving scale 1.
    float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

}  // namespace engine
