/*
 * Checks how placed world objects start up, how part names are matched and how overlap lists are
 * kept. The start-up cases prepare a template, place a copy 60 units up and run one frame, then
 * work out the expected values from a second generator with the same seed. The number of draws is
 * checked as well as their results, because one draw more or less would shift all later ones in
 * the seeded sequence. The overlap cases feed a checker first through the physics step and then by
 * direct calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "game/data/part_name.h"
#include "game/generation/collision_checker.h"
#include "game/generation/random_manager.h"
#include "game/generation/subtractive_random.h"
#include "game/generation/world_object.h"

using twin::RandomManager;
using twin::SubtractiveRandom;
using twin::WorldObject;

namespace {

constexpr int kSeed = 31337;

class WorldObjects : public ::testing::Test {
protected:
    engine::World world;
    std::unique_ptr<engine::GameObject> prop = engine::GameObject::CreateTemplate("prop");
    WorldObject* wo = prop->AddComponent<WorldObject>();

    WorldObject* Place() {
        // The quaternion takes w first, so this is no rotation.
        engine::GameObject* copy =
            world.Instantiate(*prop, glm::vec3(0, 60, 0), glm::quat(1, 0, 0, 0));
        return copy->GetComponent<WorldObject>();
    }
    // Seeds the generator, places a copy and runs the frame in which its start-up step runs.
    WorldObject* PlaceAndStart() {
        // Seeding comes right before placing, so the copy's draws are the first of the sequence
        // and a replica can repeat them from its start.
        RandomManager::StartRandomSeeded(kSeed);
        WorldObject* copy = Place();
        world.Frame(0.02f);
        return copy;
    }
    // The draws made so far, judged by where the sequence stands now (reading it uses one).
    static int DrawsMade() {
        // Takes the next value, then walks a replica from the seed until it meets the same one;
        // the values passed on the way are the draws made. After two draws the third value comes
        // back and the replica matches with used at 2. The search covers ten values and gives -1
        // beyond that.
        int next = RandomManager::Next();
        SubtractiveRandom replica(kSeed);
        for (int used = 0; used < 10; ++used) {
            if (replica.Next() == next) return used;
        }
        return -1;
    }
};

TEST_F(WorldObjects, ScaleRuleMakesOneDrawOnlyWhenJittered) {
    wo->scaleEnforce = 2;
    wo->scaleRandom = 0.1f;
    WorldObject* copy = PlaceAndStart();
    SubtractiveRandom replica(kSeed);
    // Written as minimum plus range times sample so that the rounding matches and exact equality
    // can be asked for. A sample of 0.75 gives r = 0.05 and a scale of 2.1.
    float r = -0.1f + (0.1f - -0.1f) * static_cast<float>(replica.Sample());
    glm::vec3 scale = copy->transform().localScale();
    EXPECT_EQ(scale, glm::vec3(2.0f) * (1.0f + r));
    EXPECT_GE(scale.x, 1.8f);
    EXPECT_LE(scale.x, 2.2f);
    EXPECT_EQ(DrawsMade(), 1);
}

TEST_F(WorldObjects, NoJitterNoDrawAndNoScaleRulesForDifferenceParts) {
    wo->scaleEnforce = 1.5f;
    WorldObject* copy = PlaceAndStart();
    EXPECT_EQ(copy->transform().localScale(), glm::vec3(1.5f));
    EXPECT_EQ(DrawsMade(), 0);

    wo->scaleRandom = 0.3f;
    // With scaling switched off the copy keeps the template's 0.7: neither the enforced 1.5 nor
    // the jitter of 0.3 is applied, and no draw is spent on them.
    wo->SetScale(false);
    prop->transform().SetLocalScale(glm::vec3(0.7f));
    copy = PlaceAndStart();
    EXPECT_EQ(copy->transform().localScale(), glm::vec3(0.7f));
    EXPECT_EQ(DrawsMade(), 0);
}

TEST_F(WorldObjects, JumperDrawsItsDelayThenItsPeriodAndHopsAlongItsCurve) {
    // The hop's turn comes from this other generator. A fixed seed makes it repeatable and leaves
    // the seeded sequence alone.
    engine::Random::SeedForTests(7);
    wo->jumping = true;
    // The curve climbs from 0 to 1 at its middle and returns to 0 at its end, so a hop finishes at
    // the height it started from.
    wo->jumpCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    WorldObject* copy = PlaceAndStart();
    copy->Ready();  // standing on the ground, as the generator leaves it
    EXPECT_EQ(DrawsMade(), 2);
    SubtractiveRandom replica(kSeed);
    // The replica is read in the order of the rule under test. The delay falls between 2 and 5 s
    // and the period between 3 and 7 s: samples of 0.5 would give 3.5 and 5.
    float delay = 3.0f * static_cast<float>(replica.Sample()) + 2.0f;
    float period = 4.0f * static_cast<float>(replica.Sample()) + 3.0f;
    // With nearly equal values, drawing them in the wrong order would pass unnoticed.
    ASSERT_GT(std::fabs(delay - period), 0.5f) << "pick a seed whose two draws differ";

    auto runUntil = [&](double t) {
        // The clock can overshoot the wanted time by up to one frame of 0.02 s, well within the
        // margins of 0.1 s used below.
        while (world.time().time < t)
            world.Frame(0.02f);
    };
    runUntil(delay - 0.1);
    // A startY of -1 means that no hop has begun.
    EXPECT_EQ(copy->startY, -1.0f);
    runUntil(delay + 0.1);
    EXPECT_EQ(copy->startY, 60.0f);  // the rest height is taken at the first hop
    EXPECT_GT(copy->transform().localPosition().y, 60.0f);
    runUntil(delay + 0.5);
    EXPECT_EQ(copy->transform().localPosition().y, 60.0f);  // the curve ends at 0
    glm::quat afterFirst = copy->transform().rotation();
    runUntil(delay + period - 0.1);
    EXPECT_EQ(copy->transform().rotation(), afterFirst);
    runUntil(delay + period + 0.5);
    EXPECT_NE(copy->transform().rotation(), afterFirst);  // the second hop turned it
    // Hops use presentation randomness only: the sequence moved on by the start-up draws and
    // the one sample the first check read, nothing else.
    EXPECT_EQ(DrawsMade(), 3);
}

// On a slow device the delay can end while the generator still places copies; a hop then
// would turn one before it is set down and change the island.
TEST_F(WorldObjects, AHopWaitsUntilTheCopyIsSetDown) {
    wo->jumping = true;
    wo->jumpCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    WorldObject* copy = PlaceAndStart();
    const glm::quat placed = copy->transform().rotation();
    for (int i = 0; i < 40; ++i)
        world.Frame(0.2f);  // 8 s, past any first delay
    EXPECT_EQ(copy->startY, -1.0f);
    EXPECT_EQ(copy->transform().rotation(), placed);
    EXPECT_EQ(copy->transform().localPosition().y, 60.0f);

    copy->Ready();
    // The first frame lets the held hop begin; the second carries it 0.1 s along its curve, far
    // enough for the height to differ from rest.
    world.Frame(0.02f);
    world.Frame(0.1f);
    EXPECT_EQ(copy->startY, 60.0f);
    EXPECT_GT(copy->transform().localPosition().y, 60.0f) << "the held hop came once set down";
}

TEST_F(WorldObjects, ReadyTakesRestRotationAndSwayPhaseWithoutSeededDraws) {
    WorldObject* copy = PlaceAndStart();
    // Turned before Ready is called, because Ready takes the rotation it finds as the rest
    // rotation.
    copy->transform().SetRotation(engine::EulerToQuat(glm::vec3(0, 40, 0)));
    copy->Ready();
    EXPECT_EQ(copy->initial_rot, copy->transform().rotation());
    EXPECT_GE(copy->wind_cycle_rot, 0.0f);
    EXPECT_LE(copy->wind_cycle_rot, 360.0f);
    EXPECT_EQ(DrawsMade(), 0);
}

// The radius is half the diagonal of the box's footprint in world space, with the height left out.
// Size 2 by 4 gives half sides 1 and 2, so sqrt(1 + 4); doubling the scale gives sqrt(4 + 16). At
// 45 degrees both half sides are 3 / sqrt(2), so the diagonal is sqrt(4.5 + 4.5) = 3.
TEST_F(WorldObjects, FootprintRadiusFromTheRootColliderAsTheCopyStands) {
    auto* box = prop->AddComponent<engine::BoxCollider>();
    box->size = glm::vec3(2, 1, 4);
    struct Case {
        glm::vec3 scale;
        float yaw;
        float radius;
    } cases[] = {
        {glm::vec3(1), 0, std::sqrt(5.0f)},
        {glm::vec3(2), 0, std::sqrt(20.0f)},
        {glm::vec3(1), 90, std::sqrt(5.0f)},
        {glm::vec3(1), 45, 3.0f},  // the world box grows to (1 + 2) / sqrt(2) on both sides
    };
    for (const Case& c : cases) {
        prop->transform().SetLocalScale(c.scale);
        prop->transform().SetLocalRotation(engine::EulerToQuat(glm::vec3(0, c.yaw, 0)));
        // No frame runs between this and the check, so the radius must already be set when the
        // copy is returned.
        engine::GameObject* copy = world.Instantiate(*prop);
        EXPECT_NEAR(copy->GetComponent<WorldObject>()->radius, c.radius, 1e-5f) << c.yaw;
    }
}

// A mesh collider with no mesh has no bounds to measure, so the copy must keep the radius it was
// given and not fall back to zero.
TEST_F(WorldObjects, MeshColliderWithoutItsMeshKeepsTheTemplatesRadius) {
    prop->AddComponent<engine::MeshCollider>();
    wo->radius = 1.75f;  // as the catalog measured it
    EXPECT_EQ(Place()->radius, 1.75f);
}

// The comparison ignores case on either side. An empty fragment is found in any name, while a
// fragment longer than the name is not found.
TEST(PartName, FindsTheFragmentInAnyCase) {
    struct Case {
        const char* name;
        const char* fragment;
        bool has;
    };
    const Case cases[] = {
        {"Rock_diff_2", "diff", true},
        {"Rock_DIFF", "diff", true},
        {"tree_TER", "_ter", true},
        {"Rock", "diff", false},
        {"dif", "diff", false},
        {"Rock_ter", "TER", true},
        {"Rock", "", true},
        {"", "diff", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.fragment);
        EXPECT_EQ(twin::PartNameHas(c.name, c.fragment), c.has);
    }
}

TEST(CollisionChecker, HearsTheOverlapsOfItsPartFromThePhysicsWorld) {
    engine::World world;
    engine::PhysicsWorld::Install(world);
    auto part = [&](const char* name, glm::vec3 at) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->isTrigger = true;
        return o->AddComponent<twin::CollisionChecker>();
    };
    // The first two parts stand 0.5 apart and overlap; the third, 10 units off, must appear in
    // neither list.
    twin::CollisionChecker* a = part("a", {0, 60, 0});
    twin::CollisionChecker* b = part("b", {0.5f, 60, 0});
    part("far", {10, 60, 0});
    // Overlaps are reported by the physics step, so the world is simulated directly and no frame
    // is needed.
    world.Simulate(world.time().fixedDeltaTime);
    ASSERT_EQ(a->cols.size(), 1u);
    EXPECT_EQ(a->cols[0], &b->gameObject());
    ASSERT_EQ(b->cols.size(), 1u);
    EXPECT_EQ(b->cols[0], &a->gameObject());

    // Halfway between the other two parts, 5 units from each, so it leaves one overlap without
    // entering another.
    b->transform().SetPosition({5, 60, 0});
    world.Simulate(world.time().fixedDeltaTime);
    EXPECT_TRUE(a->cols.empty());
    EXPECT_TRUE(b->cols.empty());
}

TEST(CollisionChecker, OverlapBookkeepingKeepsDuplicatesAndForgetsTheDestroyed) {
    engine::World world;
    engine::GameObject* self = world.CreateGameObject("self");
    auto* checker = self->AddComponent<twin::CollisionChecker>();
    engine::GameObject* a = world.CreateGameObject("a");
    engine::GameObject* b = world.CreateGameObject("b");
    checker->OnOverlapBegin(a);
    checker->OnOverlapBegin(a);
    checker->OnOverlapBegin(b);
    ASSERT_EQ(checker->cols.size(), 3u);
    // An end event removes a single entry, so an object reported twice stays listed until its
    // second end.
    checker->OnOverlapEnd(a);  // one of the two entries goes
    ASSERT_EQ(checker->cols.size(), 2u);
    EXPECT_EQ(checker->cols[0], a);
    EXPECT_EQ(checker->cols[1], b);

    world.Destroy(b);
    // The frame lets the destruction take effect, so the list now holds one live entry and one
    // dead one.
    world.Frame(0.02f);
    checker->OnOverlapEnd(a);  // also sweeps out b, destroyed meanwhile
    EXPECT_TRUE(checker->cols.empty());

    checker->OnOverlapBegin(a);
    // The copied object has overlapped nothing yet, so its list starts empty although the
    // original's holds an entry.
    engine::GameObject* copy = world.Instantiate(*self);
    EXPECT_TRUE(copy->GetComponent<twin::CollisionChecker>()->cols.empty());
}

}  // namespace
