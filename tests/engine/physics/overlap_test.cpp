/*
 * Steps small scenes of colliders and checks which begin and end events their listeners hear, and
 * when. A test places objects with the fixture's Hull, Box or Ground, advances the simulation, and
 * then reads the event lines with log.Take(), which also empties the log for the next phase.
 * Moving, scaling or changing the layer of an object shows at the next step, whereas disabling or
 * destroying a collider ends its overlaps at once. Some tests leave the fixture's Step() and drive
 * the world through Frame or Simulate, to pin down which call delivers the events.
 */
#include <algorithm>
#include <functional>

#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/physics/convex_hull.h"
#include "tests/engine/physics/physics_fixture.h"

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::MeshCollider;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using twin_test::BoxMesh;
using twin_test::PhysicsTest;

namespace {

using Overlapping = PhysicsTest;

TEST_F(Overlapping, BeginsOnceAndEndsWhenMovedApart) {
    GameObject* a = Hull("a", {0, 0, 0}, BoxMesh(glm::vec3(1)));
    // Unit boxes 3 apart leave a gap of 2 between their faces, so the first step must stay silent.
    GameObject* b = Hull("b", {3, 0, 0}, BoxMesh(glm::vec3(1)));
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());

    b->transform().SetPosition({0.5f, 0.2f, 0});
    Step();
    // Both sides hear the begin, and ElementsAre fixes the order as well as the content.
    EXPECT_THAT(log.Take(), ElementsAre("a enter b", "b enter a"));
    EXPECT_THAT(physics.OverlapsOf(*a->GetComponent<Collider>()),
                ElementsAre(b->GetComponent<Collider>()));

    Step();
    b->transform().SetPosition({0.6f, 0.2f, 0.1f});  // still inside: no new begin
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());

    b->transform().SetPosition({3, 0, 0});
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("a exit b", "b exit a"));
    EXPECT_THAT(physics.OverlapsOf(*a->GetComponent<Collider>()), IsEmpty());
}

TEST_F(Overlapping, MovingOrTurningAParentMovesTheChildsCollider) {
    Box("fixed", {0, 0, 0});
    GameObject* parent = world.CreateGameObject("parent");
    parent->transform().SetPosition({5, 0, 0});
    GameObject* stick = Box("stick", {0, 0, 0}, {0.2f, 0.2f, 4.0f});
    stick->transform().SetParent(&parent->transform(), false);
    // With a local position of zero the stick's centre is the parent's position. From here on only
    // the parent is moved, so a collider that failed to follow it would miss the overlap.
    stick->transform().SetLocalPosition({0, 0, 0});
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());

    // The stick lies along z; turned a quarter about y it reaches 2 units along x.
    parent->transform().SetPosition({2.3f, 0, 0});
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());
    // At x = 2.3 the stick spans 2.2 to 2.4 in x, clear of the fixed box, whose face is at 0.5.
    // After the quarter turn it spans 0.3 to 4.3 and reaches into the box.
    parent->transform().SetRotation(engine::AngleAxis(90.0f, {0, 1, 0}));
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("fixed enter stick", "stick enter fixed"));
}

// A hull worked out ahead of time is the one the collider takes: here a small one for a big
// mesh, so the copies that would touch by their vertices stay apart.
TEST_F(Overlapping, AHullHandedInIsTheOneAConvexColliderTakes) {
    auto big = BoxMesh(glm::vec3(1.37f), "big");
    std::vector<glm::vec3> computed = engine::ComputeConvexHull(*big);
    // The hull of a box is its 8 corners, each at half the size along every axis: 1.37 / 2 =
    // 0.685.
    ASSERT_EQ(computed.size(), 8u);
    for (const glm::vec3& p : computed)
        EXPECT_EQ(glm::abs(p), glm::vec3(0.685f));
    std::vector<glm::vec3> small;
    for (const glm::vec3& p : computed)
        small.push_back(p * 0.1f);
    // Stored for this mesh before any collider uses it, so that the collider finds the small hull
    // instead of the full one.
    engine::RememberConvexHull(big, small);

    Hull("big", {0, 0, 0}, big);
    // The box's near face is at 1.0 - 0.5 = 0.5. The small hull ends at 0.0685, well short of it,
    // while the full one would reach 0.685 and overlap.
    Hull("box", {1.0f, 0, 0}, BoxMesh(glm::vec3(1)));
    Step();
    EXPECT_THAT(log.Take(), IsEmpty()) << "0.685 + 0.5 would reach; 0.0685 + 0.5 does not";
}

