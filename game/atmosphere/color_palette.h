// `ColorPalette`: one set of sky and light colours: the scene's ambient light, the sun's colour
// and the three colours of the sky backdrop from top to bottom. Plain values, copied freely.
#pragma once

#include "engine/core/color.h"

namespace twin {

struct ColorPalette {
    engine::Color ambient;
    engine::Color directional;
    engine::Color gradientTop;
    engine::Color gradientMiddle;
    engine::Color gradientBottom;

    bool operator==(const ColorPalette&) const = default;
};

}  // namespace twin
