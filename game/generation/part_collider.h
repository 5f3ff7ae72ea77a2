// `PartCollider`: what the catalog says about the collider of one object part (a box, or the
// part's own mesh, convex or not). The physics layer builds the real shape from it and reports
// overlaps to the part's `CollisionChecker`; the footprint radius is measured from it.
#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/mesh.h"

namespace twin {

class PartCollider : public engine::ComponentOf<PartCollider> {
public:
    enum class Shape { Box, Mesh };

    Shape shape = Shape::Mesh;
    bool convex = true;
    glm::vec3 center{0.0f};  // box only, in the part's space
    glm::vec3 size{1.0f};    // box only
    std::shared_ptr<engine::Mesh> mesh;  // mesh only; given by the part's MeshLoaderObject

    bool IsMeshCollider() const { return shape == Shape::Mesh; }
    // The box in the part's space; nothing for a mesh collider without vertices.
    std::optional<engine::Bounds> LocalBounds() const;
    // The world-space box around LocalBounds as the part stands now.
    std::optional<engine::Bounds> WorldBounds() const;
};

// The axis-aligned box around `local` carried through `matrix`.
engine::Bounds TransformBounds(const engine::Bounds& local, const glm::mat4& matrix);

}  // namespace twin
