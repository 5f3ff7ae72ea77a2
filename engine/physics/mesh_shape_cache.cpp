/*
 * Turns a mesh into what Bullet collides with: the corner points of its convex hull and a tree of
 * its usable triangles. `MeshShapeCache::Get` finds or makes the entry for a mesh, and the entry
 * builds hull and tree separately, on first request. A hull is looked up by mesh address among
 * those handed in, then by exact coordinates in the `HullMemo`, and computed last. The tree reads
 * the entry's own vertex and index arrays, so these must stay in place while it lives. When the
 * mesh's version changes, the old tree is refitted if nobody else holds the entry, or else a new
 * entry replaces it.
 */
#include "engine/physics/mesh_shape_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <LinearMath/btConvexHullComputer.h>

#include "engine/core/log.h"
#include "engine/physics/convex_hull.h"

namespace engine {
namespace {

// The points a hull is built from: the finite vertices, in order.
std::vector<btScalar> HullInput(const Mesh& m, const std::vector<bool>& finite) {
    std::vector<btScalar> coords;
    coords.reserve(m.vertices.size() * 3);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        if (!finite[i]) continue;
        coords.push_back(m.vertices[i].x);
        coords.push_back(m.vertices[i].y);
        coords.push_back(m.vertices[i].z);
    }
    return coords;
}

std::vector<bool> Finite(const Mesh& m) {
    std::vector<bool> ok(m.vertices.size(), true);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const glm::vec3& v = m.vertices[i];
        ok[i] = std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    return ok;
}

// `coords` is packed x y z, so 12 numbers make 4 points. The result is the hull's corners without
// its faces, and is empty for no input or for fewer than 3 corners. A flat hull of 3 or more
// corners is kept.
std::vector<btVector3> BuildHull(const std::vector<btScalar>& coords, const std::string& name) {
    std::vector<btVector3> points;
    const int count = static_cast<int>(coords.size() / 3);
    if (count == 0) return points;
    btConvexHullComputer computer;
    // The stride is in bytes, and the two zeros ask for no shrinking of the hull.
    computer.compute(coords.data(), 3 * sizeof(btScalar), count, 0, 0);
    points.reserve(computer.vertices.size());
    for (int i = 0; i < computer.vertices.size(); ++i)
        points.push_back(computer.vertices[i]);
    if (points.size() < 3) {
        // A point or a segment has no inside to overlap; treat it as no shape.
        Log::Warning("MeshCollider: mesh '" + name + "' field 'vertices' spans fewer than 3 " +
                     "distinct points; the convex collider has no shape");
        points.clear();
    }
    return points;
}

// Hulls handed in from outside (worked out when the assets were built), by mesh, for every
// world: found by address, so that a packed mesh's vertices are never gathered nor compared.
struct KnownHull {
    // Weak, so the table keeps no mesh alive and can tell a new mesh at a reused address from the
    // one it knew.
    std::weak_ptr<Mesh> mesh;
    uint64_t version = 0;
    std::vector<btVector3> points;
};
std::unordered_map<const Mesh*, KnownHull>& KnownHulls() {
    static std::unordered_map<const Mesh*, KnownHull> known;
    return known;
}

}  // namespace

std::vector<glm::vec3> ComputeConvexHull(const Mesh& mesh) {
    std::vector<glm::vec3> out;
    for (const btVector3& p : BuildHull(HullInput(mesh, Finite(mesh)), mesh.name))
        out.emplace_back(p.x(), p.y(), p.z());
    return out;
}

// Replaces what was known for this mesh and ties the hull to its present version; an edit that
// changes the version makes `Hull()` ignore it. An entry that has already built its hull does not
// look here again, so call this first.
void RememberConvexHull(const std::shared_ptr<Mesh>& mesh, const std::vector<glm::vec3>& hull) {
    if (!mesh) return;
    auto& known = KnownHulls();
    // Meshes of the past are forgotten as new ones come, so that the table stays the session's.
    if (known.size() >= 256)
        std::erase_if(known, [](const auto& kv) { return kv.second.mesh.expired(); });
    KnownHull& entry = known[mesh.get()];
    entry.mesh = mesh;
    entry.version = mesh->version();
    entry.points.clear();
    entry.points.reserve(hull.size());
    for (const glm::vec3& p : hull)
        entry.points.emplace_back(p.x, p.y, p.z);
}

