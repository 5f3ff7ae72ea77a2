/*
 * Pulls an object that has left the sphere back to its surface, along its own direction from the
 * origin.
 */
#include "game/camera/limit_camera.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/transform.h"

namespace twin {

void LimitCamera::LateUpdate() {
    const glm::vec3 p = transform().position();
    const float length = glm::length(p);
    // The zero test matters for a negative radius, where the division below would otherwise meet a
    // zero length.
    if (length <= radius || length <= 0.0f) return;
    transform().SetPosition(p / length * std::max(radius, 0.0f));
}

}  // namespace twin
