// `MeshCircle`: builds a flat ring mesh (the circle under a collectible in the unlock gallery)
// and gives it to the mesh filter in its hierarchy, which then owns it.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/mesh.h"

namespace twin {

class MeshCircle : public engine::ComponentOf<MeshCircle> {
public:
    int sides = 10;
    float w = 0.2f;  // ring width
    float gap = 1;
    float radius = 0.5f;

    // The ring in the XZ plane: inner vertices 0..sides-1 at radius - w - gap, outer ones
    // sides..2*sides-1 at radius - gap. Fewer than 3 sides give an empty mesh.
    std::shared_ptr<engine::Mesh> BuildMesh() const;
    // Builds the ring and hands it to the first mesh filter in the hierarchy.
    void CreateMesh();
};

}  // namespace twin
