// End to end on the game's own assets and baked meshes: whole islands as the game generates them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "game/data/island_layers.h"
#include "game/generation/challenge.h"
#include "game/generation/progression_manager.h"
#include "game/generation/quest_list.h"
#include "game/generation/settings.h"
#include "game/generation/themed_object.h"
#include "tests/game/game_data_fixture.h"
#include "tests/game/generation/island_fixture.h"

using twin::WorldObject;

namespace {

// Holds one world, its physics and the island parts built in it, so a test can generate several
// islands in turn with the same generator. Generate leaves the level's parameters in properties,
// where the checks read the radius, biome and difference count to expect.
class RealIslands : public twin_test::GameDataTest {
protected:
    engine::World world;
    // Installed into world, so world has to stay declared first: members are initialised in
    // declaration order.
    engine::PhysicsWorld* physics = &engine::PhysicsWorld::Install(world);
    twin::IslandParts parts;

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so missing meshes give
        // this one message instead of a run of confusing ones.
        ASSERT_TRUE(engine::Resources::Find("meshes/island/top.obj"))
            << "the baked island meshes are missing (the content target makes them)";
        parts = twin::IslandFactory::Build(world);
        world.Frame(0.02f);
    }

    void Generate(const twin::Challenge& c, int level) {
        twin::IslandProperties ip = twin::ProgressionManager::GenerateLevel(c, level);
        engine::RoutineHandle h =
            parts.generator->StartRoutine(parts.generator->GenerateIsland(ip));
        // The routine advances with the world's frames. The limit of 2000 frames of 0.02 s, 40 s
        // of game time, turns a routine that never ends into a failure instead of a hang.
        for (int i = 0; i < 2000 && h.Running(); ++i)
            world.Frame(0.02f);
        ASSERT_FALSE(h.Running());
        properties = ip;
    }

    twin::IslandProperties properties;
};

TEST_F(RealIslands, EveryIslandStandsOnItsGroundWithFindableDifferences) {
    std::shared_ptr<twin::Challenge> freeplay = twin::Settings::Instance()->freeplayChallenge();
    for (int level : {0, 1, 2, 7, 19, 60, 140}) {
        // Opened before Generate to catch what generation logs, and made anew per level so that
        // one level's messages don't count against the next.
        engine::LogCapture log;
        Generate(*freeplay, level);
        const twin::Island& island = *parts.island;
        SCOPED_TRACE("free-play level " + std::to_string(level));
        EXPECT_FALSE(log.Contains("oh no :(")) << "a surface object found no ground";
        EXPECT_FALSE(log.Contains("MeshLoaderObject")) << "a catalog mesh is missing";
        EXPECT_GE(island.objects.size(), 10u);
        EXPECT_EQ(island.palette->bioma, properties.biome);

        for (const auto& wo : island.objects) {
            ASSERT_TRUE(wo);
            if (wo->border || wo->underground) continue;
            // Standing on the ground: the ground lies just above its origin.
            glm::vec3 p = wo->transform().position();
            // The ray starts 5 above the origin so that it meets the ground from above, and the
            // mask keeps other layers, such as the object's own parts, from stopping it. With
            // ground at y = 1 and an offset of -0.1, the object must stand at 0.9.
            auto hit = physics->Raycast(p + glm::vec3(0, 5, 0), {0, -1, 0},
                                        engine::PhysicsWorld::kInfinity,
                                        twin::IslandLayers::Mask(twin::IslandLayers::kGround));
            ASSERT_TRUE(hit) << wo->gameObject().name();
            EXPECT_NEAR(hit->point.y + parts.generator->objects_surface_offset, p.y, 1e-3f)
                << wo->gameObject().name();
        }

        ASSERT_FALSE(island.differences.empty());
        // The suggested count is a ceiling, not a target: an island may end up with fewer
        // differences, but not with none.
        EXPECT_LE(island.differences.size(), static_cast<size_t>(properties.suggested_dif_count));
        for (const auto& d : island.differences) {
            ASSERT_TRUE(d);
            const engine::GameObject& o = d->gameObject();
            SCOPED_TRACE(o.name());
            EXPECT_TRUE(o.activeInHierarchy());
            auto* collider = o.GetComponent<engine::Collider>();
            ASSERT_TRUE(collider);
            EXPECT_TRUE(collider->enabled());
            // Shown in one view only, with a mesh a player can see.
            engine::Transform* sub = o.transform().Find("subObj");
            ASSERT_TRUE(sub);
            EXPECT_TRUE(sub->gameObject().layer() == twin::IslandLayers::kDiffViewA ||
                        sub->gameObject().layer() == twin::IslandLayers::kDiffViewB);
            const auto& mesh = sub->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh;
            ASSERT_TRUE(mesh);
            EXPECT_FALSE(mesh->vertices.empty());
        }
        // Nothing else takes a tap.
        int tappable = 0;
        // Each enabled collider adds 1 and each disabled one 0. The differences were just seen to
        // have an enabled collider, so an equal total leaves none over for other objects.
        for (auto* c : parts.objects_cont->GetComponentsInChildren<engine::Collider>())
            tappable += c->enabled();
        EXPECT_EQ(tappable, static_cast<int>(island.differences.size()));

        const engine::Bounds& b = island.bounds;
        // Extents are half sizes, so they compare directly with the radius: a radius of 10 needs
        // at least 9 both ways.
        EXPECT_GE(b.extents.x, properties.radius * 0.9f);
        EXPECT_GE(b.extents.z, properties.radius * 0.9f);
        EXPECT_LT(b.extents.y, 20.0f);  // nothing left up at the placement height
    }
}

TEST_F(RealIslands, AQuestsLastLevelShowsItsPrizeAsTheFirstDifference) {
    std::shared_ptr<twin::Challenge> quest = twin::QuestList::Instance()->challenges.front();
    ASSERT_TRUE(quest->to_prefab);
    // Levels count from zero, so a quest of 5 islands ends with level 4.
    Generate(*quest, quest->islands_count - 1);
    const twin::Island& island = *parts.island;
    ASSERT_FALSE(island.objects.empty());
    EXPECT_EQ(island.objects[0]->gameObject().name(), quest->to_prefab->gameObject().name());
    ASSERT_FALSE(island.differences.empty());
    const engine::GameObject& first = island.differences[0]->gameObject();
    // The difference may be the prize itself or a direct child of it; anything nested deeper would
    // fail.
    EXPECT_TRUE(&first == &island.objects[0]->gameObject() ||
                first.parent() == &island.objects[0]->gameObject());
}

}  // namespace
