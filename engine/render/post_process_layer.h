// `PostProcessLayer`: switches a full-screen pass on for the camera on the same object while
// enabled: the camera draws offscreen, then a soft vignette and colour grading composite it
// into its rectangle. The renderer owns the offscreen targets.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class PostProcessLayer : public ComponentOf<PostProcessLayer> {
public:
    float exposure = 1.0f;     // multiplies the colour
    float contrast = 1.06f;    // around mid grey
    float saturation = 1.12f;  // 0 grey, 1 unchanged
    Color colorFilter{1.0f, 0.98f, 0.95f, 1.0f};
    float vignetteIntensity = 0.3f;    // darkening reached in the corners, 0..1
    float vignetteSmoothness = 0.65f;  // how far in from the corners it starts, 0..1
    Color vignetteColor{0.05f, 0.06f, 0.12f, 1.0f};
};

}  // namespace engine
