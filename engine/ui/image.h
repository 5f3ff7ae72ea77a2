// `Image`: a sprite (or plain colour) in its rectangle: stretched, sliced (nine patches whose
// borders keep their size) or filled to a fraction along one axis. Tinted by its colour.
#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;           // Simple: fit the sprite inside the rectangle, centred
    bool fillCenter = true;                // Sliced: draw the middle patch
    float pixelsPerUnitMultiplier = 1.0f;  // Sliced: larger makes the borders thinner
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // Filled: 0..1
    int fillOrigin = 0;       // Filled: 0 from the left or bottom, 1 from the right or top

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;

private:
    void Sliced(UiMesh& mesh, const UiRect& rect) const;
};

}  // namespace engine
