// `SoftDisc`: a plain-colour disc centred in its rectangle, its rim fading out over `feather`
// units. Drawn as geometry rather than a stretched sprite, so a software rasteriser neither
// samples a texture nor shades the transparent corners around the circle.
#pragma once

#include "engine/ui/graphic.h"

namespace twin {

class SoftDisc : public engine::ComponentOf<SoftDisc, engine::Graphic> {
public:
    float radius = 1.0f;   // of half the rectangle's shorter side, at the middle of the rim
    float feather = 4.0f;  // width of the fade, in the rectangle's units
    int segments = 48;     // around the circle (at least 8, rounded up to even)

    void Populate(engine::UiMesh& mesh, const engine::UiRect& rect, float pixelsPerUnit) override;
    bool IsRaycastLocationValid(glm::vec2 localPoint) const override;
};

}  // namespace twin
