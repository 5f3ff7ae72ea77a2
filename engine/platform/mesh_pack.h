// `MeshPack`: a folder's OBJ meshes as the asset build loaded them, in one binary file beside
// them, with each mesh's convex hull: one read instead of parsing every OBJ again, and no hull
// to compute. Each entry names its OBJ by stem, size and modification time; an OBJ that no
// longer matches is read from the OBJ, and an entry whose OBJ is absent stands in for it
// (MeshAssets decides). Byte order and float layout are the machine's: little-endian IEEE
// floats on every machine the project builds for (the web build reads the native build's).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/mesh.h"

namespace engine {

struct PackedMesh {
    std::string stem;  // the OBJ file's name without ".obj"
    uint64_t objSize = 0;
    int64_t objTime = 0;  // last write time, in the file clock's ticks
    std::shared_ptr<Mesh> mesh;
    std::vector<glm::vec3> hull;  // as ComputeConvexHull gives it
};

class MeshPack {
public:
    // The pack file of a folder.
    static std::filesystem::path PathIn(const std::filesystem::path& folder);
    // Size and time of an OBJ as an entry records them; false when the file cannot be read.
    static bool Stamp(const std::filesystem::path& obj, uint64_t& size, int64_t& time);

    static bool Write(const std::filesystem::path& path, const std::vector<PackedMesh>& meshes,
                      std::string& error);
    // Null when there is no pack; null with `error` (naming the file and the field) when it is
    // damaged, so that the caller falls back to the OBJ files.
    static std::optional<std::vector<PackedMesh>> Read(const std::filesystem::path& path,
                                                       std::string& error);
};

}  // namespace engine
