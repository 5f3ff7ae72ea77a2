// `MeshAssets`: the baked meshes by resource folder and name ("meshes/snow/", "pine"). A
// folder's meshes.pack (see mesh_pack.h) stands in for an OBJ file while its entry still
// matches the file, and for an OBJ that is not there at all (the web build ships the packs
// without the OBJ files they hold); an OBJ that no longer matches its entry is read itself.
// The roots are searched in order, the first that has the mesh either way wins. A pack's index
// is read once per set of resource roots; its meshes are shared while anyone holds them, and
// callers must not edit them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/core/mesh.h"

namespace engine {

struct MeshAsset {
    std::shared_ptr<Mesh> mesh;
    std::vector<glm::vec3> hull;  // from the pack, as ComputeConvexHull gives it; else empty
};

class MeshAssets {
public:
    // The names of a folder's meshes under every root, sorted: its OBJ files and the entries
    // of its packs. A damaged pack is reported (naming the file and the field) and left out.
    static std::vector<std::string> Names(std::string_view folder);
    // Whether the folder has that mesh, as an OBJ file or a pack entry (nothing is parsed).
    static bool Has(std::string_view folder, std::string_view name);
    // The mesh's bounds, from the pack's index where it can: nothing when there is no such mesh.
    static std::optional<Bounds> BoundsOf(std::string_view folder, std::string_view name);
    // Nothing, with `error` naming the file, when the mesh is in neither or its OBJ is bad. The
    // hull comes with the mesh's first decoding only (while the same mesh is still held, it is
    // empty): keep it with the mesh.
    static std::optional<MeshAsset> Load(std::string_view folder, std::string_view name,
                                         std::string& error);
};

}  // namespace engine
