/*
 * Rescales the containers in frames where the camera's aspect differs from the last one applied.
 */
#include "game/ui/canvas_smart_scaler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace twin {

float CanvasSmartScaler::ScaleFor(float aspect, float idealAspectRatio) {
    if (idealAspectRatio <= 0.0f) return 1.0f;
    // With an ideal of 16:9, a 4:3 camera gives 1.333 / 1.778 = 0.75, while 21:9 is capped at 1.
    return std::min(aspect / idealAspectRatio, 1.0f);
}

void CanvasSmartScaler::LateUpdate() {
    const engine::Camera* camera = cam.Get();
    if (!camera) return;
    const float aspect = camera->aspect();
    if (aspect == last_cam_aspect) return;
    const float s = ScaleFor(aspect, idealAspectRatio);
    for (auto& container : canvasContainers) {
        if (engine::GameObject* o = container.Get())
            o->transform().SetLocalScale(glm::vec3(s, s, 1.0f));
    }
    last_cam_aspect = aspect;
}

}  // namespace twin
