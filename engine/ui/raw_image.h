// `RawImage`: a whole texture in its rectangle (a render texture of a card preview, a photo),
// with a texture-coordinate rectangle whose origin is the image's bottom left; coordinates
// beyond 0..1 show the texture's clamped or repeated edge.
#pragma once

#include <memory>

#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public ComponentOf<RawImage, Graphic> {
public:
    std::shared_ptr<Texture> texture;
    UiRect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;
};

}  // namespace engine
