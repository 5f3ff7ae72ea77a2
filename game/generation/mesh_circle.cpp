/*
 * Builds a flat ring of two vertex circles joined by triangles and hands it to a mesh filter.
 * BuildMesh only returns a mesh and changes nothing here; CreateMesh calls it and replaces the
 * filter's mesh, even with the empty one that too few sides give.
 */
#include "game/generation/mesh_circle.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"

namespace twin {

std::shared_ptr<engine::Mesh> MeshCircle::BuildMesh() const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "circle";
    const int s = sides;
    if (s < 3) {
        engine::Log::Warning("MeshCircle: sides " + std::to_string(s) +
                             " makes no ring (3 at least); the mesh stays empty");
        return mesh;
    }
    // The gap draws both circles inward: radius 2, w 0.2 and gap 1 give 0.8 and 1.
    const float inner = radius - w - gap;
    const float outer = radius - gap;
    mesh->vertices.resize(2 * static_cast<size_t>(s));
    for (int i = 0; i < s; ++i) {
        // Vertex 0 lies on +Z and the negative angle leads on toward -X. With inner below outer
        // and both positive, the triangles below then run counter-clockwise seen from above.
        const float a = -2.0f * 3.14159265358979f * static_cast<float>(i) / static_cast<float>(s);
        mesh->vertices[i] = glm::vec3(std::sin(a) * inner, 0.0f, std::cos(a) * inner);
        mesh->vertices[s + i] = glm::vec3(std::sin(a) * outer, 0.0f, std::cos(a) * outer);
    }
    auto tri = [&](int a, int b, int c) {
        mesh->triangles.insert(
            mesh->triangles.end(),
            {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
    };
    for (int i = 0; i <= s - 2; ++i) {
        tri(i, i + 1, s + i);
        // Adding s before the remainder keeps the index from going negative at i = 0: with four
        // sides it gives 4 + 3 = 7, the last outer vertex.
        tri(s + ((i - 1 + s) % s), i, s + i);
    }
    // These two close the ring. Four sides get six triangles from the loop, and (7, 3, 0) and (3,
    // 7, 6) here make the eight needed.
    tri(2 * s - 1, s - 1, 0);
    tri(s - 1, 2 * s - 1, 2 * s - 2);
    // Both calls read the finished geometry, so they come last.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

void MeshCircle::CreateMesh() {
    std::shared_ptr<engine::Mesh> mesh = BuildMesh();
    if (auto* filter = gameObject().GetComponentInChildren<engine::MeshFilter>(true)) {
        filter->sharedMesh = std::move(mesh);
    } else {
        engine::Log::Warning("MeshCircle: no mesh filter under '" + gameObject().name() +
                             "' to take the ring");
    }
}

}  // namespace twin
