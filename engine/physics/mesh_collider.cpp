#include "engine/physics/mesh_collider.h"

#include "engine/core/game_object.h"

namespace engine {

Bounds MeshCollider::bounds() const {
    // The hull's corners are among the mesh's vertices, so one box serves both kinds.
    const Mesh* m = sharedMesh.get();
    return WorldBoundsOfPoints(transform().localToWorldMatrix(), m ? m->vertices.data() : nullptr,
                               m ? m->vertices.size() : 0, transform().position());
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = convex ? ColliderShapeKind::ConvexMesh : ColliderShapeKind::TriangleMesh;
    s.mesh = sharedMesh.get();
    s.meshVersion = sharedMesh ? sharedMesh->version() : 0;
    return s;
}

}  // namespace engine
