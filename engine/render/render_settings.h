// `RenderSettings`: lighting values shared by every camera of the running game (the ambient
// colour that fills the faces the sun does not reach). Global; scenes set them when they load.
#pragma once

#include "engine/core/color.h"

namespace engine {

struct RenderSettings {
    // Added to every lit face; vertical faces get slightly less than those facing up.
    static inline Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
    // 0: plain Lambert; up to 1: light wraps past the terminator, softening the flat faces.
    static inline float lightWrap = 0.25f;
};

}  // namespace engine
