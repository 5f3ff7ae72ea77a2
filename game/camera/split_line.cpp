/*
 * Lays the line's rect along the seam on each late update, then sets the image's alpha from how
 * far the views have merged.
 */
#include "game/camera/split_line.h"

#include "engine/core/math_util.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_control.h"

namespace twin {

void SplitLine::LateUpdate() {
    CameraControl* rig = control.Get();
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        const bool level = rig && rig->Stacked();
        // The anchors stretch along the seam, so the length follows the parent and the zero in
        // sizeDelta adds nothing to it.
        rect->anchorMin = level ? glm::vec2(0.0f, 0.5f) : glm::vec2(0.5f, 0.0f);
        rect->anchorMax = level ? glm::vec2(1.0f, 0.5f) : glm::vec2(0.5f, 1.0f);
        rect->sizeDelta = level ? glm::vec2(0.0f, thickness) : glm::vec2(thickness, 0.0f);
    }
    if (!fades) return;
    engine::Image* image = GetComponent<engine::Image>();
    if (!image) return;
    float a = 0.0f;
    if (rig) {
        const bool split = rig->cam_01 && rig->cam_01->enabled();
        // With alpha 0.6, a separation of 0.25 gives 0.6 * 0.75 = 0.45.
        if (split) a = alpha * (1.0f - engine::Clamp01(rig->Separation()));
    }
    image->color.a = a;
}

}  // namespace twin
