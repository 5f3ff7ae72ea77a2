// `Bounds`: an axis-aligned box by centre and half extents, as renderers and colliders report it.
#pragma once

#include <glm/glm.hpp>

namespace engine {

// Only centre and half extents are stored; the corners are computed on each call. A default box is
// the single point at the origin, so growing it with Encapsulate keeps the origin inside.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size

    Bounds() = default;
    // Takes the full size: (2, 4, 6) is stored as extents (1, 2, 3).
    Bounds(const glm::vec3& c, const glm::vec3& size) : center(c), extents(size * 0.5f) {}

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    // Needs lo <= hi on each axis, or the extents turn negative. From 1 to 5 gives extent 2 and
    // centre 3.
    void SetMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    void Encapsulate(const glm::vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min())) && glm::all(glm::lessThanEqual(p, max()));
    }
    // Boxes that only share a face count as intersecting, just as Contains accepts points on the
    // surface.
    bool Intersects(const Bounds& b) const {
        return glm::all(glm::lessThanEqual(min(), b.max())) &&
               glm::all(glm::greaterThanEqual(max(), b.min()));
    }
};

}  // namespace engine
