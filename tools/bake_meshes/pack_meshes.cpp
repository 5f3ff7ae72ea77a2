// pack_meshes <meshes folder>: after the bake, writes each folder's meshes.pack (see
// engine/platform/mesh_pack.h): every OBJ of the folder as the game's loader reads it, with the
// convex hull a collider computes from it, so the game's first island neither parses the
// catalog nor builds its hulls. <meshes folder>/.packed lists the OBJ files the packs hold, one
// a line, relative to it: the web build ships their pack entries only.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/convex_hull.h"
#include "engine/platform/mesh_loader.h"
#include "engine/platform/mesh_pack.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pack_meshes <meshes folder>\n");
        return 2;
    }
    std::map<fs::path, std::vector<fs::path>> folders;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(argv[1], ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".obj")
            folders[entry.path().parent_path()].push_back(entry.path());
    }
    if (ec) {
        std::fprintf(stderr, "pack_meshes: %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    int meshes = 0;
    std::string list;
    for (auto& [folder, files] : folders) {
        std::sort(files.begin(), files.end());
        std::vector<engine::PackedMesh> pack;
        for (const fs::path& file : files) {
            engine::PackedMesh p;
            std::string error;
            p.mesh = engine::LoadObjMesh(file, error);
            // A file the loader refuses stays out: the game reads it, and says so, itself.
            if (!p.mesh || !engine::MeshPack::Stamp(file, p.objSize, p.objTime)) continue;
            p.stem = file.stem().string();
            p.hull = engine::ComputeConvexHull(*p.mesh);
            pack.push_back(std::move(p));
            list += file.lexically_relative(argv[1]).generic_string() + "\n";
        }
        std::string error;
        if (!engine::MeshPack::Write(engine::MeshPack::PathIn(folder), pack, error)) {
            std::fprintf(stderr, "pack_meshes: %s\n", error.c_str());
            return 1;
        }
        meshes += static_cast<int>(pack.size());
    }
    const fs::path listPath = fs::path(argv[1]) / ".packed";
    std::ofstream out(listPath, std::ios::binary | std::ios::trunc);
    out << list;
    if (!out.flush()) {
        std::fprintf(stderr, "pack_meshes: %s: cannot be written\n", listPath.string().c_str());
        return 1;
    }
    std::printf("pack_meshes: %d meshes in %zu folders\n", meshes, folders.size());
    return 0;
}
