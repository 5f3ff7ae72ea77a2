// `GradientMesh`: the sky backdrop, a quad of six vertices in the plane x = 0 whose vertex
// colours make two bands: bottom to middle over the lower third, middle to top above it. The
// mesh is the component's own (on the mesh filter of its object).
#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "game/atmosphere/color_palette.h"

namespace engine {
class Mesh;
}

namespace twin {

class GradientMesh : public engine::ComponentOf<GradientMesh> {
public:
    ColorPalette currentPallete;  // for previews only (`Test`)

    // Builds the six-vertex mesh into the mesh filter on the object (adding one when missing).
    void GenerateMesh();
    // Top, middle and bottom colours; alpha is always 0.5, the colours' own alpha is ignored.
    void ChangeColors(const engine::Color& ct, const engine::Color& cm, const engine::Color& cb);
    void Test();

    // The mesh the colours go into; null before `GenerateMesh`.
    const std::shared_ptr<engine::Mesh>& mesh() const { return m_mesh; }

private:
    std::shared_ptr<engine::Mesh> m_mesh;
};

}  // namespace twin
