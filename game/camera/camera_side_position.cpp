#include "game/camera/camera_side_position.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace twin {

engine::Camera* CameraSidePosition::cam() {
    if (!m_cam) m_cam = GetComponent<engine::Camera>();
    return m_cam.Get();
}

float CameraSidePosition::VisibleHeight(const engine::Camera& camera) {
    if (camera.orthographic) return 2.0f * camera.orthographicSize;
    const engine::Transform& t = camera.transform();
    const glm::vec3 origin = t.position();
    const glm::vec3 forward = t.forward();
    const engine::Transform* parent = t.parent();
    const glm::vec3 planePoint = parent ? parent->position() : glm::vec3(0.0f);
    glm::vec3 normal(-forward.x, 0.0f, -forward.z);
    const float flat = glm::length(normal);
    if (flat <= 1e-6f) return 0.0f;  // looking straight up or down: no vertical plane faces it
    normal /= flat;
    const float facing = glm::dot(forward, normal);
    if (std::fabs(facing) <= 1e-6f) return 0.0f;
    const float distance = glm::dot(planePoint - origin, normal) / facing;
    if (!(distance >= 0.0f)) return 0.0f;
    return 2.0f * distance * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
}

void CameraSidePosition::LateUpdate() {
    engine::Camera* camera = cam();
    if (!camera) return;
    const float h = VisibleHeight(*camera);
    glm::vec3 p = transform().localPosition();
    // Upright there is no room beside the island: it moves up instead, by a little more than it
    // would move aside, so that the panel under it leaves it in view.
    const bool tall = camera->aspect() < 1.0f;
    const float rise = tall ? h * horizontalOffset * kTallRise : 0.0f;
    p.x = tall ? 0.0f : -(h * camera->aspect() * horizontalOffset);
    p.y += rise - m_rise;
    m_rise = rise;
    transform().SetLocalPosition(p);
}

}  // namespace twin
