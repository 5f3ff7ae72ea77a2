/*
 * Turns a box's centre and size into world bounds and a shape description for the physics world.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/game_object.h"

namespace engine {

Bounds BoxCollider::bounds() const {
    const glm::vec3 h = glm::abs(size) * 0.5f;
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the signs: i = 5 gives (+h.x, -h.y, +h.z).
        corners[i] =
            center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    }
    return WorldBoundsOfPoints(transform().localToWorldMatrix(), corners, 8,
                               transform().position());
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace engine
