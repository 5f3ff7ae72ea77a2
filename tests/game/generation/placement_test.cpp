/*
 * Checks how the island generator places copies of object templates and how it then drops them to
 * the ground. A typical placement test prepares an island of a given radius, adds a template,
 * seeds the shared random stream and runs PlaceObjects, then compares position, scale or draw
 * count with values worked out from the same seed. The drop tests bypass placement: they stand
 * copies at known spots and run DropAll or DropObject. Both halves rely on physics layers that let
 * rays hit the ground while copies never overlap it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/render/material.h"
#include "game/data/island_layers.h"
#include "tests/game/generation/island_fixture.h"

using twin::IslandGenerator;
using twin::IslandLayers;
using twin::RandomManager;
using twin::WorldObject;

namespace {

constexpr int kSeed = 4242;

// Shared helpers for the placement tests, which reach the generator, the world and the island's
// parts through the base fixture.
class Placement : public gen_test::IslandTest {
protected:
    // Places one template (as the generator does) and returns the copy, or null if none stays.
    WorldObject* PlaceOne(WorldObject* wo, bool checkLandmarkRadius = false) {
        // Success is read from the growth of the island's object list, so a template that was
        // skipped and a copy that was destroyed both come back as null.
        size_t before = island().objects.size();
        Run(gen().PlaceObjects(checkLandmarkRadius, IslandGenerator::Pool{wo}));
        return island().objects.size() > before ? island().objects.back().Get() : nullptr;
    }
    // Makes a bare box with no WorldObject on it. It serves as an obstacle for copies or as a
    // decoy for rays, depending on the layer given.
    engine::GameObject* Blocker(glm::vec3 position, glm::vec3 size, int layer) {
        engine::GameObject* o = world.CreateGameObject("blocker");
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        o->AddComponent<engine::BoxCollider>()->size = size;
        return o;
    }
    // Counts the copies parented to the container. Unlike the island's object list, this also sees
    // a copy whose placement is still undecided.
    int ContainerChildren() { return parts.objects_cont->transform().childCount(); }
};

// The blocker spans heights 50 to 70 and 50 units to each side, so no spot on an island of radius
// 5 at placement height 60 is free. That forces the full count of tries: 20 * (3 + 1) = 80 draws.
TEST_F(Placement, SurfacePropThatCollidesOnEveryTryMakesEightyDrawsAndIsDestroyedAFrameLater) {
    PrepareIsland(5);
    Blocker({0, 60, 0}, {100, 20, 100}, 0);
    WorldObject* prop = Add(gen_test::MakeProp("crate"));
    RandomManager::StartRandomSeeded(kSeed);

    // Started by hand instead of through PlaceOne, because the test has to look at the copy
    // between the tries and the frame that decides its fate.
    engine::RoutineHandle h =
        gen().StartRoutine(gen().PlaceObjects(false, IslandGenerator::Pool{prop}));
    // The twenty tries run at once: three draws for the spot and one for the turn, each.
    EXPECT_EQ(Draws(), 80);
    ASSERT_EQ(ContainerChildren(), 1);
    // Held through a Ref, which turns false once the object is destroyed. A raw pointer would
    // dangle after the next frame.
    engine::Ref<engine::GameObject> copy(
        &parts.objects_cont->transform().GetChild(0)->gameObject());
    EXPECT_TRUE(copy->activeInHierarchy());

    world.Frame(0.02f);
    EXPECT_FALSE(copy);  // decided one frame later on the overlaps then current
    EXPECT_TRUE(island().objects.empty());
    // Running the routine to its end shows that giving up costs no further draws, so a failed prop
    // uses exactly 80 samples.
    while (h.Running())
        world.Frame(0.02f);
    EXPECT_EQ(Draws(), 80);
}

// Where the start-up draws of a new copy fall relative to the placement tries.
struct RoleCase {
    const char* name;
    void (*role)(WorldObject&);
    int draws;        // with a first try that overlaps nothing
    int scaleSample;  // which sample the scale jitter used
    int placeSample;  // the first sample of the placement tries, 0 for none
};

// Samples count from 1 in the order drawn. A surface prop spends samples 1 to 4 on its first try
// and jitters its scale with the 5th. Underground and border props jitter first, then place from
// sample 2, using three samples and one. A landmark draws only its jitter. Changing this order
// would shift what every later draw of the same seed produces.
const RoleCase kRoles[] = {
    {"Landmark", [](WorldObject& w) { w.isLandmark = true; }, 1, 1, 0},
    {"Surface", [](WorldObject&) {}, 5, 5, 1},
    {"Underground", [](WorldObject& w) { w.underground = true; }, 4, 1, 2},
    {"Border", [](WorldObject& w) { w.border = true; }, 2, 1, 2},
};

class PlacementRoles : public Placement, public ::testing::WithParamInterface<RoleCase> {};

// Runs once for each row of kRoles. The island is otherwise empty, so the first try succeeds and
// the draw counts in the table hold.
TEST_P(PlacementRoles, StartUpDrawsFallWhereTheRoleSays) {
    const RoleCase& c = GetParam();
    const float radius = 5;
    PrepareIsland(radius);
    WorldObject* prop = Add(gen_test::MakeProp("thing"));
    // Jitter of up to a quarter either way: a sample of 0 gives a factor of 0.75, and 0.5 gives
    // exactly 1.
    prop->scaleRandom = 0.25f;
    c.role(*prop);
    RandomManager::StartRandomSeeded(kSeed);
    WorldObject* copy = PlaceOne(prop);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Draws(), c.draws);

    // Written as (hi - lo) * sample + lo, in the same form as the float Range of RandomManager, so
    // that the rounding agrees.
    const float r = (0.25f - -0.25f) * gen_test::IslandTest::Sample(kSeed, c.scaleSample) + -0.25f;
    // Past the prop-scale radius a copy grows with the island before its jitter.
    EXPECT_FLOAT_EQ(copy->transform().localScale().x, gen().PropScale(radius) * (1.0f + r));

    // The underground role has no branch below. Only its draw count and scale are checked here,
    // and its position is covered by the rim test further down.
    const engine::Transform& t = copy->transform();
    // Offsets count from the first placement sample of the role, so u(0) is sample 1 for a surface
    // prop and sample 2 for a border one.
    auto u = [&](int k) { return gen_test::IslandTest::Sample(kSeed, c.placeSample + k); };
    if (std::string(c.name) == "Surface") {
        // The three samples form a direction on the unit sphere. Its x and y become the copy's x
        // and z, while the third component only affects the normalisation. Dropping that draw
        // would therefore change both coordinates.
        glm::vec3 s = glm::normalize(glm::vec3(u(0) - 0.5f, u(1) - 0.5f, u(2) - 0.5f));
        // The spot is pulled in by 0.85 of the copy's own radius. On this island of radius 5, a
        // copy of radius 1 could stand at most 4.15 from the centre.
        const float d = radius - 0.85f * copy->radius;
        EXPECT_NEAR(t.localPosition().x, s.x * d, 1e-4f);
        EXPECT_NEAR(t.localPosition().z, s.y * d, 1e-4f);
        EXPECT_EQ(t.localPosition().y, 60.0f);
    } else if (std::string(c.name) == "Border") {
        // Turned by 360 * the sample, then set outside the rim facing the centre.
        glm::vec3 forward = engine::AngleAxis(360.0f * u(0), {0, 1, 0}) * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::dot(t.forward(), forward), 1.0f, 1e-5f);
    } else if (std::string(c.name) == "Landmark") {
        // A landmark draws no spot: it stands at the centre, at the same height of 60 as surface
        // props.
        EXPECT_EQ(t.localPosition(), glm::vec3(0, 60, 0));
    }
}

// The row names become part of the test names, so GoogleTest needs them to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Roles, PlacementRoles, ::testing::ValuesIn(kRoles),
                         [](const auto& info) { return std::string(info.param.name); });

// Tries three radii with twelve seeds each, since both positions depend on the draws. The flags
// are set on the templates, and the copies carry them over.
TEST_F(Placement, BorderObjectsStandOutsideTheRimAndUndergroundOnesBelowFacingTheIsland) {
    // Away from the origin, so the generator's own position counts.
    parts.root->transform().SetPosition({5, -30, 2});
    WorldObject* border = Add(gen_test::MakeProp("rim", glm::vec3(0.2f)));
    border->border = true;
    WorldObject* under = Add(gen_test::MakeProp("root", glm::vec3(0.2f)));
    under->underground = true;
    const glm::vec3 origin = parts.root->transform().position();
    for (float radius : {3.5f, 6.0f, 10.0f}) {
        PrepareIsland(radius);
        for (int seed = 1; seed <= 12; ++seed) {
            RandomManager::StartRandomSeeded(seed);
            WorldObject* b = PlaceOne(border);
            WorldObject* g = PlaceOne(under);
            ASSERT_TRUE(b && g) << "radius " << radius << " seed " << seed;

            glm::vec3 local = b->transform().localPosition();
            // Border copies stand 1.3 outside the rim whatever the radius: 4.8 from the centre on
            // an island of radius 3.5, and 11.3 on one of radius 10.
            EXPECT_NEAR(glm::length(local), radius + 1.3f, 1e-4f);
            EXPECT_NEAR(local.y, 0.0f, 1e-5f);
            EXPECT_NEAR(glm::dot(b->transform().forward(), -glm::normalize(local)), 1.0f, 1e-5f);

            // Taken relative to the moved root. With the root at height -30, the accepted band of
            // -3.6 to -2.4 lies between -33.6 and -32.4 in the world.
            glm::vec3 p = g->transform().position() - origin;
            EXPECT_GE(p.y, -3.6f - 1e-4f);
            EXPECT_LE(p.y, -2.4f + 1e-4f);
            EXPECT_LE(glm::length(glm::vec2(p.x, p.z)), radius + 1e-4f);
            // The copy faces the island's centre, which is above it, so its forward axis tilts
            // upwards and is not level like that of a border copy.
            EXPECT_NEAR(glm::dot(g->transform().forward(), glm::normalize(-p)), 1.0f, 1e-5f);
            // Clearing and running a frame between seeds keeps earlier copies from crowding the
            // next ones.
            gen().Clear();
            world.Frame(0.02f);
        }
    }
}

TEST_F(Placement, PropsGrowWithTheIslandPastTheirRadiusUpToTheCap) {
    twin::IslandGenerator& g = gen();
    g.prop_scale_radius = 4.5f;
    g.max_prop_scale = 2.0f;
    // The scale is the radius divided by prop_scale_radius, held between 1 and the cap. 6.75 / 4.5
    // gives 1.5, 3.5 / 4.5 would shrink the props and gives 1, and 12 / 4.5 is about 2.67 and
    // stops at 2.
    struct Case {
        float radius, scale;
    } cases[] = {{3.5f, 1.0f}, {4.5f, 1.0f}, {6.75f, 1.5f}, {9.0f, 2.0f}, {12.0f, 2.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(g.PropScale(c.radius), c.scale) << c.radius;
    // No authored radius, or a cap below 1: props keep their size.
    g.prop_scale_radius = 0.0f;
    // A radius of zero means no growth, which also keeps it from being used as a divisor.
    EXPECT_FLOAT_EQ(g.PropScale(12.0f), 1.0f);
    g.prop_scale_radius = 4.5f;
    g.max_prop_scale = 0.5f;
    // The floor of 1 wins over the cap, so a cap of 0.5 cannot shrink props.
    EXPECT_FLOAT_EQ(g.PropScale(12.0f), 1.0f);
}

TEST_F(Placement, UniqueTemplateOnTheIslandIsSkippedWithoutADraw) {
    PrepareIsland(6);
    WorldObject* well = Add(gen_test::MakeProp("well"));
    well->unique = true;
    WorldObject* snowWell = Add(gen_test::MakeProp("snow_well"));
    RandomManager::StartRandomSeeded(kSeed);
    ASSERT_TRUE(PlaceOne(well));
    // The skip must come before any draw. Otherwise a template that is already present would shift
    // the samples of those placed after it.
    const long long after = Draws();
    EXPECT_FALSE(PlaceOne(well));
    EXPECT_EQ(Draws(), after);
    // Still one child, so the second well was not even instantiated.
    EXPECT_EQ(ContainerChildren(), 1);

    // The test is a plain substring of the placed names: "snow_well" counts as a "well".
    gen().Clear();
    world.Frame(0.02f);
    ASSERT_TRUE(PlaceOne(snowWell));
    // The blocking name now comes from a different template that is not marked unique: only the
    // flag of the template being placed matters.
    const long long before = Draws();
    EXPECT_FALSE(PlaceOne(well));
    EXPECT_EQ(Draws(), before);
}

TEST_F(Placement, OwnPartsNeverCountAsACollisionOtherCopiesDo) {
    PrepareIsland(6);
    auto t = gen_test::MakeProp("lamp", glm::vec3(0.6f));
    // The part sits within the 0.6 body, offset by 0.1 and 0.2, so the lamp overlaps itself from
    // the moment it exists.
    gen_test::AddPart(*t, "lamp_diff_glass", glm::vec3(0.5f), {0.1f, 0.2f, 0}, true);
    WorldObject* lamp = Add(std::move(t));
    RandomManager::StartRandomSeeded(kSeed);
    WorldObject* copy = PlaceOne(lamp);
    ASSERT_TRUE(copy);
    // Had the glass counted as a collision, the tries would have run on and drawn 80 samples.
    EXPECT_EQ(Draws(), 4);  // one try
    EXPECT_FALSE(gen().IsColliding(*copy));

    // A copy standing on it does collide.
    engine::GameObject* other = world.Instantiate(lamp->gameObject(), parts.objects_cont);
    other->transform().SetPosition(copy->transform().position());
    // The step after the move lets physics record the new overlap before IsColliding is asked.
    world.Simulate(0.02f);
    EXPECT_TRUE(gen().IsColliding(*copy));
}

TEST_F(Placement, CopiesGoOnTheObjectLayerAndTerrainPatchesTakeTheIslandColour) {
    PrepareIsland(6);
    auto t = gen_test::MakeProp("tree");
    // The patch is a direct child of the prop and the leaf a child of the patch, which gives the
    // layer checks two depths to tell apart.
    engine::GameObject* patch =
        gen_test::AddPart(*t, "Tree_Ter", glm::vec3(1, 0.05f, 1), {}, false);
    gen_test::AddPart(*patch, "leaf", glm::vec3(0.1f), {}, false);
    const std::shared_ptr<engine::Mesh> authored =
        patch->GetComponent<engine::MeshFilter>()->sharedMesh;
    // Copied by value, because the mesh is shared: comparing it with itself later would miss a
    // change made in place.
    const std::vector<engine::Color> authoredColors = authored->colors;
    WorldObject* tree = Add(std::move(t));
    RandomManager::StartRandomSeeded(kSeed);
    WorldObject* copy = PlaceOne(tree);
    ASSERT_TRUE(copy);

    EXPECT_EQ(copy->gameObject().layer(), IslandLayers::kObjects);
    engine::GameObject& copiedPatch = copy->transform().Find("Tree_Ter")->gameObject();
    EXPECT_EQ(copiedPatch.layer(), IslandLayers::kObjects);
    EXPECT_EQ(copiedPatch.transform().Find("leaf")->gameObject().layer(), 0);  // grandchildren stay

    const auto& mesh = copiedPatch.GetComponent<engine::MeshFilter>()->sharedMesh;
    // Recolouring must work on a separate mesh, as the authored one is shared with the template
    // and would tint later copies.
    EXPECT_NE(mesh, authored);
    ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
    // A patch gets one flat colour, halfway between the palette's top and bottom tones.
    const engine::Color mid =
        engine::Color::Lerp(island().palette->tapa_top, island().palette->tapa_bottom, 0.5f);
    for (const engine::Color& c : mesh->colors)
        EXPECT_EQ(c, mid);
    EXPECT_EQ(authored->colors, authoredColors);  // the template's mesh is untouched
    EXPECT_EQ(copiedPatch.GetComponent<engine::MeshRenderer>()->sharedMaterial(),
              gen().vertex_material);
}

// Half the castle's width is 4, more than the island's radius of 3. The same template is refused
// with the check on and kept with it off.
TEST_F(Placement, LandmarkLargerThanTheIslandIsDestroyedOnlyWhenTheRadiusIsChecked) {
    PrepareIsland(3);
    WorldObject* big = Add(gen_test::MakeProp("castle", glm::vec3(8, 1, 8)));
    big->isLandmark = true;
    EXPECT_FALSE(PlaceOne(big, true));
    EXPECT_TRUE(PlaceOne(big, false));
}

// Simulation is already off before the first frame, because starting the routine runs it up to its
// first wait.
TEST_F(Placement, AutomaticSimulationIsOffWhilePlacingAndOnAfterwards) {
    PrepareIsland(6);
    WorldObject* prop = Add(gen_test::MakeProp("crate"));
    RandomManager::StartRandomSeeded(kSeed);
    engine::RoutineHandle h =
        gen().StartRoutine(gen().PlaceObjects(false, IslandGenerator::Pool{prop}));
    EXPECT_FALSE(world.AutoSimulation());
    while (h.Running())
        world.Frame(0.02f);
    EXPECT_TRUE(world.AutoSimulation());

    // Stopped half-way (the generator destroyed), it does not leave physics switched off.
    h = gen().StartRoutine(gen().PlaceObjects(false, IslandGenerator::Pool{prop}));
    // Shows that the routine is again suspended in the middle, so the next check really covers the
    // stopped path and not a normal finish.
    EXPECT_FALSE(world.AutoSimulation());
    gen().StopAllRoutines();
    EXPECT_TRUE(world.AutoSimulation());
}

TEST_F(Placement, TheGroundTakesRaysButNeverOverlapsTheCopies) {
    EXPECT_FALSE(physics->LayersCollide(IslandLayers::kGround, IslandLayers::kObjects));
    EXPECT_TRUE(physics->LayersCollide(IslandLayers::kObjects, IslandLayers::kObjects));
    IslandLayers::Configure(*physics);  // again: nothing changes
    // An empty mask means the ground overlaps no layer at all. Rays choose layers by their own
    // mask, so they still find it.
    EXPECT_EQ(physics->LayerCollisionMask(IslandLayers::kGround), 0u);

    // A copy sunk into the ground with the ground's collider on overlaps nothing.
    PrepareIsland(6);
    // The ground's collider has to be on here, or an empty overlap list would prove nothing.
    parts.base->ToggleCollision(true);
    WorldObject* prop = Add(gen_test::MakeProp("stone", glm::vec3(1)));
    engine::GameObject* o = world.Instantiate(prop->gameObject(), {0, -0.5f, 0},
                                              glm::quat(1, 0, 0, 0), parts.objects_cont);
    o->SetLayer(IslandLayers::kObjects);
    world.Simulate(0.02f);
    EXPECT_TRUE(o->GetComponent<twin::CollisionChecker>()->cols.empty());
    EXPECT_FALSE(gen().IsColliding(*o->GetComponent<WorldObject>()));
    // The ray confirms that the collider is present, so the missing overlap comes from the layer
    // setup.
    EXPECT_TRUE(physics->Raycast({0, 10, 0}, {0, -1, 0}, engine::PhysicsWorld::kInfinity,
                                 IslandLayers::Mask(IslandLayers::kGround)));
}

// Fixture for the drop to the ground, which starts from copies at known places and not from random
// ones.
class Settling : public Placement {
protected:
    // Surface copies standing at placement height over the ground.
    std::vector<WorldObject*> Stand(int count) {
        WorldObject* prop = Add(gen_test::MakeProp("stone", glm::vec3(0.3f)));
        std::vector<WorldObject*> out;
        for (int i = 0; i < count; ++i) {
            // Neighbours stand 1 apart in x and 0.5 in z, too far to touch at a size of 0.3. Ten
            // of them reach about 5.15 from the centre, still inside a radius of 6.
            engine::GameObject* o =
                world.Instantiate(prop->gameObject(), glm::vec3(-4.5f + i, 60, 0.5f * i - 2),
                                  glm::quat(1, 0, 0, 0), parts.objects_cont);
            o->SetLayer(IslandLayers::kObjects);
            out.push_back(o->GetComponent<WorldObject>());
            // DropAll works on the island's object list, so copies made by hand must be registered
            // as PlaceObjects would have done.
            island().objects.emplace_back(out.back());
        }
        parts.base->ToggleCollision(true);
        world.Frame(0.02f);
        return out;
    }
};

TEST_F(Settling, TheRayHitsOnlyTheGroundLayer) {
    PrepareIsland(6);
    // Decoys between the objects and the ground, on every layer but the ground's.
    Blocker({0, 30, 0}, {40, 1, 40}, 0);
    Blocker({0, 20, 0}, {40, 1, 40}, IslandLayers::kObjects);
    Blocker({0, 10, 0}, {40, 1, 40}, IslandLayers::kDiffViewA);
    std::vector<WorldObject*> objects = Stand(5);
    Run(gen().DropAll());
    for (WorldObject* wo : objects) {
        // A ray stopped by a decoy would leave the copy near height 10, 20 or 30 and not at the
        // ground's zero plus the offset.
        EXPECT_NEAR(wo->transform().position().y, 0.0f + gen().objects_surface_offset, 1e-4f);
        EXPECT_NEAR(wo->transform().up().y, 1.0f, 1e-6f);
        // The stored rotation equals the final one, so Ready has to run after the copy is settled
        // and turned.
        EXPECT_EQ(wo->initial_rot, wo->transform().rotation());  // Ready ran
    }
}

TEST_F(Settling, YieldsAPhysicsStepAfterObjectsZeroFourAndEight) {
    PrepareIsland(6);
    std::vector<WorldObject*> objects = Stand(10);
    // Copies start at 60 and settle close to 0, so a height below 1 separates the two states.
    auto settled = [&] {
        int n = 0;
        for (WorldObject* wo : objects)
            n += wo->transform().position().y < 1.0f;
        return n;
    };
    // Object 0 settles during the start itself. The following frames bring objects 1 to 4, then 5
    // to 8, then 9, which gives the counts 1, 5, 9 and 10.
    engine::RoutineHandle h = gen().StartRoutine(gen().DropAll());
    EXPECT_EQ(settled(), 1);
    world.Frame(0.02f);
    EXPECT_EQ(settled(), 5);
    world.Frame(0.02f);
    EXPECT_EQ(settled(), 9);
    EXPECT_TRUE(h.Running());
    world.Frame(0.02f);
    EXPECT_EQ(settled(), 10);
    EXPECT_FALSE(h.Running());
}

TEST_F(Settling, LeansToTheSlopeKeepingItsHeading) {
    PrepareIsland(6);
    // The flat ground is switched off so that the slope is the only surface on the ground layer.
    parts.base->ToggleCollision(false);
    engine::GameObject* slope = world.CreateGameObject("slope");
    slope->SetLayer(IslandLayers::kGround);
    slope->transform().SetRotation(engine::EulerToQuat({20, 0, 0}));
    slope->AddComponent<engine::MeshCollider>()->sharedMesh = gen_test::FlatGround(20);
    WorldObject* prop = Add(gen_test::MakeProp("stone"));
    engine::GameObject* o = world.Instantiate(prop->gameObject(), {1, 60, 1},
                                              engine::EulerToQuat({0, 35, 0}), parts.objects_cont);
    WorldObject* wo = o->GetComponent<WorldObject>();
    const glm::vec3 heading = wo->transform().forward();
    // Called directly for one copy, without the routine or the island's list.
    gen().DropObject(*wo);
    const glm::vec3 normal = slope->transform().up();
    EXPECT_NEAR(glm::dot(wo->transform().forward(), heading), 1.0f, 1e-5f);
    // Up as close to the slope's normal as a fixed heading allows.
    const glm::vec3 best = glm::normalize(normal - glm::dot(normal, heading) * heading);
    EXPECT_NEAR(glm::dot(wo->transform().up(), best), 1.0f, 1e-5f);
}

TEST_F(Settling, WithoutGroundBelowItStaysAndSaysSoBorderAndUndergroundAreLeftAlone) {
    PrepareIsland(6);
    std::vector<WorldObject*> objects = Stand(3);
    objects[0]->transform().SetPosition({50, 60, 50});  // beyond the ground
    // Set on the copies after they were made, so DropAll must read the role from each copy and not
    // from its template.
    objects[1]->border = true;
    objects[2]->underground = true;
    const glm::vec3 before1 = objects[1]->transform().position();
    engine::LogCapture log;
    Run(gen().DropAll());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "oh no :("));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "no ground under '" + objects[0]->gameObject().name() + "'"));
    EXPECT_EQ(objects[0]->transform().position(), glm::vec3(50, 60, 50));
    EXPECT_EQ(objects[1]->transform().position(), before1);
    // The value -1 is what the field holds until Ready runs, so it shows that the copy was passed
    // over entirely.
    EXPECT_EQ(objects[1]->wind_cycle_rot, -1.0f);  // not readied
    EXPECT_EQ(objects[2]->wind_cycle_rot, -1.0f);
}

}  // namespace
