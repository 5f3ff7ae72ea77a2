/*
 * Builds a fan-shaped mesh once and afterwards animates it through its transform and vertex
 * colours. Vertex 0 is the centre and the rim follows, an order that both the triangles and
 * Recolor rely on. GenerateMesh ends with MyUpdate, so a new ring is coloured and placed before
 * its first frame.
 */
#include "game/atmosphere/cloud_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/mesh.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"

namespace twin {

void CloudController::GenerateMesh() {
    gameObject().SetLayer(kLayer);
    const int n = std::max(sides, 3);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "cloud ring";
    mesh->vertices.reserve(static_cast<size_t>(n) + 1);
    mesh->vertices.emplace_back(0.0f, -15.0f, 0.0f);
    // Starting at 1 leaves index 0 to the centre; the last point lands on 360 degrees, so none is
    // doubled at 0.
    for (int i = 1; i <= n; ++i) {
        const float a = glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(n));
        mesh->vertices.emplace_back(std::sin(a) * radius, engine::Random::Range(0.0f, randomY),
                                    std::cos(a) * radius);
    }
    for (uint32_t i = 2; i <= static_cast<uint32_t>(n); ++i) {
        mesh->triangles.insert(mesh->triangles.end(), {0, i - 1, i});
    }
    // Closes the fan: with 10 sides the loop ends at 0, 9, 10 and this adds 0, 10, 1.
    mesh->triangles.insert(mesh->triangles.end(), {0, static_cast<uint32_t>(n), 1});
    mesh->colors.assign(mesh->vertices.size(), engine::Color::kWhite);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    m_mesh = mesh;
    // Marks the new mesh as not yet coloured, so MyUpdate below replaces the plain white.
    m_coloredFactor = -1;
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<engine::MeshFilter>();
    filter->sharedMesh = mesh;
    MyUpdate();
}

void CloudController::Recolor() {
    // The colours change only when the camera tilts: the mesh is left alone in between.
    if (!m_mesh || camFactor == m_coloredFactor) return;
    m_coloredFactor = camFactor;
    engine::Color rim = color1 * camFactor;
    // Alpha is set outright, so the one in `color1` has no effect.
    rim.a = opacity1 * camFactor;
    engine::Color centre = color2;
    centre.a = opacity2;
    m_mesh->colors[0] = centre;
    std::fill(m_mesh->colors.begin() + 1, m_mesh->colors.end(), rim);
    m_mesh->MarkChanged();
}

void CloudController::MyUpdate() {
    engine::Transform& t = transform();
    const glm::vec3 at = t.position();
    // `speed` shifts the phase, so rings of different speeds do not bob in step.
    const float bob = 0.5f * std::sin(static_cast<float>(world().time().time) + speed * 43.0f);
    t.SetLocalPosition({at.x, bob, at.z});
    Recolor();
    // One step per call, with no delta time: `rotSpeed` is already degrees per frame, so -2 at
    // speed 7 turns the ring by -1.4.
    const float yaw = t.eulerAngles().y + rotSpeed * speed / 10.0f;
    t.SetRotation(engine::EulerToQuat({0.0f, yaw, 0.0f}));
}

}  // namespace twin
