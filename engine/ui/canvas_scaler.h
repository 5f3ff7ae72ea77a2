// `CanvasScaler`: how big one canvas unit is on screen. With a reference resolution, the scale
// follows the screen, blending between matching its width (match 0) and its height (match 1)
// in log space, so a layout authored for the reference fits any screen. Sits on the canvas.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class CanvasScaler : public ComponentOf<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;  // sprite pixels per canvas unit at scale 1

    // The factor for a screen of this size in pixels; never zero or negative.
    float ScaleFor(glm::vec2 screenSize) const;
    // The ScaleWithScreenSize factor for that reference and match; 1 for a degenerate size.
    static float ScaleWithScreen(glm::vec2 screenSize, glm::vec2 reference, float match);
};

}  // namespace engine