// Shapes with no margin: a gap of 5 cm is a gap, 1 cm inside is an overlap, touching is not.
struct GapCase {
    // Becomes part of the test's name, so it has to be unique in the list and made of letters,
    // digits and underscores.
    const char* name;
    enum Kind { Hull, Box, Ground } a, b;
    float gap;  // along x between the faces (negative: they interpenetrate)
    bool overlap;
};

class MarginTest : public PhysicsTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(MarginTest, OnlyRealInterpenetrationOverlaps) {
    const GapCase& c = GetParam();
    // Inside this lambda the plain names Hull, Box and Ground call the fixture's methods, while
    // GapCase::Hull and the others are the enumerators that choose between them. Its return type
    // is deduced, so every branch must return a GameObject pointer.
    auto make = [&](const char* name, GapCase::Kind kind, float x) {
        if (kind == GapCase::Hull) return Hull(name, {x, 0, 0}, BoxMesh(glm::vec3(1)));
        if (kind == GapCase::Box) return Box(name, {x, 0, 0});
        // A wall of triangles facing -x, its face at x - 0.5 like the boxes' faces.
        GameObject* g = Ground(name, twin_test::FlatGround(2.0f));
        g->transform().SetPosition({x - 0.5f, 0, 0});
        g->transform().SetRotation(engine::AngleAxis(-90.0f, {0, 0, 1}));
        return g;
    };
    make("a", c.a, 0.0f);
    // The first shape's face is at 0.5 and the second's at 0.5 + gap. A gap of 0.05 puts the
    // second centre at 1.05 and its face at 0.55; a gap of -0.01 puts the face at 0.49, 1 cm
    // inside.
    make("b", c.b, 1.0f + c.gap);
    Step();
    if (c.overlap) {
        EXPECT_THAT(log.Take(), ElementsAre("a enter b", "b enter a"));
    } else {
        EXPECT_THAT(log.Take(), IsEmpty());
    }
}

// The 1 cm cases on both sides of zero are the tight ones: a collision margin added to the shapes
// would make the hulls 1 cm apart overlap. The last case, with centres 0.1 apart, checks that a
// deep overlap is still found.
INSTANTIATE_TEST_SUITE_P(
    Gaps, MarginTest,
    ::testing::Values(
        GapCase{"hull_5cm_apart", GapCase::Hull, GapCase::Hull, 0.05f, false},
        GapCase{"hull_1cm_apart", GapCase::Hull, GapCase::Hull, 0.01f, false},
        GapCase{"hull_touching", GapCase::Hull, GapCase::Hull, 0.0f, false},
        GapCase{"hull_1cm_inside", GapCase::Hull, GapCase::Hull, -0.01f, true},
        GapCase{"box_5cm_apart", GapCase::Box, GapCase::Box, 0.05f, false},
        GapCase{"box_1cm_inside", GapCase::Box, GapCase::Box, -0.01f, true},
        GapCase{"hull_box_5cm_apart", GapCase::Hull, GapCase::Box, 0.05f, false},
        GapCase{"hull_box_1cm_inside", GapCase::Hull, GapCase::Box, -0.01f, true},
        GapCase{"hull_ground_5cm_apart", GapCase::Hull, GapCase::Ground, 0.05f, false},
        GapCase{"hull_ground_1cm_inside", GapCase::Hull, GapCase::Ground, -0.01f, true},
        GapCase{"hull_deep_inside", GapCase::Hull, GapCase::Hull, -0.9f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Overlapping, NeedsATriggerInThePair) {
    Box("solid1", {0, 0, 0}, glm::vec3(1), false);
    // The boxes overlap by half from the start, so the silence comes from neither being a trigger
    // and not from distance.
    GameObject* solid2 = Box("solid2", {0.5f, 0, 0}, glm::vec3(1), false);
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());

    // One trigger in the pair is enough for both sides to be told. Nothing has moved, so the
    // changed flag alone must make the next step report the overlap.
    solid2->GetComponent<Collider>()->isTrigger = true;
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("solid1 enter solid2", "solid2 enter solid1"));
}

