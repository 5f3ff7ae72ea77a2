#include "engine/physics/mesh_shape_cache.h"

#include <cmath>

#include <LinearMath/btConvexHullComputer.h>

#include "engine/core/log.h"

namespace engine {

uint64_t HullMemo::Hash(const std::vector<btScalar>& coords) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the bytes of the positions
    const auto* bytes = reinterpret_cast<const unsigned char*>(coords.data());
    for (size_t i = 0; i < coords.size() * sizeof(btScalar); ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

const std::vector<btVector3>* HullMemo::Find(const std::vector<btScalar>& coords) const {
    auto [first, last] = m_entries.equal_range(Hash(coords));
    for (auto it = first; it != last; ++it) {
        if (it->second.coords == coords) return &it->second.hull;
    }
    return nullptr;
}

void HullMemo::Store(std::vector<btScalar> coords, std::vector<btVector3> hull) {
    // Bounded: a game that streams ever-new meshes starts over rather than growing forever.
    constexpr size_t kMaxBytes = 32u << 20;
    size_t bytes = coords.size() * sizeof(btScalar) + hull.size() * sizeof(btVector3);
    if (m_bytes + bytes > kMaxBytes) {
        m_entries.clear();
        m_bytes = 0;
    }
    m_bytes += bytes;
    uint64_t key = Hash(coords);
    m_entries.emplace(key, Entry{std::move(coords), std::move(hull)});
}

MeshShapes::~MeshShapes() = default;

std::vector<bool> MeshShapes::FiniteVertices(const Mesh& m) {
    std::vector<bool> ok(m.vertices.size(), true);
    bool any = false;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const glm::vec3& v = m.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            ok[i] = false;
            any = true;
        }
    }
    if (any && !m_warnedNonFinite) {
        m_warnedNonFinite = true;
        Log::Warning("MeshCollider: mesh '" + name +
                     "' field 'vertices' holds non-finite positions; they are left out");
    }
    return ok;
}

const std::vector<btVector3>& MeshShapes::Hull() {
    if (hullBuilt) return hullPoints;
    hullBuilt = true;
    std::shared_ptr<Mesh> m = mesh.lock();
    if (!m || m->vertices.empty()) return hullPoints;

    std::vector<bool> ok = FiniteVertices(*m);
    std::vector<btScalar> coords;
    coords.reserve(m->vertices.size() * 3);
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        if (!ok[i]) continue;
        coords.push_back(m->vertices[i].x);
        coords.push_back(m->vertices[i].y);
        coords.push_back(m->vertices[i].z);
    }
    int count = static_cast<int>(coords.size() / 3);
    if (count == 0) return hullPoints;
    if (memo) {
        if (const std::vector<btVector3>* known = memo->Find(coords)) {
            hullPoints = *known;
            return hullPoints;
        }
    }
    btConvexHullComputer computer;
    computer.compute(coords.data(), 3 * sizeof(btScalar), count, 0, 0);
    hullPoints.reserve(computer.vertices.size());
    for (int i = 0; i < computer.vertices.size(); ++i)
        hullPoints.push_back(computer.vertices[i]);
    if (hullPoints.size() < 3) {
        // A point or a segment has no inside to overlap; treat it as no shape.
        Log::Warning("MeshCollider: mesh '" + name + "' field 'vertices' spans fewer than 3 " +
                     "distinct points; the convex collider has no shape");
        hullPoints.clear();
    }
    if (memo) memo->Store(std::move(coords), hullPoints);
    return hullPoints;
}

btBvhTriangleMeshShape* MeshShapes::Triangles() {
    if (trianglesBuilt) return triangles.get();
    trianglesBuilt = true;
    std::shared_ptr<Mesh> m = mesh.lock();
    if (!m) return nullptr;

    std::vector<bool> ok = FiniteVertices(*m);
    const size_t vertexCount = m->vertices.size();
    if (m->triangles.size() % 3 != 0) {
        Log::Warning("MeshCollider: mesh '" + name + "' field 'triangles' has " +
                     std::to_string(m->triangles.size()) +
                     " indices, not a multiple of 3; the last ones are left out");
    }
    bool badIndex = false;
    for (size_t t = 0; t + 2 < m->triangles.size(); t += 3) {
        uint32_t a = m->triangles[t], b = m->triangles[t + 1], c = m->triangles[t + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            badIndex = true;
            continue;
        }
        if (!ok[a] || !ok[b] || !ok[c]) continue;
        const glm::vec3 e =
            glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
        if (glm::dot(e, e) <= 0.0f) continue;  // degenerate: nothing to hit
        indexData.push_back(static_cast<int>(a));
        indexData.push_back(static_cast<int>(b));
        indexData.push_back(static_cast<int>(c));
    }
    if (badIndex) {
        Log::Warning("MeshCollider: mesh '" + name +
                     "' field 'triangles' refers to vertices past its " +
                     std::to_string(vertexCount) + "; those triangles are left out");
    }
    if (indexData.empty()) return nullptr;

    vertexData.reserve(vertexCount * 3);
    for (const glm::vec3& v : m->vertices) {
        bool finite = std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        vertexData.push_back(finite ? v.x : 0.0f);
        vertexData.push_back(finite ? v.y : 0.0f);
        vertexData.push_back(finite ? v.z : 0.0f);
    }
    meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indexData.size() / 3), indexData.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertexCount), vertexData.data(), 3 * static_cast<int>(sizeof(btScalar)));
    triangles = std::make_unique<btBvhTriangleMeshShape>(meshInterface.get(), true, true);
    triangles->setMargin(0.0f);
    return triangles.get();
}

std::shared_ptr<MeshShapes> MeshShapeCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = m_entries.find(mesh.get());
    if (it != m_entries.end()) {
        std::shared_ptr<MeshShapes> entry = it->second.lock();
        // The same address can be a new mesh after the old one died: check identity and version.
        if (entry && entry->mesh.lock() == mesh && entry->version == mesh->version()) return entry;
    }
    auto entry = std::make_shared<MeshShapes>();
    entry->mesh = mesh;
    entry->memo = &m_hulls;
    entry->version = mesh->version();
    entry->name = mesh->name.empty() ? std::string("(unnamed)") : mesh->name;
    m_entries[mesh.get()] = entry;
    if (++m_insertsSinceSweep >= 64) {
        m_insertsSinceSweep = 0;
        std::erase_if(m_entries, [](const auto& kv) { return kv.second.expired(); });
    }
    return entry;
}

}  // namespace engine
