/*
 * Pins a UI rectangle at the screen fraction where a camera sees a world object. With no target,
 * camera, rectangle or canvas it returns early and the last placement stays.
 */
#include "game/ui/world_point_label.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace twin {

void WorldPointLabel::LateUpdate() {
    engine::GameObject* point = target.Get();
    engine::Camera* cam = view ? view.Get() : engine::Camera::main();
    auto* rt = GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = engine::Canvas::Of(gameObject());
    if (!point || !cam || !rt || !canvas) return;
    const glm::vec3 s = cam->WorldToScreenPoint(point->transform().position());
    // Behind the camera the label would show mirrored: it stays where it was.
    if (s.z <= 0.0f) return;
    const glm::ivec2 screen = engine::Camera::ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    // Anchors are fractions of the parent, so this fits a parent that covers the screen: x = 320
    // of 1280 gives 0.25.
    rt->anchorMin = rt->anchorMax =
        glm::vec2(s.x / static_cast<float>(screen.x), s.y / static_cast<float>(screen.y));
    rt->anchoredPosition = glm::vec2(0.0f);
}

}  // namespace twin
