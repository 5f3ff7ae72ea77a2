// `SoftDisc`: a plain-colour disc centred in its rectangle, its rim fading out over `feather`
// units. `SoftPlate`: a plain-colour rounded rectangle `inset` units inside its rectangle, with
// `corner`-unit corners and the same fading rim. Drawn as geometry rather than stretched or
// nine-sliced sprites, so a software rasteriser neither samples a texture nor shades the
// transparent margins around the shape.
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

class SoftPlate : public engine::ComponentOf<SoftPlate, engine::Graphic> {
public:
    float inset = 0.0f;    // from the rectangle to the middle of the rim
    float corner = 8.0f;   // radius at the middle of the rim, at most half the shorter side
    float feather = 1.0f;  // width of the fade
    int cornerSegments = 8;

    void Populate(engine::UiMesh& mesh, const engine::UiRect& rect, float pixelsPerUnit) override;
    bool IsRaycastLocationValid(glm::vec2 localPoint) const override;
};

}  // namespace twin
