#include "engine/platform/mesh_assets.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/platform/mesh_loader.h"
#include "engine/platform/mesh_pack.h"
#include "engine/platform/resources.h"

namespace engine {
namespace {

// What the game keeps of a pack for the session: each entry's stamp and bounds, and its mesh
// only while someone else holds it. All of a folder's meshes are decoded when any is asked for;
// those of the last pack read stay decoded, for the loads of the same folder that follow.
struct Entry {
    uint64_t objSize = 0;
    int64_t objTime = 0;
    Bounds bounds;
    std::weak_ptr<Mesh> mesh;
};
using Pack = std::map<std::string, Entry, std::less<>>;

struct Cache {
    std::vector<std::filesystem::path> roots;
    std::map<std::filesystem::path, Pack> packs;
    std::filesystem::path recentDir;
    std::map<std::string, PackedMesh, std::less<>> recent;
};

Cache& TheCache() {
    static Cache cache;
    if (cache.roots != Resources::Roots()) {
        cache = Cache();
        cache.roots = Resources::Roots();
    }
    return cache;
}

// Reads a folder's pack (an absolute path under one root) and makes it the recent one.
Pack& ReadPack(Cache& cache, const std::filesystem::path& dir) {
    Pack& pack = cache.packs[dir];
    cache.recent.clear();
    cache.recentDir = dir;
    std::string error;
    if (auto meshes = MeshPack::Read(MeshPack::PathIn(dir), error)) {
        for (PackedMesh& m : *meshes) {
            Entry& e = pack[m.stem];
            e.objSize = m.objSize;
            e.objTime = m.objTime;
            e.bounds = m.mesh->bounds();
            if (!e.mesh.lock()) e.mesh = m.mesh;
            std::string stem = m.stem;
            cache.recent.emplace(std::move(stem), std::move(m));
        }
    } else if (!error.empty()) {
        Log::Warning("MeshAssets: " + error + "; only the OBJ files beside it are read");
    }
    return pack;
}

// The index of a folder's pack, read at its first use; empty when there is none or it is
// damaged.
const Pack& PackIn(const std::filesystem::path& dir) {
    Cache& cache = TheCache();
    auto it = cache.packs.find(dir);
    return it != cache.packs.end() ? it->second : ReadPack(cache, dir);
}

// The entry's mesh and, when it had to be decoded again, its hull.
MeshAsset Decoded(const std::filesystem::path& dir, std::string_view name) {
    Cache& cache = TheCache();
    Entry& entry = cache.packs[dir].find(name)->second;
    if (std::shared_ptr<Mesh> alive = entry.mesh.lock()) {
        auto fresh = cache.recentDir == dir ? cache.recent.find(name) : cache.recent.end();
        if (fresh != cache.recent.end()) return {alive, fresh->second.hull};
        return {alive, {}};
    }
    if (cache.recentDir != dir) ReadPack(cache, dir);
    auto fresh = cache.recent.find(name);
    if (fresh == cache.recent.end()) return {nullptr, {}};
    return {fresh->second.mesh, fresh->second.hull};
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool IsFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::filesystem::path ObjIn(const std::filesystem::path& dir, std::string_view name) {
    return dir / (std::string(name) + ".obj");
}

}  // namespace

std::vector<std::string> MeshAssets::Names(std::string_view folder) {
    std::set<std::string> names;
    for (const auto& root : Resources::Roots()) {
        const std::filesystem::path dir = root / folder;
        if (!IsFolder(dir)) continue;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.path().extension() == ".obj" && IsFile(entry.path()))
                names.insert(entry.path().stem().string());
        }
        for (const auto& [stem, packed] : PackIn(dir))
            names.insert(stem);
    }
    return {names.begin(), names.end()};
}

bool MeshAssets::Has(std::string_view folder, std::string_view name) {
    for (const auto& root : Resources::Roots()) {
        const std::filesystem::path dir = root / folder;
        if (!IsFolder(dir)) continue;
        // The file first: a folder with its OBJ files need not read its pack to answer.
        if (IsFile(ObjIn(dir, name)) || PackIn(dir).contains(name)) return true;
    }
    return false;
}

namespace {

// A mesh under one root: its OBJ file, and the pack entry that stands in for it (one that
// matches the file, or any when the file is not there).
struct Found {
    std::filesystem::path dir, obj;
    bool objThere = false;
    const Entry* packed = nullptr;
};

std::optional<Found> FindUnder(const std::filesystem::path& root, std::string_view folder,
                               std::string_view name) {
    Found f;
    f.dir = root / folder;
    if (!IsFolder(f.dir)) return std::nullopt;
    f.obj = ObjIn(f.dir, name);
    f.objThere = IsFile(f.obj);
    const Pack& pack = PackIn(f.dir);
    auto entry = pack.find(name);
    if (entry == pack.end()) return f;
    uint64_t size = 0;
    int64_t time = 0;
    if (!f.objThere || (MeshPack::Stamp(f.obj, size, time) && size == entry->second.objSize &&
                        time == entry->second.objTime))
        f.packed = &entry->second;
    return f;
}

}  // namespace

std::optional<Bounds> MeshAssets::BoundsOf(std::string_view folder, std::string_view name) {
    for (const auto& root : Resources::Roots()) {
        std::optional<Found> f = FindUnder(root, folder, name);
        if (!f) continue;
        if (f->packed) return f->packed->bounds;
        if (!f->objThere) continue;
        std::string error;
        std::shared_ptr<Mesh> mesh = LoadObjMesh(f->obj.lexically_normal(), error);
        return mesh ? std::optional<Bounds>(mesh->bounds()) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<MeshAsset> MeshAssets::Load(std::string_view folder, std::string_view name,
                                          std::string& error) {
    for (const auto& root : Resources::Roots()) {
        std::optional<Found> f = FindUnder(root, folder, name);
        if (!f) continue;
        if (f->packed) {
            MeshAsset asset = Decoded(f->dir, name);
            if (asset.mesh) return asset;
        }
        if (!f->objThere) continue;
        std::shared_ptr<Mesh> mesh = LoadObjMesh(f->obj.lexically_normal(), error);
        if (!mesh) return std::nullopt;
        return MeshAsset{std::move(mesh), {}};
    }
    error = (std::filesystem::path(folder) / (std::string(name) + ".obj")).generic_string() +
            ": in no asset folder, nor in a meshes.pack beside it (the mesh baker writes both)";
    return std::nullopt;
}

}  // namespace engine