TEST_F(Overlapping, PartsOfOneObjectReportEachOtherButOneObjectsCollidersDoNot) {
    GameObject* root = Hull("root", {0, 0, 0}, BoxMesh(glm::vec3(1)));
    // Overlaps the hull on the same object completely, so any pairing within one object would show
    // up as an extra line.
    root->AddComponent<BoxCollider>()->isTrigger = true;  // a second collider on the same object
    GameObject* part = Box("part", {0, 0, 0}, glm::vec3(0.5f));
    part->transform().SetParent(&root->transform());
    // Two pairs, each heard from both sides, make four lines. The order between the pairs is left
    // open, hence the unordered match.
    Step();
    // Two colliders of root each meet the part; nothing between root's own two.
    EXPECT_THAT(log.Take(), UnorderedElementsAre("root enter part", "part enter root",
                                                 "root enter part", "part enter root"));
}

// Every way a collider can stop: the other side hears the end at once.
struct StopCase {
    const char* name;
    // The world is passed along with the object because destroying goes through it and needs a
    // frame to run.
    std::function<void(engine::World&, GameObject&)> stop;
    std::function<void(engine::World&, GameObject&)> restart;  // empty: gone for good
};

class StoppingTest : public PhysicsTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppingTest, EndsTheOverlapAtOnceAndBeginsAgainWhenBack) {
    const StopCase& c = GetParam();
    GameObject* a = Hull("a", {0, 0, 0}, BoxMesh(glm::vec3(1)));
    GameObject* b = Hull("b", {0.5f, 0, 0}, BoxMesh(glm::vec3(1)));
    Step();
    // Throws away the begin lines, so that what follows was caused by the stop alone.
    log.Take();

    c.stop(world, *a);
    auto lines = log.Take();
    // Only the surviving side is pinned down: a may be inactive or gone by now, so whether it
    // hears its own end is left open. No step has run since the stop, so the line must come from
    // the stop itself.
    EXPECT_THAT(lines, ::testing::Contains("b exit a"));
    EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::HasSubstr("enter"))));
    EXPECT_THAT(physics.OverlapsOf(*b->GetComponent<Collider>()), IsEmpty());
    // A further step must not report the same end a second time.
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());

    if (!c.restart) {
        // An empty function is false, which marks the cases with no way back. Just b's body may
        // remain, or the destroyed collider has left its body behind in the physics world.
        EXPECT_EQ(physics.BodyCount(), 1);
        return;
    }
    c.restart(world, *a);
    EXPECT_THAT(log.Take(), IsEmpty());  // begins come with the next step
    // The overlap was forgotten when it ended, so it has to begin afresh for both sides even
    // though neither object has moved.
    Step();
    EXPECT_THAT(log.Take(), UnorderedElementsAre("a enter b", "b enter a"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StoppingTest,
    ::testing::Values(
        StopCase{
            "disable_collider",
            [](engine::World&, GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); },
            [](engine::World&, GameObject& o) { o.GetComponent<Collider>()->SetEnabled(true); }},
        StopCase{"deactivate_object", [](engine::World&, GameObject& o) { o.SetActive(false); },
                 [](engine::World&, GameObject& o) { o.SetActive(true); }},
        StopCase{"destroy_object",
                 [](engine::World& w, GameObject& o) {
                     w.Destroy(&o);
                     // A frame of zero length lets the requested destruction go through before the
                     // checks run, without advancing time.
                     w.Frame(0.0f);
                 },
                 nullptr},
        StopCase{"destroy_collider",
                 [](engine::World& w, GameObject& o) {
                     // Removes the collider but not its object, so the body must go with the
                     // component and not just with the whole object.
                     w.Destroy(o.GetComponent<Collider>());
                     w.Frame(0.0f);
                 },
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Overlapping, LayerMatrixDecidesWhichLayersMeet) {
    GameObject* a = Box("a", {0, 0, 0});
    GameObject* b = Box("b", {0.5f, 0, 0});
    // a overlaps both others, but b and c are 1.1 apart with unit boxes, a gap of 0.1. They can
    // never form a pair, even once they share a layer.
    GameObject* c = Box("c", {-0.6f, 0, 0});
    a->SetLayer(14);
    b->SetLayer(14);
    c->SetLayer(15);
    physics.SetLayerCollision(14, 15, false);
    // Set as 14 with 15 and asked as 15 with 14: the matrix is symmetric, so one call covers both
    // orders.
    EXPECT_FALSE(physics.LayersCollide(15, 14));
    EXPECT_TRUE(physics.LayersCollide(14, 14));
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("a enter b", "b enter a"));

    // Moving b to layer 15 ends its overlap with a; allowing 14-15 again brings both back.
    b->SetLayer(15);
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("a exit b", "b exit a"));
    // Turned on again with the arguments swapped, which must undo the earlier call. Both b and c
    // are on layer 15 by now, so both pairs with a begin.
    physics.SetLayerCollision(15, 14, true);
    Step();
    EXPECT_THAT(log.Take(),
                UnorderedElementsAre("a enter b", "b enter a", "a enter c", "c enter a"));
}

