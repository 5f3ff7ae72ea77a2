// Fixtures of the island tests: a headless world with physics, an island built by the factory
// from meshes made in code (a flat ground at height 0), one palette per biome, and templates
// made the way the catalog makes them, so no test depends on the baked art.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mesh.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/pref_store.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/generation/collision_checker.h"
#include "game/generation/island.h"
#include "game/generation/island_base.h"
#include "game/generation/island_color_palette.h"
#include "game/generation/island_factory.h"
#include "game/generation/island_generator.h"
#include "game/generation/random_manager.h"
#include "game/generation/subtractive_random.h"
#include "game/generation/world_object.h"
#include "game/generation/world_object_manager.h"

namespace gen_test {

// An axis-aligned box standing on y = 0 (its base centred on the origin), one colour per vertex.
inline std::shared_ptr<engine::Mesh> StandingBox(glm::vec3 size, engine::Color color = {1, 0, 0},
                                                 std::string name = "box") {
    auto m = std::make_shared<engine::Mesh>();
    m->name = std::move(name);
    const glm::vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        m->vertices.push_back(
            {(i & 1) ? h.x : -h.x, (i & 2) ? size.y : 0.0f, (i & 4) ? h.z : -h.z});
    }
    const uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (auto& f : faces)
        m->triangles.insert(m->triangles.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    m->colors.assign(m->vertices.size(), color);
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// A square of cells in the XZ plane at height 0, [-half, half] each way.
inline std::shared_ptr<engine::Mesh> FlatGround(float half, int cells = 8) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "top";
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            m->vertices.push_back(
                {-half + 2 * half * i / cells, 0.0f, -half + 2 * half * j / cells});
        }
    }
    auto at = [cells](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            m->triangles.insert(m->triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1),
                                                     at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    }
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

inline std::shared_ptr<twin::IslandColorPalette> Palette(const std::string& name,
                                                         twin::Biome biome) {
    auto p = std::make_shared<twin::IslandColorPalette>();
    p->name = name;
    p->bioma = biome;
    p->tapa_top = {0.9f, 0.9f, 0.2f};
    p->tapa_bottom = {0.1f, 0.5f, 0.1f};
    p->base_top = {0, 1, 0};
    p->base_middle = {1, 0, 0};
    p->base_bottom = {0, 0, 1};
    return p;
}

// A template as the catalog builds one: WorldObject on the root, a mesh, a convex trigger
// collider and a CollisionChecker (so it overlaps other copies and never the ground).
inline std::unique_ptr<engine::GameObject> MakeProp(const std::string& name,
                                                    glm::vec3 size = glm::vec3(0.5f)) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate(name);
    auto* wo = t->AddComponent<twin::WorldObject>();
    wo->biome = twin::Biome::snow | twin::Biome::desert | twin::Biome::forest;
    wo->pack = twin::Pack::general;
    auto mesh = StandingBox(size, {1, 0, 0}, name);
    t->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    t->AddComponent<engine::MeshRenderer>();
    auto* collider = t->AddComponent<engine::MeshCollider>();
    collider->convex = true;
    collider->isTrigger = true;
    collider->sharedMesh = mesh;
    t->AddComponent<twin::CollisionChecker>();
    wo->radius = std::sqrt(size.x * size.x + size.z * size.z) * 0.5f;
    return t;
}

// A part of a template; with a collider it can be a variant part (when named "diff").
inline engine::GameObject* AddPart(engine::GameObject& t, const std::string& name, glm::vec3 size,
                                   glm::vec3 offset, bool collider) {
    engine::GameObject* part = t.CreateChild(name);
    part->transform().SetLocalPosition(offset);
    auto mesh = StandingBox(size, {0, 1, 0}, name);
    part->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    part->AddComponent<engine::MeshRenderer>();
    if (collider) {
        auto* c = part->AddComponent<engine::MeshCollider>();
        c->convex = true;
        c->isTrigger = true;
        c->sharedMesh = mesh;
        part->AddComponent<twin::CollisionChecker>();
    }
    return part;
}

// A world with physics, an island from the factory and an empty catalog to fill.
class IslandTest : public ::testing::Test {
protected:
    engine::World world;
    engine::PhysicsWorld* physics = nullptr;
    twin::IslandParts parts;
    std::shared_ptr<twin::WorldObjectManager> catalog =
        std::make_shared<twin::WorldObjectManager>();
    twin::IslandColorPalette::List palettes{Palette("snow_a", twin::Biome::snow),
                                            Palette("desert_a", twin::Biome::desert),
                                            Palette("forest_a", twin::Biome::forest)};

    void SetUp() override {
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
        engine::Input::Current().Reset();
        physics = &engine::PhysicsWorld::Install(world);
        twin::IslandFactory::Meshes meshes;
        meshes.top = FlatGround(7.0f);
        meshes.middle = StandingBox({12, 1, 12}, {1, 0, 0}, "middle");
        meshes.bottom_snow = StandingBox({10, 2, 10}, {0, 1, 0}, "bottom_snow");
        meshes.bottom_desert = StandingBox({10, 2, 10}, {1, 0, 1}, "bottom_desert");
        meshes.bottom_forest = StandingBox({10, 2, 10}, {0, 0, 1}, "bottom_forest");
        parts = twin::IslandFactory::Build(world, nullptr, meshes, palettes);
        twin::WorldObjectManager::SetInstance(catalog);
        world.Frame(0.02f);  // the start hooks
    }
    void TearDown() override {
        twin::WorldObjectManager::SetInstance(nullptr);
        engine::Input::Current().Reset();
    }

    twin::IslandGenerator& gen() { return *parts.generator; }
    twin::Island& island() { return *parts.island; }

    // Adds a template to the catalog (to its collectibles when `collectible`) and returns its
    // WorldObject.
    twin::WorldObject* Add(std::unique_ptr<engine::GameObject> t, bool collectible = false) {
        return catalog->Add(std::move(t), collectible);
    }

    // The island state placement reads, without a whole generation.
    void PrepareIsland(float radius) {
        island().radius = radius;
        island().palette = palettes[0];
        parts.base->SetScale(radius);
        parts.base->ToggleCollision(false);
    }

    // Runs a routine on the generator to its end, one physics step per frame; the frames used.
    int Run(engine::Routine routine, int maxFrames = 5000) {
        engine::RoutineHandle h = gen().StartRoutine(std::move(routine));
        int frames = 0;
        while (h.Running() && frames < maxFrames) {
            world.Frame(world.time().fixedDeltaTime);
            ++frames;
        }
        EXPECT_FALSE(h.Running()) << "the routine did not end";
        return frames;
    }

    static long long Draws() { return twin::RandomManager::DrawCount(); }

    // The i-th unit sample (from 1) of a fresh generator with that seed.
    static float Sample(int seed, int i) {
        twin::SubtractiveRandom r(seed);
        double s = 0;
        for (int k = 0; k < i; ++k)
            s = r.Sample();
        return static_cast<float>(s);
    }

    std::vector<twin::WorldObject*> Placed() {
        std::vector<twin::WorldObject*> out;
        for (auto& r : island().objects)
            out.push_back(r.Get());
        return out;
    }
};

}  // namespace gen_test
