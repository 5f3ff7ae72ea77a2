/*
 * Builds a curved ribbon of three vertex rows and waves it with Perlin noise. `CreateMesh` makes
 * the triangles, the colours and the first shape; each `Update` then recomputes only the positions
 * from the world time. Both get them from `Positions`, so the vertex order stays the same.
 */
#include "game/atmosphere/aurora.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/mesh.h"
#include "engine/core/noise.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"

namespace twin {

// Fills the rows one after another: low, middle, top. With 24 segments they take indices 0 to 24,
// 25 to 49 and 50 to 74. At least one segment keeps the divisions by `s` defined.
void Aurora::Positions(float t, std::vector<glm::vec3>& out) const {
    const int S = std::max(1, segments);
    const float s = static_cast<float>(S);
    out.resize(static_cast<size_t>(3 * (S + 1)));
    for (int i = 0; i <= S; ++i) {
        const float fi = static_cast<float>(i);
        const float nh = engine::Noise::Perlin(noiseH_scale * fi, t * noiseH_speed);
        const float nv = engine::Noise::Perlin(noiseV_scale * fi, t * noiseV_speed);
        const float a = whirl / s * fi;
        // Grows from near 0 to about 1 along the ribbon, so it widens and rises from its start.
        const float k = nh * noiseH_strength + fi / s;
        const float x = std::sin(a) * size.x * k;
        const float m = size.y * k;
        const float z = std::cos(a) * size.z * k;
        const float low = nv * noiseV_strength;
        const float top = low + m + top_noise_offset +
                          engine::Noise::Perlin(top_noise_scale * fi, 0.0f) * top_noise_strenght;
        out[static_cast<size_t>(i)] = {x, low, z};
        out[static_cast<size_t>(i + S + 1)] = {x, low + m * ratio, z};
        out[static_cast<size_t>(i + 2 * S + 2)] = {x, top, z};
    }
}

void Aurora::CreateMesh() {
    const int S = std::max(1, segments);
    Positions(0.0f, vertices);
    colors.assign(vertices.size(), engine::Color32(0, 0, 0, 0));
    for (int i = 0; i <= S; ++i) {
        const float at =
            std::fmod(static_cast<float>(i) / static_cast<float>(S) * gradient_scale, 1.0f);
        const engine::Color c =
            engine::Color::Lerp(gradient.Evaluate(at), engine::Color::kBlack, 1.0f - visibility);
        // Only the middle row gets colour; the outer rows stay zero, so the glow fades towards
        // both edges.
        colors[static_cast<size_t>(i + S + 1)] = engine::Color32::FromColor(c);
    }
    triangles.clear();
    for (int i = 0; i < S; ++i) {
        // Four triangles per segment: two below the middle row, two above.
        triangles.insert(triangles.end(),
                         {i + 1, i, i + S + 1, i + S + 2, i + 1, i + S + 1, i + S + 1,
                          i + 2 * S + 2, i + 2 * S + 3, i + S + 1, i + 2 * S + 3, i + S + 2});
    }
    if (!mesh) mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Aurora";
    mesh->dynamic = true;
    mesh->vertices = vertices;
    mesh->colors.clear();
    for (const engine::Color32& c : colors)
        mesh->colors.push_back(c.ToColor());
    mesh->triangles.assign(triangles.begin(), triangles.end());
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    engine::MeshFilter* filter = my_meshFilter.Get();
    if (!filter) filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<engine::MeshFilter>();
    my_meshFilter = filter;
    filter->sharedMesh = mesh;
}

void Aurora::UpdateMesh(float t) {
    if (!mesh) return;
    Positions(t, my_vertices);
    // A changed `segments` gives another vertex count that the old triangles do not fit, so the
    // last shape stays.
    if (my_vertices.size() != mesh->vertices.size()) return;
    // Normals are left as they were; the builder's aurora material is unlit.
    mesh->vertices = my_vertices;
    mesh->RecalculateBounds();
    mesh->MarkChanged();
}

void Aurora::Awake() {
    if (!mesh) CreateMesh();
}

void Aurora::Update() {
    UpdateMesh(static_cast<float>(world().time().time));
}

}  // namespace twin
