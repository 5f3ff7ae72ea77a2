/*
 * Builds a flat strip in Start, `h` long in x and `w` wide in z, and ripples one long edge in
 * Update. The waving row is stored first and the still row after it, so point i faces point i +
 * segments + 1. Update depends on that layout and writes only the mesh's copy, while `vertices`
 * keeps the rest shape.
 */
#include "game/atmosphere/cloud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mesh.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"

namespace twin {

void Cloud::Start() {
    const int s = std::max(segments, 1);
    const uint32_t S = static_cast<uint32_t>(s);
    vertices.assign(2 * (S + 1), glm::vec3(0.0f));
    colors.assign(vertices.size(), colorA);
    for (uint32_t i = 0; i <= S; ++i) {
        const float x = h / static_cast<float>(s) * static_cast<float>(i);
        vertices[i] = {x, 0.0f, 0.0f};
        vertices[i + S + 1] = {x, 0.0f, w};
        colors[i + S + 1] = colorB;
    }
    triangles.clear();
    for (uint32_t i = 0; i < S; ++i) {
        // Two triangles per segment: with S = 4, segment 0 gives 1, 0, 5 and 6, 1, 5.
        triangles.insert(triangles.end(), {i + 1, i, i + S + 1, i + S + 2, i + 1, i + S + 1});
    }
    mesh = std::make_shared<engine::Mesh>();
    mesh->name = "cloud strip";
    mesh->dynamic = true;
    mesh->vertices = vertices;
    mesh->triangles = triangles;
    mesh->colors.reserve(colors.size());
    for (const engine::Color32& c : colors)
        mesh->colors.push_back(c.ToColor());
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<engine::MeshFilter>();
    filter->sharedMesh = mesh;
    offset = engine::Random::Range(0.0f, 360.0f);
}

void Cloud::Update() {
    if (!mesh) return;
    const float t = static_cast<float>(world().time().time);
    const size_t half = std::min(mesh->vertices.size() / 2, vertices.size() / 2);
    for (size_t j = 0; j < half; ++j) {
        // `freq` divides the index, so a larger value stretches the wave; it must not be zero.
        mesh->vertices[j].z = amp * std::sin(offset + static_cast<float>(j) / freq + t * speed);
    }
    mesh->RecalculateBounds();
    mesh->MarkChanged();
}

}  // namespace twin
