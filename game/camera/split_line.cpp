#include "game/camera/split_line.h"

#include "engine/core/math_util.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/camera/camera_control.h"

namespace twin {

void SplitLine::LateUpdate() {
    engine::Image* image = GetComponent<engine::Image>();
    if (!image) return;
    float a = 0.0f;
    if (CameraControl* rig = control.Get()) {
        const bool split = rig->cam_01 && rig->cam_01->enabled();
        if (split) a = alpha * (1.0f - engine::Clamp01(rig->Separation()));
    }
    image->color.a = a;
}

}  // namespace twin
