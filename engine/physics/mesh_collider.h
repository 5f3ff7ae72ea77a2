// `MeshCollider`: a collider from a shared mesh. Convex: the mesh's convex hull with no margin,
// for overlap tests and taps. Not convex: the triangles themselves, for the ground and ray
// casts (two such meshes never overlap each other). The mesh is shared, never copied; editing
// it (with `Mesh::MarkChanged`) rebuilds the shape on the next step or query.
#pragma once

#include <memory>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;

    Bounds bounds() const override;
    ColliderShape Shape() const override;
    std::shared_ptr<Mesh> ShapeMesh() const override { return sharedMesh; }
};

}  // namespace engine
