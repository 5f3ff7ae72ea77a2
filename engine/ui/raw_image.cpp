/*
 * Draws one quad, converting a bottom-left texture rectangle to top-down coordinates.
 */
#include "engine/ui/raw_image.h"

namespace engine {

void RawImage::Populate(UiMesh& mesh, const UiRect& rect, float) {
    mesh.texture = texture;
    // Texture rows run top down.
    glm::vec2 uvTopLeft(uvRect.x, 1.0f - (uvRect.y + uvRect.height));
    // With y 0 and height 0.5, v runs from 0.5 to 1.
    glm::vec2 uvBottomRight(uvRect.x + uvRect.width, 1.0f - uvRect.y);
    mesh.AddRect(rect.min(), rect.max(), uvTopLeft, uvBottomRight, color);
}

}  // namespace engine