TEST_F(Overlapping, ChangingTheMatrixWhileOverlappingEndsThePair) {
    GameObject* a = Box("a", {0, 0, 0});
    GameObject* b = Box("b", {0.5f, 0, 0});
    a->SetLayer(3);
    b->SetLayer(3);
    Step();
    log.Take();
    // A layer can be barred from meeting itself. The pair already overlaps and neither box moves,
    // so the step has to notice the matrix change and end it.
    physics.SetLayerCollision(3, 3, false);
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("a exit b", "b exit a"));
}

TEST_F(Overlapping, BadLayersAreLoggedAndIgnored) {
    // Must exist before the calls below, as it has to be listening when they log.
    engine::LogCapture capture;
    physics.SetLayerCollision(32, 1, false);
    physics.SetLayerCollision(-1, 1, false);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "32"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "-1"));
    EXPECT_TRUE(physics.LayersCollide(1, 1));
    // A refused call changes nothing, not even for the valid layer named beside the bad one: layer
    // 1 keeps its full mask.
    EXPECT_EQ(physics.LayerCollisionMask(1), engine::PhysicsWorld::kAllLayers);
}

TEST_F(Overlapping, ExplicitStepDeliversAtOnceWhileAutomaticSimulationIsOff) {
    world.SetAutoSimulation(false);
    Hull("a", {0, 0, 0}, BoxMesh(glm::vec3(1)));
    Hull("b", {0.5f, 0, 0}, BoxMesh(glm::vec3(1)));
    for (int i = 0; i < 5; ++i)
        world.Frame(0.02f);
    // Five frames of 0.02 would have stepped the physics with automatic simulation on, and the
    // hulls overlap from the start, so an empty log shows that frames alone do not step it.
    EXPECT_THAT(log.Take(), IsEmpty());
    // The events are read straight after this call with no frame in between, so they must be
    // delivered before it returns.
    world.Simulate(0.02f);
    EXPECT_THAT(log.Take(), ElementsAre("a enter b", "b enter a"));
}

TEST_F(Overlapping, AutomaticSimulationStepsWithTheFrames) {
    // Created before a, and the expected order below has b's line first, the other way round from
    // the tests where a is made first.
    GameObject* b = Hull("b", {3, 0, 0}, BoxMesh(glm::vec3(1)));
    Hull("a", {0, 0, 0}, BoxMesh(glm::vec3(1)));
    world.Frame(0.02f);
    b->transform().SetPosition({0.5f, 0, 0});
    world.Frame(0.01f);  // no fixed step is due yet
    EXPECT_THAT(log.Take(), IsEmpty());
    // The 0.01 left over from the frame before counts toward this one, so a fixed step falls due
    // and sees the new position.
    world.Frame(0.02f);
    EXPECT_THAT(log.Take(), ElementsAre("b enter a", "a enter b"));
}

// Reacts to a begin by switching the other collider off, as a game might.
class Switcher : public engine::ComponentOf<Switcher>, public engine::TriggerListener {
public:
    // Disabling a collider ends its overlaps at once, so the end events are raised from inside the
    // delivery of the begins. The physics world must cope with its list of pairs changing at that
    // moment.
    void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

TEST_F(Overlapping, ListenersMayDisableCollidersWhileEventsAreDelivered) {
    GameObject* a = Hull("a", {0, 0, 0}, BoxMesh(glm::vec3(1)));
    a->AddComponent<Switcher>();
    GameObject* b = Hull("b", {0.5f, 0, 0}, BoxMesh(glm::vec3(1)));
    // b and c sit on opposite sides of a, with centres 1.0 apart: they merely touch, which is no
    // overlap, so the only pairs are those with a.
    GameObject* c = Hull("c", {-0.5f, 0, 0}, BoxMesh(glm::vec3(1)));
    Step();
    // a switches b and c off as it hears them; every begin it heard is matched by an end.
    auto lines = log.Take();
    // Compares counts instead of demanding an exact list, so the test accepts any delivery order
    // as long as a hears no begin without its end.
    for (const char* other : {"b", "c"}) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("a enter ") + other),
                  std::count(lines.begin(), lines.end(), std::string("a exit ") + other))
            << other;
    }
    EXPECT_FALSE(b->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(c->GetComponent<Collider>()->enabled());
    EXPECT_THAT(physics.OverlapsOf(*a->GetComponent<Collider>()), IsEmpty());
    // The disabled colliders still lie inside a, so a step that ignored the flag would begin the
    // overlaps again.
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(Overlapping, ScaleGrowsTheShape) {
    GameObject* a = Hull("a", {0, 0, 0}, BoxMesh(glm::vec3(1)));
    Hull("b", {1.6f, 0, 0}, BoxMesh(glm::vec3(1)));
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());
    a->transform().SetLocalScale({2.5f, 1, 1});  // reaches x = 1.25, past b's face at 1.1
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("a enter b", "b enter a"));
    // The scale is taken from the transform at each step, so shrinking must end the overlap just
    // as growing began it.
    a->transform().SetLocalScale({2.0f, 1, 1});  // reaches 1.0: a 10 cm gap again
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("a exit b", "b exit a"));
}

}  // namespace

