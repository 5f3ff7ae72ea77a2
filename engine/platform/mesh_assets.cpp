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

using Pack = std::map<std::string, PackedMesh, std::less<>>;

// The pack of a folder (an absolute path under one root), read at its first use; empty when
// there is none or it is damaged.
const Pack& PackIn(const std::filesystem::path& dir) {
    static std::vector<std::filesystem::path> roots;
    static std::map<std::filesystem::path, Pack> packs;
    if (roots != Resources::Roots()) {
        roots = Resources::Roots();
        packs.clear();
    }
    auto [it, fresh] = packs.try_emplace(dir);
    if (!fresh) return it->second;
    std::string error;
    if (auto meshes = MeshPack::Read(MeshPack::PathIn(dir), error)) {
        for (PackedMesh& m : *meshes) {
            std::string stem = m.stem;
            it->second.emplace(std::move(stem), std::move(m));
        }
    } else if (!error.empty()) {
        Log::Warning("MeshAssets: " + error + "; only the OBJ files beside it are read");
    }
    return it->second;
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

std::optional<MeshAsset> MeshAssets::Load(std::string_view folder, std::string_view name,
                                          std::string& error) {
    for (const auto& root : Resources::Roots()) {
        const std::filesystem::path dir = root / folder;
        if (!IsFolder(dir)) continue;
        const std::filesystem::path obj = ObjIn(dir, name);
        const bool objThere = IsFile(obj);
        const Pack& pack = PackIn(dir);
        auto entry = pack.find(name);
        if (entry != pack.end()) {
            uint64_t size = 0;
            int64_t time = 0;
            const bool matches = objThere && MeshPack::Stamp(obj, size, time) &&
                                 size == entry->second.objSize && time == entry->second.objTime;
            if (!objThere || matches) return MeshAsset{entry->second.mesh, entry->second.hull};
        }
        if (!objThere) continue;
        std::shared_ptr<Mesh> mesh = LoadObjMesh(obj.lexically_normal(), error);
        if (!mesh) return std::nullopt;
        return MeshAsset{std::move(mesh), {}};
    }
    error = (std::filesystem::path(folder) / (std::string(name) + ".obj")).generic_string() +
            ": in no asset folder, nor in a meshes.pack beside it (the mesh baker writes both)";
    return std::nullopt;
}

}  // namespace engine