// With 4-byte scalars, 3 points are 36 bytes: four whole words, then 4 bytes in the tail loop.
uint64_t HullMemo::Hash(const std::vector<btScalar>& coords) {
    // FNV-1a over 8-byte words: a byte at a time cost more than the lookup it saves. Equal keys
    // are still compared in full, so the hash only has to spread.
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(coords.data());
    const size_t size = coords.size() * sizeof(btScalar);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h ^= word;
        h *= 1099511628211ull;
        // Multiplying carries bits upward only, so the high half is folded back into the low one.
        h ^= h >> 32;
    }
    for (; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The pointer leads into the memo and lasts until a `Store` empties it, so `Hull()` copies the
// points at once.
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
    // The limit is 33554432 bytes of payload. With 33000000 held, a new 600000 would pass it, so
    // the memo is emptied and then holds 600000. One item above the limit is still stored, alone.
    size_t bytes = coords.size() * sizeof(btScalar) + hull.size() * sizeof(btVector3);
    if (m_bytes + bytes > kMaxBytes) {
        m_entries.clear();
        m_bytes = 0;
    }
    m_bytes += bytes;
    // Hashed before the call below, because `coords` is moved from there.
    uint64_t key = Hash(coords);
    m_entries.emplace(key, Entry{std::move(coords), std::move(hull)});
}

// Members are destroyed in reverse order of declaration: the tree, then the interface it reads,
// then the arrays under both.
MeshShapes::~MeshShapes() = default;

std::vector<bool> MeshShapes::FiniteVertices(const Mesh& m) {
    std::vector<bool> ok = Finite(m);
    const bool any = std::find(ok.begin(), ok.end(), false) != ok.end();
    if (any && !m_warnedNonFinite) {
        m_warnedNonFinite = true;
        Log::Warning("MeshCollider: mesh '" + name +
                     "' field 'vertices' holds non-finite positions; they are left out");
    }
    return ok;
}

const std::vector<btVector3>& MeshShapes::Hull() {
    if (hullBuilt) return hullPoints;
    // Set before the early returns, so an empty result is remembered too and not tried again until
    // `Refit` clears the flag.
    hullBuilt = true;
    std::shared_ptr<Mesh> m = mesh.lock();
    if (!m || m->vertices.empty()) return hullPoints;

    if (auto it = KnownHulls().find(m.get()); it != KnownHulls().end()) {
        if (it->second.mesh.lock() == m && it->second.version == m->version()) {
            hullPoints = it->second.points;
            return hullPoints;
        }
    }
    std::vector<btScalar> coords = HullInput(*m, FiniteVertices(*m));
    if (coords.empty()) return hullPoints;
    if (memo) {
        if (const std::vector<btVector3>* known = memo->Find(coords)) {
            hullPoints = *known;
            return hullPoints;
        }
    }
    hullPoints = BuildHull(coords, name);
    // An empty hull is stored as well: the same coordinates then neither compute nor warn again.
    if (memo) memo->Store(std::move(coords), hullPoints);
    return hullPoints;
}

// The indices keep the mesh's own numbering, which is why `CopyVertices` drops no vertex. `Refit`
// compares this list with the one the tree was built from.
std::vector<int> MeshShapes::KeptTriangles(const Mesh& m, bool warn) {
    std::vector<bool> ok = FiniteVertices(m);
    const size_t vertexCount = m.vertices.size();
    if (warn && m.triangles.size() % 3 != 0) {
        Log::Warning("MeshCollider: mesh '" + name + "' field 'triangles' has " +
                     std::to_string(m.triangles.size()) +
                     " indices, not a multiple of 3; the last ones are left out");
    }
    std::vector<int> kept;
    bool badIndex = false;
    // With 7 indices, `t` takes 0 and 3, and the seventh index is never read.
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        // Must come before `ok` and the vertices are indexed below.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            badIndex = true;
            continue;
        }
        if (!ok[a] || !ok[b] || !ok[c]) continue;
        const glm::vec3 e = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // The cross product is zero when two corners coincide or all three lie on a line.
        if (glm::dot(e, e) <= 0.0f) continue;  // degenerate: nothing to hit
        kept.push_back(static_cast<int>(a));
        kept.push_back(static_cast<int>(b));
        kept.push_back(static_cast<int>(c));
    }
    if (warn && badIndex) {
        Log::Warning("MeshCollider: mesh '" + name +
                     "' field 'triangles' refers to vertices past its " +
                     std::to_string(vertexCount) + "; those triangles are left out");
    }
    return kept;
}

