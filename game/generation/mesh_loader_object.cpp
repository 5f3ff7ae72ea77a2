#include "game/generation/mesh_loader_object.h"

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/convex_hull.h"
#include "engine/physics/mesh_collider.h"
#include "engine/platform/mesh_assets.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh_filter.h"

namespace twin {
namespace {

// A missing mesh is reported once per world, not once per copy.
struct Missed {
    std::set<std::string> keys;
};

bool FirstMiss(const std::string& key) {
    return engine::WorldState<Missed>().keys.insert(key).second;
}

// Every island asks for the same catalog folders again: each folder is listed and parsed once
// per session (per set of resource roots), and its meshes stay, so that the shapes the physics
// world built for them stay too.
struct FolderMesh {
    std::string name;
    std::shared_ptr<engine::Mesh> mesh;
};
const std::vector<FolderMesh>& FolderMeshes(const std::string& folder) {
    static std::vector<std::filesystem::path> roots;
    static std::map<std::string, std::vector<FolderMesh>> folders;
    if (roots != engine::Resources::Roots()) {
        roots = engine::Resources::Roots();
        folders.clear();
    }
    auto [it, fresh] = folders.try_emplace(folder);
    if (!fresh) return it->second;
    // A packed mesh comes with its hull, so that its collider need not compute one.
    for (const std::string& name : engine::MeshAssets::Names(folder)) {
        std::string error;
        std::optional<engine::MeshAsset> asset = engine::MeshAssets::Load(folder, name, error);
        if (!asset) {
            engine::Log::Warning("MeshLoaderObject: " + error);
            continue;
        }
        if (!asset->hull.empty()) engine::RememberConvexHull(asset->mesh, asset->hull);
        it->second.push_back({name, std::move(asset->mesh)});
    }
    return it->second;
}

}  // namespace

MeshLoaderObject::Index& MeshLoaderObject::index() {
    static Index loaded;
    return loaded;
}

int MeshLoaderObject::ReferenceCount(const std::string& key) {
    auto it = index().find(key);
    return it == index().end() ? 0 : it->second.count;
}

MeshLoaderObject::MeshLoaderObject(const MeshLoaderObject& other)
    : ComponentOf(other), meshPath(other.meshPath), meshPathParent(other.meshPathParent) {}

void MeshLoaderObject::Load() {
    // A part holds at most one reference: counting every call would let a repeated load keep a
    // mesh alive forever, and an unload without a load would release another part's mesh.
    if (m_holds) return;
    const std::string key = Key();
    std::shared_ptr<engine::Mesh> mesh;
    Index& loaded = index();
    if (auto it = loaded.find(key); it != loaded.end()) {
        ++it->second.count;
        mesh = it->second.mesh;
        m_holds = true;
    } else {
        // Every mesh of the folder comes in at once; the ones nobody asked for keep count 1.
        for (const FolderMesh& file : FolderMeshes(meshPathParent)) {
            const std::string fileKey = meshPathParent + file.name;
            if (loaded.contains(fileKey)) continue;
            loaded.emplace(fileKey, Entry{file.mesh, 1});
            if (!mesh && file.name == meshPath) {
                mesh = file.mesh;
                m_holds = true;
            }
        }
        if (!mesh && FirstMiss(key)) {
            engine::Log::Warning("MeshLoaderObject: no mesh '" + meshPath + "' in '" +
                                 meshPathParent + "' (part '" + gameObject().name() +
                                 "' stays without a mesh)");
        }
    }
    if (!mesh) return;
    if (auto* filter = GetComponent<engine::MeshFilter>()) filter->sharedMesh = mesh;
    if (auto* collider = GetComponent<engine::MeshCollider>()) collider->sharedMesh = mesh;
}

void MeshLoaderObject::Unload() {
    if (auto* filter = GetComponent<engine::MeshFilter>()) filter->sharedMesh = nullptr;
    if (auto* collider = GetComponent<engine::MeshCollider>()) {
        collider->sharedMesh = std::make_shared<engine::Mesh>();
    }
    if (!m_holds) return;
    m_holds = false;
    Index& loaded = index();
    auto it = loaded.find(Key());
    if (it == loaded.end()) return;
    if (--it->second.count <= 0) loaded.erase(it);
}

}  // namespace twin
