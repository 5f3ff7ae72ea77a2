// Writes a `Model` as a Wavefront OBJ with vertex colours ("v x y z r g b"): corners that
// share a position and a colour are written once; the game's loader unshares them per face
// and gives each face its own normal, so the file carries neither normals nor UVs.
#pragma once

#include <filesystem>
#include <string>

#include "tools/bake_meshes/model.h"

namespace meshkit {

class ObjWriter {
public:
    // The whole file; the same model always gives the same text.
    static std::string Text(const std::string& name, const Model& model);
    // Written beside the target and renamed, so a stopped bake never leaves half a file.
    static bool Save(const std::filesystem::path& file, const std::string& text,
                     std::string& error);
};

}  // namespace meshkit
