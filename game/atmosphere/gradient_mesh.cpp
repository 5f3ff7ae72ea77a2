/*
 * Builds a two-band quad and recolours its vertices in place, so a palette change keeps the same
 * mesh object on the filter. Vertex order ties the two steps together: 0 and 1 are the bottom
 * edge, 2 and 3 the middle, 4 and 5 the top. Colours may be set at once, since the mesh is built
 * on demand.
 */
#include "game/atmosphere/gradient_mesh.h"

#include "engine/core/game_object.h"
#include "engine/core/mesh.h"
#include "engine/render/mesh_filter.h"

namespace twin {

void GradientMesh::GenerateMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "SkyGradient";
    mesh->vertices = {{0.0f, -0.5f, -0.5f},  {0.0f, -0.5f, 0.5f}, {0.0f, -0.17f, 0.5f},
                      {0.0f, -0.17f, -0.5f}, {0.0f, 0.5f, -0.5f}, {0.0f, 0.5f, 0.5f}};
    // Both bands use vertices 2 and 3, so the middle colour runs across the join without a seam.
    mesh->triangles = {0, 1, 2, 2, 3, 0, 4, 3, 2, 4, 2, 5};
    mesh->colors.assign(6, engine::Color(1.0f, 1.0f, 1.0f, 0.5f));
    mesh->normals.assign(6, glm::vec3(-1.0f, 0.0f, 0.0f));
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    m_mesh = mesh;
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<engine::MeshFilter>();
    filter->sharedMesh = mesh;
}

void GradientMesh::ChangeColors(const engine::Color& ct, const engine::Color& cm,
                                const engine::Color& cb) {
    if (!m_mesh) GenerateMesh();
    // Keeps red, green and blue and fixes alpha at 0.5, the same alpha the mesh is built with.
    auto opaque = [](const engine::Color& c) { return engine::Color(c.r, c.g, c.b, 0.5f); };
    std::vector<engine::Color>& colors = m_mesh->colors;
    colors.resize(6);
    colors[4] = colors[5] = opaque(ct);
    colors[2] = colors[3] = opaque(cm);
    colors[0] = colors[1] = opaque(cb);
    m_mesh->MarkChanged();
}

void GradientMesh::Test() {
    ChangeColors(currentPallete.gradientTop, currentPallete.gradientMiddle,
                 currentPallete.gradientBottom);
}

}  // namespace twin
