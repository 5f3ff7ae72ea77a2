/*
 * Appends quads to a mesh and finds the canvas and rectangle that belong to a graphic's object.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

void UiMesh::AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                     const Color& color) {
    // y runs up while v runs down, so the corners at max.y take uvMin.y.
    vertices.push_back({{min.x, max.y}, {uvMin.x, uvMin.y}, color});
    vertices.push_back({{max.x, max.y}, {uvMax.x, uvMin.y}, color});
    vertices.push_back({{max.x, min.y}, {uvMax.x, uvMax.y}, color});
    vertices.push_back({{min.x, min.y}, {uvMin.x, uvMax.y}, color});
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace engine
