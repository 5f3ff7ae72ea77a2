/*
 * Builds three low-poly rock meshes from fixed seeds, wraps them into nine templates, and fits an
 * island object with its movement and its satellite manager. The vertex colours are weights, not
 * final colours: IslandSatellite::Colorize later turns them into the island's palette on a private
 * mesh copy, so the templates can share the three meshes and one material. Add is the entry point;
 * it calls BuildRockTemplates itself, so each call makes a fresh set.
 */
#include "game/generation/island_motion_builder.h"

#include <array>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/biome.h"
#include "game/generation/island_movement.h"
#include "game/generation/island_satellite.h"
#include "game/generation/island_satellite_manager.h"

namespace twin {
namespace {

// Palette weights (see IslandSatellite::GetColor): blue the top cap, red the rock's upper band,
// green its underside.
const engine::Color kTop{0.0f, 0.0f, 1.0f};
const engine::Color kUpper{1.0f, 0.0f, 0.0f};
// Traced through GetColor: the sum is 1, the red share 0.45 and the blue share 0, so this band
// lies 45% of the way from base_bottom to base_middle.
const engine::Color kLower{0.45f, 0.55f, 0.0f};
const engine::Color kUnder{0.0f, 1.0f, 0.0f};

struct RockShape {
    int sides;
    float radius;  // of the widest ring
    float top;     // height of the cap above the widest ring
    float depth;   // depth of the point below it
    unsigned seed;
};

// A small fixed sequence, so the same shapes come out of every build.
float Jitter(unsigned& state) {
    // Unsigned arithmetic wraps, so overflow here is well defined. Sixteen middle bits give the
    // result, from 0 to 1 with both ends possible.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>((state >> 8) & 0xffffu) / 65535.0f;
}

std::shared_ptr<engine::Mesh> BuildRock(const RockShape& s, const std::string& name) {
    unsigned state = s.seed;
    const int n = s.sides;
    std::vector<glm::vec3> cap(n), mid(n), low(n);
    const float turn = 6.2831853f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // Each side draws seven values in a set order, so adding, dropping or moving a draw
        // changes the rock from there on. The angle shifts by at most 0.3 of a step, which keeps
        // the corners in order round the ring.
        const float a = turn * (static_cast<float>(i) + 0.3f * Jitter(state));
        const glm::vec2 dir(std::cos(a), std::sin(a));
        // With radius 0.9 the middle ring's corners lie 0.765 to 1.035 from the axis. The cap and
        // lower rings are at most 0.8 and 0.65 of that, so the rock narrows both ways.
        const float rMid = s.radius * (0.85f + 0.3f * Jitter(state));
        const float rCap = rMid * (0.6f + 0.2f * Jitter(state));
        const float rLow = rMid * (0.45f + 0.2f * Jitter(state));
        cap[i] = glm::vec3(dir.x * rCap, s.top * (0.8f + 0.3f * Jitter(state)), dir.y * rCap);
        mid[i] = glm::vec3(dir.x * rMid, s.top * 0.15f * (Jitter(state) - 0.5f), dir.y * rMid);
        low[i] = glm::vec3(dir.x * rLow, -s.depth * (0.4f + 0.2f * Jitter(state)), dir.y * rLow);
    }
    const glm::vec3 peak(0.0f, s.top * 1.2f, 0.0f);  // above every cap vertex
    const glm::vec3 point(0.1f * s.radius, -s.depth, -0.05f * s.radius);

    engine::MeshBuilder b;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        b.AddTriangle(peak, cap[i], cap[j], glm::vec3(0, 1, 0), kTop);
        // Horizontal direction out through the middle of this side. With six or more sides two
        // neighbouring corners never lie opposite each other, so the sum is not zero and can be
        // normalized.
        const glm::vec3 side =
            glm::normalize(glm::vec3(mid[i].x + mid[j].x, 0.0f, mid[i].z + mid[j].z));
        b.AddQuad(cap[i], cap[j], mid[j], mid[i], side + glm::vec3(0, 0.4f, 0), kUpper);
        b.AddQuad(mid[i], mid[j], low[j], low[i], side - glm::vec3(0, 0.3f, 0), kLower);
        b.AddTriangle(low[i], low[j], point, side - glm::vec3(0, 0.8f, 0), kUnder);
    }
    return b.Build(name);
}

}  // namespace

std::vector<std::shared_ptr<const engine::GameObject>> IslandMotionBuilder::BuildRockTemplates() {
    const std::array<RockShape, 3> shapes{{
        {7, 0.9f, 0.45f, 1.3f, 11u},   // a chunk with a long point
        {6, 0.55f, 0.35f, 0.8f, 23u},  // a pebble
        {8, 1.25f, 0.4f, 1.1f, 37u},   // a flat slab
    }};
    std::array<std::shared_ptr<engine::Mesh>, 3> meshes;
    for (size_t i = 0; i < shapes.size(); ++i) {
        meshes[i] = BuildRock(shapes[i], "satellite_rock_" + std::to_string(i));
    }
    std::shared_ptr<engine::Material> material =
        engine::Material::Create(engine::MaterialShader::Lit);
    material->name = "satellite_vertex";

    std::vector<std::shared_ptr<const engine::GameObject>> templates;
    for (Biome biome : {Biome::snow, Biome::desert, Biome::forest}) {
        for (size_t i = 0; i < meshes.size(); ++i) {
            std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate(
                std::string("satellite_") + BiomeName(biome) + "_" + std::to_string(i));
            t->AddComponent<engine::MeshFilter>()->sharedMesh = meshes[i];
            t->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
            // The manager picks templates by this field, so a template without it would not be
            // found for its biome.
            t->AddComponent<IslandSatellite>()->biome = biome;
            templates.emplace_back(std::move(t));
        }
    }
    return templates;
}

IslandMotionParts IslandMotionBuilder::Add(engine::GameObject& island,
                                           engine::GameObject* island_base,
                                           engine::GameObject* pivot_y) {
    IslandMotionParts parts;
    parts.movement = island.AddComponent<IslandMovement>();
    // Rises fast, overshoots its mark a little and settles; leaves with a slow start.
    parts.movement->curve = engine::AnimationCurve(std::vector<engine::Keyframe>{
        {0.0f, 0.0f, 0.0f, 0.0f}, {0.7f, 1.04f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // The curve reaches 1.04 after 1.4 of these 2 seconds: the entry from -55 to 0 peaks at 2.2
    // and the exit to 55 peaks at 57.2 before settling.
    parts.movement->duration = 2.0f;
    // Far enough that even the tallest views (narrow screens zoomed out) start with it unseen.
    parts.movement->top_Y = 55.0f;
    parts.movement->center_Y = 0.0f;
    parts.movement->bottom_Y = -55.0f;
    parts.movement->entering_sound = "island_enter";
    parts.movement->leaving_sound = "island_leave";

    parts.satellites = island.AddComponent<IslandSatelliteManager>();
    parts.satellites->islaRocas = BuildRockTemplates();
    // Either object may be null: the rocks then read a base height of 0 or a yaw of 0.
    parts.satellites->island_base = island_base;
    parts.satellites->pivot_y = pivot_y;
    // The rocks become children of the island, yet their LateUpdate sets their world height
    // itself, which lets them lag behind its moves.
    parts.satellites->container = &island;
    return parts;
}

}  // namespace twin
