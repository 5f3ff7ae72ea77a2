// `MeshShapeCache`: the expensive parts of mesh colliders, built once per mesh version and
// shared by every collider of that mesh: the convex hull's points and the triangle tree.
// Internal to engine/physics (it speaks Bullet); owned by the physics world, entries kept
// alive as long as their mesh lives (a catalog mesh lives for the session).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/mesh.h"

namespace engine {

// Hulls by the exact vertex positions they were built from. Catalog meshes are loaded anew for
// every island, so hulls are remembered across mesh objects, not only while one is alive.
class HullMemo {
public:
    const std::vector<btVector3>* Find(const std::vector<btScalar>& coords) const;
    void Store(std::vector<btScalar> coords, std::vector<btVector3> hull);

private:
    struct Entry {
        std::vector<btScalar> coords;
        std::vector<btVector3> hull;
    };
    static uint64_t Hash(const std::vector<btScalar>& coords);
    std::unordered_multimap<uint64_t, Entry> m_entries;
    size_t m_bytes = 0;
};

struct MeshShapes {
    std::weak_ptr<Mesh> mesh;
    HullMemo* memo = nullptr;
    uint64_t version = 0;
    std::string name;

    bool hullBuilt = false;
    std::vector<btVector3> hullPoints;  // vertices of the hull, unscaled

    bool trianglesBuilt = false;
    std::vector<btScalar> vertexData;  // x y z per vertex
    std::vector<int> indexData;        // three per kept triangle
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btBvhTriangleMeshShape> triangles;  // null when no triangle is usable

    ~MeshShapes();
    // Built on first request; empty when the mesh has too little to make one.
    const std::vector<btVector3>& Hull();
    btBvhTriangleMeshShape* Triangles();

    // Takes the mesh's new version by moving the triangle tree's boxes; false (and nothing
    // changed) when the mesh's triangles are not the ones the tree was built from.
    bool Refit();

private:
    std::vector<bool> FiniteVertices(const Mesh& m);
    // Three indices per triangle worth colliding with (the warnings once, when building).
    std::vector<int> KeptTriangles(const Mesh& m, bool warn);
    void CopyVertices(const Mesh& m);
    bool m_warnedNonFinite = false;
};

class MeshShapeCache {
public:
    std::shared_ptr<MeshShapes> Get(const std::shared_ptr<Mesh>& mesh);

private:
    std::unordered_map<const Mesh*, std::shared_ptr<MeshShapes>> m_entries;
    HullMemo m_hulls;
    size_t m_insertsSinceSweep = 0;
};

}  // namespace engine
