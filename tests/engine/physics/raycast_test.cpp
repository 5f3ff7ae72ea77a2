#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/math_util.h"
#include "tests/engine/physics/physics_fixture.h"

using engine::Collider;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::RaycastHit;
using twin_test::BoxMesh;
using twin_test::ExpectNear;
using twin_test::GridMesh;
using twin_test::PhysicsTest;

namespace {

constexpr uint32_t kGround = 1u << 11;
const glm::vec3 kDown{0, -1, 0};

using Raycasting = PhysicsTest;

// Ground meshes with a known plane, cast straight down as the settling does.
struct GroundCase {
    const char* name;
    float slope;       // mesh height = slope * x
    glm::vec3 scale;   // of the ground object
    glm::vec3 from;    // ray origin, straight down
    glm::vec3 point;   // expected hit
    glm::vec3 normal;  // expected, before normalising
};

class GroundRayTest : public PhysicsTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundRayTest, HitsTheTrianglesWithPointNormalAndDistance) {
    const GroundCase& c = GetParam();
    float slope = c.slope;
    GameObject* ground =
        Ground("ground", GridMesh(10.0f, 6, [slope](float x, float) { return slope * x; }), 11);
    ground->transform().SetLocalScale(c.scale);

    auto hit = physics.Raycast(c.from, kDown, PhysicsWorld::kInfinity, kGround);
    ASSERT_TRUE(hit);
    ExpectNear(hit->point, c.point);
    ExpectNear(hit->normal, glm::normalize(c.normal));
    EXPECT_NEAR(hit->distance, c.from.y - c.point.y, 1e-3f);
    EXPECT_EQ(hit->collider.Get(), ground->GetComponent<Collider>());
}

// An unlimited ray ends just past everything in the world, but where it hits must not follow
// what else is there or whether a physics step has run since the ground was enabled: islands
// settle their objects with it at every frame rate and beside other scenery.
TEST_F(Raycasting, AnUnlimitedRayHitsTheSamePointWhateverElseTheWorldHolds) {
    Ground("ground", GridMesh(10.0f, 6, [](float x, float z) { return 0.37f * x + 0.11f * z; }),
           11);
    const glm::vec3 from(1.37f, 60.0f, 2.11f);
    auto first = physics.Raycast(from, kDown, PhysicsWorld::kInfinity, kGround);
    ASSERT_TRUE(first);
    Box("far", glm::vec3(0, 0, 300), glm::vec3(1));
    auto beside = physics.Raycast(from, kDown, PhysicsWorld::kInfinity, kGround);
    physics.Step(0.02f);
    auto stepped = physics.Raycast(from, kDown, PhysicsWorld::kInfinity, kGround);
    ASSERT_TRUE(beside && stepped);
    EXPECT_EQ(beside->point, first->point);
    EXPECT_EQ(stepped->point, first->point);
    EXPECT_EQ(stepped->normal, first->normal);
    ExpectNear(first->point, glm::vec3(1.37f, 0.37f * 1.37f + 0.11f * 2.11f, 2.11f));
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, GroundRayTest,
    ::testing::Values(
        GroundCase{"flat", 0.0f, {1, 1, 1}, {1.3f, 60, 2.1f}, {1.3f, 0, 2.1f}, {0, 1, 0}},
        GroundCase{"slope", 0.5f, {1, 1, 1}, {2, 10, 0.7f}, {2, 1, 0.7f}, {-0.5f, 1, 0}},
        // Stretched twice as tall: the plane y = x, whose normal leans twice as much.
        GroundCase{"slope_stretched", 0.5f, {1, 2, 1}, {2, 10, 0.7f}, {2, 2, 0.7f}, {-1, 1, 0}},
        GroundCase{"far_above", 0.0f, {3, 1, 3}, {-25, 5000, 12}, {-25, 0, 12}, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Raycasting, ConvexHullGivesTheFaceItMeets) {
    GameObject* box = Hull("box", {0, 0, 5}, BoxMesh(glm::vec3(2)));
    auto hit = physics.Raycast({0.3f, 0.2f, 0}, {0, 0, 2});  // direction need not be unit
    ASSERT_TRUE(hit);
    ExpectNear(hit->point, {0.3f, 0.2f, 4});
    ExpectNear(hit->normal, {0, 0, -1});
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_EQ(hit->collider.Get(), box->GetComponent<Collider>());

    // Turned 45 degrees about y, the box shows an edge at z = 5 - sqrt(2); from the side, a
    // face whose normal points back along the ray's side.
    box->transform().SetRotation(engine::AngleAxis(45.0f, {0, 1, 0}));
    hit = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(2.0f), 1e-3f);
    hit = physics.Raycast({-0.5f, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(2.0f) + 0.5f, 1e-3f);
    ExpectNear(hit->normal, glm::normalize(glm::vec3(-1, 0, -1)));
}

TEST_F(Raycasting, LengthLimitsTheRayAndUnlimitedReachesAnything) {
    Hull("box", {0, 0, 500}, BoxMesh(glm::vec3(2)));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 498.0f));
    auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 499.5f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 499.0f, 1e-2f);
    hit = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 499.0f, 1e-2f);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(Raycasting, MaskPicksLayersAndTheNearestOnThemWins) {
    GameObject* near = Hull("near", {0, 0, 3}, BoxMesh(glm::vec3(1)));
    GameObject* far = Hull("far", {0, 0, 6}, BoxMesh(glm::vec3(1)));
    GameObject* ground =
        Ground("ground", GridMesh(10.0f, 4, [](float, float) { return 0.0f; }), 11);
    ground->transform().SetRotation(engine::AngleAxis(-90.0f, {1, 0, 0}));  // a wall at z = 0
    ground->transform().SetPosition({0, 0, 9});
    near->SetLayer(3);
    far->SetLayer(5);
    // A layer that overlaps nothing is still hit by rays.
    for (int l = 0; l < 32; ++l)
        physics.SetLayerCollision(5, l, false);

    auto first = [&](uint32_t mask) {
        auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, mask);
        return hit ? hit->collider->name() : std::string("none");
    };
    EXPECT_EQ(first(PhysicsWorld::kAllLayers), "near");
    EXPECT_EQ(first(1u << 5), "far");
    EXPECT_EQ(first(kGround), "ground");
    EXPECT_EQ(first((1u << 5) | kGround), "far");
    EXPECT_EQ(first(1u << 4), "none");
    EXPECT_EQ(first(0), "none");

    auto all = physics.RaycastAll({0, 0, 0}, {0, 0, 1});
    std::vector<std::string> names;
    for (const RaycastHit& h : all)
        names.push_back(h.collider->name());
    EXPECT_THAT(names, ::testing::ElementsAre("near", "far", "ground"));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(all[1].distance, 5.5f, 1e-3f);
    EXPECT_NEAR(all[2].distance, 9.0f, 1e-3f);
}

