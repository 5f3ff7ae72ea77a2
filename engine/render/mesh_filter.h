// `MeshFilter`: which mesh its object shows. The mesh is shared (a catalog mesh) or private
// (an island base edited at run time); the mesh renderer on the same object draws it.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/mesh.h"

namespace engine {

class MeshFilter : public ComponentOf<MeshFilter> {
public:
    std::shared_ptr<Mesh> sharedMesh;
    const std::shared_ptr<Mesh>& mesh() const { return sharedMesh; }
};

}  // namespace engine
