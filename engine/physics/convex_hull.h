// The convex hull a convex `MeshCollider` collides with, as a function: the same computation the
// physics world runs on a mesh's first convex use, for tools that work hulls out ahead of time,
// and the way back in for those hulls, so that no collider computes them again.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/mesh.h"

namespace engine {

// The hull of the mesh's finite vertices, in the order the collider holds its points; empty
// (logged with the mesh's name) when they span fewer than three points.
std::vector<glm::vec3> ComputeConvexHull(const Mesh& mesh);

// Takes `hull` as what ComputeConvexHull gives for this mesh while it stays unedited (same
// version), in every physics world of the session. Trusted as given: pass only what
// ComputeConvexHull made from the same vertices.
void RememberConvexHull(const std::shared_ptr<Mesh>& mesh, const std::vector<glm::vec3>& hull);

}  // namespace engine
