// Reads Wavefront OBJ files (with the common "v x y z r g b" vertex-colour extension) into CPU
// meshes. Faces keep their own corners, so flat-shaded low-poly art stays flat. The caller owns
// the returned mesh; nothing is cached here (the game's mesh index shares and counts them).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/mesh.h"

namespace engine {

// The mesh is named after the file's stem. Polygons are triangulated; every face corner
// becomes its own vertex; missing normals are the face normal; colours are kept only when
// every vertex has one (otherwise the mesh is white). On failure returns null and `error`
// names the file and the reason.
std::shared_ptr<Mesh> LoadObjMesh(const std::filesystem::path& path, std::string& error);

}  // namespace engine
