/*
 * Converts a point inside the camera's viewport to screen fractions: a view starting at 0.5 with
 * width 0.5 puts point 0.5 at 0.75.
 */
#include "game/ui/viewport_anchor.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace twin {

void ViewportAnchor::LateUpdate() {
    const engine::Camera* cam = view.Get();
    auto* rt = GetComponent<engine::RectTransform>();
    if (!cam || !rt) return;
    const glm::vec4 r = cam->rect;
    rt->anchorMin = rt->anchorMax = glm::vec2(r.x, r.y) + point * glm::vec2(r.z, r.w);
}

}  // namespace twin