// Non-finite vertices become the origin to hold their place; no kept triangle refers to them. For
// an unchanged vertex count the buffer is not reallocated, so the pointer held by `meshInterface`
// stays good.
void MeshShapes::CopyVertices(const Mesh& m) {
    vertexData.clear();
    vertexData.reserve(m.vertices.size() * 3);
    for (const glm::vec3& v : m.vertices) {
        bool finite = std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        vertexData.push_back(finite ? v.x : 0.0f);
        vertexData.push_back(finite ? v.y : 0.0f);
        vertexData.push_back(finite ? v.z : 0.0f);
    }
}

bool MeshShapes::Refit() {
    std::shared_ptr<Mesh> m = mesh.lock();
    if (!m || !trianglesBuilt || !triangles) return false;
    if (m->vertices.size() * 3 != vertexData.size()) return false;
    // Only the positions may have moved: the same triangles must survive the same checks.
    if (KeptTriangles(*m, false) != indexData) return false;
    version = m->version();
    hullBuilt = false;
    hullPoints.clear();
    CopyVertices(*m);
    // Starts inside out, so the first point sets both corners. The tree's boxes are quantized
    // within these bounds, which therefore have to enclose all the vertices.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi = -lo;
    for (size_t i = 0; i + 2 < vertexData.size(); i += 3) {
        const btVector3 p(vertexData[i], vertexData[i + 1], vertexData[i + 2]);
        lo.setMin(p);
        hi.setMax(p);
    }
    triangles->refitTree(lo, hi);
    return true;
}

// The entry owns the tree. A null result is remembered through the flag, as for the hull.
btBvhTriangleMeshShape* MeshShapes::Triangles() {
    if (trianglesBuilt) return triangles.get();
    trianglesBuilt = true;
    std::shared_ptr<Mesh> m = mesh.lock();
    if (!m) return nullptr;

    const size_t vertexCount = m->vertices.size();
    indexData = KeptTriangles(*m, true);
    if (indexData.empty()) return nullptr;

    CopyVertices(*m);
    // Takes raw pointers without copying, so both arrays must be filled before this. 6 indices
    // make 2 triangles; strides are in bytes.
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
        const std::shared_ptr<MeshShapes>& entry = it->second;
        // The same address can be a new mesh after the old one died: check identity and version.
        if (entry->mesh.lock() == mesh) {
            if (entry->version == mesh->version()) return entry;
            // A mesh edited in place (the island top, reshaped every level) whose old shapes
            // nobody holds any more: its triangle tree is refitted rather than built again.
            if (it->second.use_count() == 1 && entry->Refit()) return entry;
        }
    }
    auto entry = std::make_shared<MeshShapes>();
    entry->mesh = mesh;
    // Points into this cache, which must outlive any use of the entry's `Hull()`.
    entry->memo = &m_hulls;
    entry->version = mesh->version();
    entry->name = mesh->name.empty() ? std::string("(unnamed)") : mesh->name;
    // Holders of a replaced entry keep it through their own pointer; only later calls get the new
    // one.
    m_entries[mesh.get()] = entry;
    if (++m_insertsSinceSweep >= 64) {
        m_insertsSinceSweep = 0;
        std::erase_if(m_entries, [](const auto& kv) { return kv.second->mesh.expired(); });
    }
    return entry;
}

}  // namespace engine
