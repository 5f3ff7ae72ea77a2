// The cloud rings: made once, wider and slower outward, turning against the camera's turn
// (a jump of more than 10 degrees excepted) and fading as the camera looks down, without
// touching their meshes while the camera only turns.
#include <gtest/gtest.h>

#include <cmath>

#include "atmosphere_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/mesh.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "game/atmosphere/cloud.h"
#include "game/atmosphere/cloud_controller.h"
#include "game/atmosphere/cloud_manager.h"

namespace atmosphere_test {
namespace {

using twin::CloudController;
using twin::CloudManager;

// Checks the cloud rings in two ways: the static pitch and turn formulas are called directly, then
// a CloudManager is stepped while the tests rotate a yaw pivot and a pitch pivot by hand. A
// pivot's new angle reaches the rings in the next Step(), so each test rotates, steps and then
// compares. The last test drives a single Cloud strip on the base fixture, with no manager.
TEST(CloudFormulas, TheFadeFollowsThePitchAndAJumpDoesNotSpin) {
    EXPECT_FLOAT_EQ(CloudManager::CamFactor(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(CloudManager::CamFactor(40.0f), 0.25f);
    EXPECT_FLOAT_EQ(CloudManager::RotSpeed(3.0f), -3.0f);
    // The answer is the opposite of the turn up to and including 10 degrees; 10.5 already counts
    // as a jump and gives 0.
    EXPECT_FLOAT_EQ(CloudManager::RotSpeed(-10.0f), 10.0f);
    EXPECT_FLOAT_EQ(CloudManager::RotSpeed(10.5f), 0.0f);
    // Raw angles that pass from 355 to 5 differ by 5 - 355 = -350, which is how such a wrap
    // arises.
    EXPECT_FLOAT_EQ(CloudManager::RotSpeed(-350.0f), 0.0f) << "a wrap through 0 is a jump";
}

class CloudsTest : public AtmosphereTest {
protected:
    void SetUp() override {
        // The base creates the world, so it has to run before any object is made here.
        AtmosphereTest::SetUp();
        yaw = world->CreateGameObject("Yaw");
        pitch = world->CreateGameObject("Pitch", yaw);
        // Starting at 30 degrees leaves the rims already faded, so a later tilt to 12 has room to
        // brighten them.
        pitch->transform().SetLocalRotation(engine::EulerToQuat({30.0f, 0.0f, 0.0f}));
        manager = world->CreateGameObject("Clouds")->AddComponent<CloudManager>();
        manager->pivot_y = yaw;
        manager->pivot_x = pitch;
        manager->mat = engine::Material::Create(engine::MaterialShader::Unlit);
        // The pivots and material are set before this first frame; the tests index nubes without
        // stepping again, so the rings must exist after it.
        Step();
    }
    // The yaw can cross the 0/360 seam between two readings, so callers compare readings with
    // DeltaAngle and not by subtraction.
    float RingYaw(int i) const { return manager->nubes[i]->transform().eulerAngles().y; }

    engine::GameObject* yaw = nullptr;
    engine::GameObject* pitch = nullptr;
    CloudManager* manager = nullptr;
};

TEST_F(CloudsTest, SixRingsWiderWithMoreSidesAndSlowerOutwardOnLayer12) {
    ASSERT_EQ(manager->nubes.size(), 6u);
    EXPECT_EQ(manager->transform().position(), glm::vec3(0.0f, -10.0f, 0.0f));
    for (int i = 0; i < 6; ++i) {
        const CloudController& c = *manager->nubes[i];
        EXPECT_EQ(c.gameObject().name(), "cloud" + std::to_string(i));
        EXPECT_EQ(c.gameObject().layer(), 12);
        // From ring 0 to ring 5 the sides go from 10 to 30, the radius from 30 to 80, the speed
        // from 7 to 2 and opacity1 from 0.2 to about 0.033.
        EXPECT_EQ(c.sides, 4 * i + 10);
        EXPECT_FLOAT_EQ(c.radius, 30.0f + 60.0f * i / 6.0f);
        EXPECT_FLOAT_EQ(c.speed, 7.0f - i);
        EXPECT_FLOAT_EQ(c.opacity1, 0.2f - i / 30.0f);
        ASSERT_TRUE(c.mesh());
        // Each ring is a fan: vertex 0 is the centre and every side adds a rim vertex and a
        // triangle, so ring 0 has 11 vertices and 30 indices.
        EXPECT_EQ(c.mesh()->vertices.size(), static_cast<size_t>(c.sides + 1));
        EXPECT_EQ(c.mesh()->triangles.size(), static_cast<size_t>(c.sides * 3));
        EXPECT_EQ(c.mesh()->vertices[0], glm::vec3(0.0f, -15.0f, 0.0f));
        for (size_t v = 1; v < c.mesh()->vertices.size(); ++v) {
            const glm::vec3 p = c.mesh()->vertices[v];
            EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), c.radius, 1e-3f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, c.randomY);
        }
    }
}

TEST_F(CloudsTest, RingsTurnAgainstTheCameraInnerOnesFasterButNotOnAJump) {
    float before[6];
    for (int i = 0; i < 6; ++i)
        before[i] = RingYaw(i);
    yaw->transform().SetRotation(engine::EulerToQuat({0.0f, 4.0f, 0.0f}));
    Step();
    for (int i = 0; i < 6; ++i) {
        const float speed = manager->nubes[i]->speed;
        // For the 4 degree turn, ring 0 with speed 7 moves -2.8 degrees and ring 5 with speed 2
        // moves -0.8.
        EXPECT_NEAR(engine::DeltaAngle(before[i], RingYaw(i)), -4.0f * speed / 10.0f, 1e-3f)
            << "ring " << i;
        before[i] = RingYaw(i);
    }
    Step();
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(engine::DeltaAngle(before[i], RingYaw(i)), 0.0f, 1e-3f) << "still camera";

    yaw->transform().SetRotation(engine::EulerToQuat({0.0f, 40.0f, 0.0f}));
    Step();
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(engine::DeltaAngle(before[i], RingYaw(i)), 0.0f, 1e-3f) << "a 36 degree jump";
}

TEST_F(CloudsTest, LookingDownFadesTheRimsAndOnlyATiltRecolours) {
    // This reference is held across the steps below, so the test relies on the ring recolouring
    // its mesh in place and not replacing it.
    const engine::Mesh& mesh = *manager->nubes[0]->mesh();
    const float factor30 = CloudManager::CamFactor(30.0f);
    EXPECT_NEAR(mesh.colors[1].a, 0.2f * factor30, 1e-5f);
    EXPECT_FLOAT_EQ(mesh.colors[0].a, manager->nubes[0]->opacity2) << "the centre is not faded";

    const uint64_t version = mesh.version();
    yaw->transform().SetRotation(engine::EulerToQuat({0.0f, 5.0f, 0.0f}));
    Step(5);
    EXPECT_EQ(mesh.version(), version) << "turning and bobbing leave the mesh alone";

    pitch->transform().SetLocalRotation(engine::EulerToQuat({12.0f, 0.0f, 0.0f}));
    Step();
    EXPECT_GT(mesh.version(), version);
    EXPECT_NEAR(mesh.colors[1].a, 0.2f * CloudManager::CamFactor(12.0f), 1e-5f);
    EXPECT_GT(mesh.colors[1].a, 0.2f * factor30) << "a flatter view shows them more";
}

// The strip is two rows of five vertices: four quads of two triangles give the 24 indices. Indices
// 0 to 4 are the rippling row, bounded by amp, and j + 5 is the vertex opposite.
TEST_F(AtmosphereTest, ACloudStripRipplesItsFirstRowOnly) {
    auto* cloud = world->CreateGameObject("Strip")->AddComponent<twin::Cloud>();
    cloud->amp = 0.5f;
    Step(3);
    ASSERT_TRUE(cloud->mesh);
    ASSERT_EQ(cloud->mesh->vertices.size(), 10u);
    EXPECT_EQ(cloud->mesh->triangles.size(), 24u);
    for (size_t j = 0; j < 5; ++j) {
        EXPECT_LE(std::fabs(cloud->mesh->vertices[j].z), 0.5f + 1e-5f);
        EXPECT_FLOAT_EQ(cloud->mesh->vertices[j + 5].z, cloud->w) << "the far row stays";
    }
}

}  // namespace
}  // namespace atmosphere_test
