/*
 * Checks how colliders become bodies in a physics world and how they follow later changes to their
 * object. A collider has a body only while it belongs to a world with physics, is enabled and has
 * a usable shape, so the tests count bodies, cast rays and read the trigger log to see which are
 * present. Changes to meshes and transforms are picked up by the next query or step. Most rays go
 * straight down from y = 5, so the height of the hit gives the top of the shape.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "tests/engine/physics/physics_fixture.h"

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::MeshCollider;
using engine::PhysicsWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using twin_test::BoxMesh;
using twin_test::ExpectNear;
using twin_test::PhysicsTest;

namespace {

using Colliders = PhysicsTest;

TEST_F(Colliders, TemplateMakesNothingAndItsCopyCollides) {
    // A template lies outside the world, so its colliders attach to nothing; only copies made by
    // Instantiate get bodies.
    auto prop = GameObject::CreateTemplate("pine");
    auto* hull = prop->AddComponent<MeshCollider>();
    hull->sharedMesh = BoxMesh(glm::vec3(1));
    hull->convex = true;
    hull->isTrigger = true;
    prop->AddComponent<twin_test::TriggerLog>()->log = &log;
    GameObject* part = prop->CreateChild("pine_diff");
    // Raised by one so that in a copy this box is above the hull, and a ray from above reaches the
    // child first.
    part->transform().SetLocalPosition({0, 1, 0});
    part->AddComponent<BoxCollider>()->isTrigger = true;
    EXPECT_EQ(physics.BodyCount(), 0);
    EXPECT_EQ(hull->attachedWorld(), nullptr);
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}));

    Hull("rock", {4, 0, 0}, BoxMesh(glm::vec3(1)));
    // Both boxes are one unit wide: the rock covers x from 3.5 to 4.5 and the copy from 3 to 4, so
    // they overlap by half a unit and must report each other.
    GameObject* copy = world.Instantiate(*prop, {3.5f, 0, 0}, glm::quat(1, 0, 0, 0));
    physics.SyncTransforms();  // the rock got its mesh after it was enabled
    // The rock, the copy's hull and the box on the copy's child.
    EXPECT_EQ(physics.BodyCount(), 3);
    EXPECT_EQ(hull->attachedWorld(), nullptr);  // the template stays out
    EXPECT_EQ(copy->GetComponent<Collider>()->attachedWorld(), &physics);
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("rock enter pine", "pine enter rock"));
    auto hit = physics.Raycast({3.5f, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &copy->transform().GetChild(0)->gameObject());

    // A second copy is a collider of its own.
    world.Instantiate(*prop, {-10, 0, 0}, glm::quat(1, 0, 0, 0));
    // Each copy brings two bodies, its hull and its child's box, so 3 becomes 5.
    EXPECT_EQ(physics.BodyCount(), 5);
    EXPECT_TRUE(physics.Raycast({-10, 5, 0}, {0, -1, 0}));
}

TEST(PhysicsInstall, PicksUpLiveCollidersAndIsInstalledOnce) {
    engine::World world;
    GameObject* a = world.CreateGameObject("a");
    a->AddComponent<BoxCollider>();
    GameObject* off = world.CreateGameObject("off");
    off->AddComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(PhysicsWorld::Of(world), nullptr);

    // Install looks for colliders that were there before it; the disabled one is left out, hence
    // one body. A second call returns the same world and does not add another.
    PhysicsWorld& physics = PhysicsWorld::Install(world);
    EXPECT_EQ(&PhysicsWorld::Install(world), &physics);
    EXPECT_EQ(PhysicsWorld::Of(world), &physics);
    EXPECT_EQ(physics.BodyCount(), 1);
    EXPECT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST(PhysicsInstall, ReplacingTheStepperDetachesEveryCollider) {
    engine::World world;
    PhysicsWorld::Install(world);
    GameObject* a = world.CreateGameObject("a");
    auto* box = a->AddComponent<BoxCollider>();
    ASSERT_NE(box->attachedWorld(), nullptr);
    // Taking the stepper away ends the physics world while the collider lives on, so the
    // collider's link to it has to be cleared. Disabling, destroying and running a frame
    // afterwards would otherwise follow a dead pointer.
    world.SetPhysicsStepper(nullptr);
    EXPECT_EQ(PhysicsWorld::Of(world), nullptr);
    EXPECT_EQ(box->attachedWorld(), nullptr);
    box->SetEnabled(false);  // nothing left to tell
    world.Destroy(a);
    world.Frame(0.02f);
}

TEST_F(Colliders, BoundsFollowTheTransformAlsoWhileDisabled) {
    GameObject* o = world.CreateGameObject("o");
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {2, 1, 2};
    box->center = {0, 0.5f, 0};
    o->transform().SetPosition({1, 2, 3});
    o->transform().SetRotation(engine::AngleAxis(45.0f, {0, 1, 0}));
    engine::Bounds b = box->bounds();
    // The local centre is added to the position: 2 + 0.5 = 2.5 in y.
    ExpectNear(b.center, {1, 2.5f, 3});
    // Turned by 45 degrees, the square base with half sides of 1 reaches cos 45 + sin 45 = sqrt(2)
    // along x and z; the height is unchanged.
    ExpectNear(b.extents, {std::sqrt(2.0f), 0.5f, std::sqrt(2.0f)});

    auto* mesh = o->AddComponent<MeshCollider>();
    mesh->sharedMesh = BoxMesh({1, 2, 4});
    mesh->convex = true;
    // Bounds are worked out from the mesh and the transform, so they need no body and are right
    // for a disabled collider.
    mesh->SetEnabled(false);
    o->transform().SetRotation(glm::quat(1, 0, 0, 0));
    o->transform().SetLocalScale({2, 1, 1});
    b = mesh->bounds();
    ExpectNear(b.center, {1, 2, 3});
    // Half of (1, 2, 4) is (0.5, 1, 2), and the x scale of 2 makes the first of these 1.
    ExpectNear(b.extents, {1, 1, 2});

    mesh->sharedMesh = std::make_shared<engine::Mesh>();  // an empty mesh: a point at the object
    b = mesh->bounds();
    ExpectNear(b.center, {1, 2, 3});
    ExpectNear(b.extents, {0, 0, 0});
}

TEST_F(Colliders, AMeshGivenOrEditedLaterIsPickedUp) {
    // Loaders give the collider an empty mesh first, and the real one after.
    GameObject* o = Ground("ground", std::make_shared<engine::Mesh>());
    auto* collider = o->GetComponent<MeshCollider>();
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_EQ(physics.BodyCount(), 0);

    // No sync is called here: the raycast itself notices the new mesh and builds the body.
    collider->sharedMesh = twin_test::FlatGround();
    auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);

    for (glm::vec3& v : collider->sharedMesh->vertices)
        v.y = 1.5f;
    // The pointer to the mesh is the same as before, so an edit in place is seen only when the
    // mesh is marked as changed.
    collider->sharedMesh->MarkChanged();
    hit = physics.Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-4f);

    collider->convex = true;  // now a flat hull
    hit = physics.Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
}

TEST_F(Colliders, EveryCopyOfAMeshSharesItsShapesButKeepsItsOwnScale) {
    auto mesh = BoxMesh(glm::vec3(1));
    GameObject* small = Hull("small", {0, 0, 0}, mesh);
    GameObject* big = Hull("big", {5, 0, 0}, mesh);
    // Scale belongs to the object and not to the mesh, so both colliders can use one mesh: half a
    // unit high gives 0.5 for the small one and 3 * 0.5 = 1.5 for the big one.
    big->transform().SetLocalScale(glm::vec3(3));
    auto hitSmall = physics.Raycast({0, 5, 0}, {0, -1, 0});
    auto hitBig = physics.Raycast({5, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hitSmall && hitBig);
    EXPECT_NEAR(hitSmall->point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hitBig->point.y, 1.5f, 1e-3f);
    EXPECT_EQ(small->GetComponent<MeshCollider>()->sharedMesh,
              big->GetComponent<MeshCollider>()->sharedMesh);
}

TEST_F(Colliders, BadMeshesAreLoggedAndLeaveWhatIsUsable) {
    engine::LogCapture capture;
    auto mesh = twin_test::FlatGround(2.0f);
    mesh->name = "broken_ground";
    // The entries 0, 999, 1 make a complete triangle with a bad index, and the 2 after them is the
    // start of a triangle that is never finished. Both are dropped, and the good triangles still
    // stop the ray.
    mesh->triangles.push_back(0);
    mesh->triangles.push_back(999);
    mesh->triangles.push_back(1);
    mesh->triangles.push_back(2);  // not a multiple of three any more
    mesh->vertices.push_back({std::nanf(""), 0, 0});
    Ground("ground", mesh);
    auto hit = physics.Raycast({0.5f, 5, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "'broken_ground' field 'triangles'"));

    auto line = std::make_shared<engine::Mesh>();
    line->name = "stick";
    // Three points on one line enclose no volume, so no hull can be made and the object gets no
    // shape.
    line->vertices = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    Hull("stick", {3, 0, 0}, line);
    EXPECT_FALSE(physics.Raycast({3, 0.5f, -5}, {0, 0, 1}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "'stick' field 'vertices'"));
}

TEST_F(Colliders, ZeroScaleLeavesTheColliderOutUntilItGrows) {
    GameObject* a = Hull("a", {0, 0, 0}, BoxMesh(glm::vec3(1)));
    Hull("b", {0.5f, 0, 0}, BoxMesh(glm::vec3(1)));
    // A shape cannot be scaled to nothing, so the collider stays out of the simulation and its
    // overlap with b goes unreported.
    a->transform().SetLocalScale({0, 0, 0});
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());
    // At x = -0.3 only a could be hit, since b begins at 0.
    EXPECT_FALSE(physics.Raycast({-0.3f, 5, 0}, {0, -1, 0}));
    a->transform().SetLocalScale({1, 1, 1});
    Step();
    // Growing back brings the collider in again, and the overlap counts as a new one that both
    // sides are told about.
    EXPECT_THAT(log.Take(), ElementsAre("a enter b", "b enter a"));
}

}  // namespace
