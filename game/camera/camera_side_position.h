// `CameraSidePosition`: shifts the centre camera sideways by a fraction of its visible width,
// so the island can stand beside a panel after a level; on a screen taller than wide it shifts
// it down instead, so the island stands above the panel. On the centre camera's object; the
// camera is looked up once and referred to, never owned.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}

namespace twin {

class CameraSidePosition : public engine::ComponentOf<CameraSidePosition> {
public:
    float horizontalOffset = 0.25f;  // fraction of the visible width, to the left

    // The camera on this object, looked up on first use.
    engine::Camera* cam();
    // Twice the orthographic size, or for a perspective camera the height of the view where its
    // forward ray meets the vertical plane through the parent's origin; 0 when it misses.
    static float VisibleHeight(const engine::Camera& camera);

    void LateUpdate() override;

private:
    static constexpr float kTallRise = 1.1f;
    engine::Ref<engine::Camera> m_cam;
    float m_rise = 0;  // the vertical shift last applied
};

}  // namespace twin
