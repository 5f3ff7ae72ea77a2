// `RaycastHit`: what a ray cast reports about the first (or each) collider it meets. A plain
// value; the collider is a safe reference, empty once that collider is destroyed.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace engine {

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, facing the ray's origin
    float distance = 0.0f;               // from the ray's origin along its direction
    Ref<Collider> collider;
};

}  // namespace engine