TEST_F(Raycasting, AllHitsNameATriangleMeshOnceWhereTrianglesMeet) {
    // Straight down through a grid vertex, where six triangles meet.
    Ground("ground", GridMesh(4.0f, 4, [](float, float) { return 0.0f; }), 11);
    auto all = physics.RaycastAll({1, 5, 1}, kDown);
    ASSERT_EQ(all.size(), 1u);
    ExpectNear(all[0].point, {1, 0, 1});
}

TEST_F(Raycasting, FindsObjectsWhereTheyAreNowWithoutAStep) {
    GameObject* box = Hull("box", {0, 0, 0}, BoxMesh(glm::vec3(1)));
    Step();
    box->transform().SetPosition({10, 0, 0});
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, kDown));
    auto hit = physics.Raycast({10, 5, 0}, kDown);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);

    // Moved through a parent, and grown, still without a step.
    GameObject* parent = world.CreateGameObject("parent");
    box->transform().SetParent(&parent->transform());
    parent->transform().SetPosition({-20, 0, 0});
    parent->transform().SetLocalScale({1, 4, 1});
    hit = physics.Raycast({-10, 5, 0}, kDown);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
}

TEST_F(Raycasting, DisabledCollidersAreNotHit) {
    GameObject* box = Hull("box", {0, 0, 0}, BoxMesh(glm::vec3(1)));
    box->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, kDown));
    box->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(physics.Raycast({0, 5, 0}, kDown));
}

TEST_F(Raycasting, HitsTriggersAndSolidsAlike) {
    Box("solid", {0, 0, 0}, glm::vec3(1), false);
    Box("trigger", {0, 0, 3}, glm::vec3(1), true);
    EXPECT_THAT(physics.RaycastAll({0, 0, -5}, {0, 0, 1}).size(), 2u);
}

TEST_F(Raycasting, DegenerateRaysHitNothing) {
    Hull("box", {0, 0, 0}, BoxMesh(glm::vec3(1)));
    const float nan = std::nanf("");
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, 0, 0}));
    EXPECT_FALSE(physics.Raycast({0, nan, 0}, kDown));
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, nan, 0}));
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, kDown, -1.0f));
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, kDown, nan));
    EXPECT_TRUE(physics.RaycastAll({0, 5, 0}, {0, 0, 0}).empty());
}

TEST_F(Raycasting, NothingToHitInAnEmptyWorld) {
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, kDown));
    EXPECT_TRUE(physics.RaycastAll({0, 0, 0}, kDown).empty());
}

}  // namespace

// The island top is reshaped in place every level; its triangle tree is refitted, not rebuilt,
// and must still answer for the new shape (and be built again when the triangles change).
TEST_F(Raycasting, AGroundEditedInPlaceIsHitWhereItIsNow) {
    std::shared_ptr<engine::Mesh> mesh = GridMesh(4.0f, 4, [](float, float) { return 0.0f; });
    Ground("ground", mesh, 11);
    auto hit = physics.Raycast({1.5f, 5, 0.5f}, kDown, PhysicsWorld::kInfinity, kGround);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);

    for (glm::vec3& v : mesh->vertices) v.y = 2.0f + 0.5f * v.x;
    mesh->MarkChanged();
    hit = physics.Raycast({1.5f, 5, 0.5f}, kDown, PhysicsWorld::kInfinity, kGround);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.75f, 1e-4f);
    ExpectNear(hit->normal, glm::normalize(glm::vec3(-0.5f, 1, 0)));
    // Higher than anything the first shape reached: the tree's bounds grew too.
    for (glm::vec3& v : mesh->vertices) v.y = 40.0f;
    mesh->MarkChanged();
    hit = physics.Raycast({1.5f, 50, 0.5f}, kDown, PhysicsWorld::kInfinity, kGround);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 40.0f, 1e-4f);

    // Now only half the grid: the cells that are gone are not hit.
    mesh->triangles.resize(mesh->triangles.size() / 2);
    mesh->MarkChanged();
    EXPECT_FALSE(physics.Raycast({1.5f, 50, 3.5f}, kDown, PhysicsWorld::kInfinity, kGround));
    EXPECT_TRUE(physics.Raycast({1.5f, 50, -3.5f}, kDown, PhysicsWorld::kInfinity, kGround));
}
