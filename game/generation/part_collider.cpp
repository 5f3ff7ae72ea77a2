/*
 * Measures a part's collider as an axis-aligned box, first in the part's own space and then in the
 * world. WorldBounds stores nothing and reads the part's matrix on each call, so a moved part is
 * measured where it stands.
 */
#include "game/generation/part_collider.h"

#include "engine/core/transform.h"

namespace twin {

std::optional<engine::Bounds> PartCollider::LocalBounds() const {
    if (shape == Shape::Box) return engine::Bounds(center, size);
    if (!mesh || mesh->vertices.empty()) return std::nullopt;
    return mesh->bounds();
}

std::optional<engine::Bounds> PartCollider::WorldBounds() const {
    std::optional<engine::Bounds> local = LocalBounds();
    if (!local) return std::nullopt;
    return TransformBounds(*local, transform().localToWorldMatrix());
}

engine::Bounds TransformBounds(const engine::Bounds& local, const glm::mat4& matrix) {
    const glm::vec3 lo = local.min(), hi = local.max();
    glm::vec3 first = glm::vec3(matrix * glm::vec4(lo, 1.0f));
    engine::Bounds out;
    out.SetMinMax(first, first);
    // Bits 0, 1 and 2 of i pick the high x, y and z, so i = 5 is (hi.x, lo.y, hi.z). Corner 0 is
    // already in as the starting point.
    for (int i = 1; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        out.Encapsulate(glm::vec3(matrix * glm::vec4(corner, 1.0f)));
    }
    return out;
}

}  // namespace twin
