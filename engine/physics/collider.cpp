/*
 * Ties a collider's registration to its enabled life and computes world boxes from local points.
 * Enabling registers it with its world's physics, if there is one; disabling or destruction
 * unregisters it through the link, if that is set.
 */
#include "engine/physics/collider.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Collider::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Register(*this);
}

void Collider::OnDisable() {
    if (m_link.world) m_link.world->Unregister(*this, true);
}

Collider::~Collider() {
    // Torn down without OnDisable (a world cleared from its destructor): drop silently.
    if (m_link.world) m_link.world->Unregister(*this, false);
}

Bounds WorldBoundsOfPoints(const glm::mat4& localToWorld, const glm::vec3* points, size_t count,
                           const glm::vec3& fallbackCenter) {
    if (count == 0) return Bounds(fallbackCenter, glm::vec3(0.0f));
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < count; ++i) {
        glm::vec3 p = glm::vec3(localToWorld * glm::vec4(points[i], 1.0f));
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // lo starts above hi, so this still holds only when every point was skipped as non-finite; the
    // result is then an empty box at the fallback centre.
    if (lo.x > hi.x) return Bounds(fallbackCenter, glm::vec3(0.0f));
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

}  // namespace engine