namespace {

// What the placement keeps per part: the objects overlapping it now.
class Overlaps : public engine::ComponentOf<Overlaps>, public engine::TriggerListener {
public:
    // Holds one entry per begin, not per object, so an object overlapping through two colliders is
    // listed twice and leaves after two ends.
    std::vector<engine::Ref<GameObject>> cols;
    void OnTriggerEnter(Collider& other) override { cols.emplace_back(&other.gameObject()); }
    void OnTriggerExit(Collider& other) override {
        auto it = std::find(cols.begin(), cols.end(), &other.gameObject());
        // Erasing the end iterator is undefined, so an end without a matching entry is ignored.
        if (it != cols.end()) cols.erase(it);
    }
};

// Copies tried spot after spot with single steps while automatic simulation is off; one that
// still overlaps after its tries is destroyed, and the kept ones forget it.
TEST_F(Overlapping, PlacementTriesSeeEachSpotAtOnce) {
    // With frames no longer stepping the physics, each Simulate call below is exactly one look at
    // the current positions.
    world.SetAutoSimulation(false);
    auto prop = GameObject::CreateTemplate("rock");
    auto* hull = prop->AddComponent<MeshCollider>();
    hull->sharedMesh = BoxMesh(glm::vec3(1));
    hull->convex = true;
    hull->isTrigger = true;
    prop->AddComponent<Overlaps>();
    // Works only on copies of the template, which carry Overlaps; the component is used without a
    // null check.
    auto colliding = [](GameObject* o) { return !o->GetComponent<Overlaps>()->cols.empty(); };

    GameObject* kept = world.Instantiate(*prop, {0, 60, 0}, glm::quat(1, 0, 0, 0));
    world.Simulate(0.02f);
    EXPECT_FALSE(colliding(kept));

    // Starts in exactly the same place as the kept one, as its first real position is set in the
    // loop.
    GameObject* copy = world.Instantiate(*prop, {0, 60, 0}, glm::quat(1, 0, 0, 0));
    // The last two: 4 cm beside the kept copy, then well away.
    const glm::vec3 tries[] = {{0.5f, 60, 0}, {0.9f, 60, 0.3f}, {1.04f, 60, 0}, {3, 60, 0}};
    // The unit boxes overlap while their centres are less than 1 apart along each axis. The second
    // try is 0.9 off in x and 0.3 in z, so it still overlaps; 1.04 in x leaves the 4 cm gap.
    const bool expected[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        copy->transform().SetPosition(tries[i]);
        // One step after each move is all a try gets, so a result that lagged by a step would show
        // the answer for the spot before.
        world.Simulate(0.02f);
        EXPECT_EQ(colliding(copy), expected[i]) << "try " << i;
        // The kept one has not moved, yet its list must follow the copy's: it gains the copy while
        // they overlap and loses it when the copy moves clear.
        EXPECT_EQ(colliding(kept), expected[i]) << "try " << i;
    }

    // The copy ended at x = 3, so at 0.2 this one overlaps just the kept one.
    GameObject* loser = world.Instantiate(*prop, {0.2f, 60, 0}, glm::quat(1, 0, 0, 0));
    world.Simulate(0.02f);
    EXPECT_TRUE(colliding(loser));
    EXPECT_TRUE(colliding(kept));
    world.Destroy(loser);
    // No Simulate follows, so the kept one must hear the end from the destruction itself.
    // Otherwise its list would go on naming an object that is gone, and the spot would seem taken.
    world.Frame(0.0f);
    EXPECT_FALSE(colliding(kept));
    EXPECT_FALSE(colliding(copy));
}

}  // namespace
