#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "tests/engine/physics/physics_fixture.h"

using engine::Camera;
using engine::GameObject;
using twin_test::BoxMesh;
using twin_test::PhysicsTest;

namespace {

// Two cameras side by side, each looking straight down at its own prop, as the split views do.
struct Picking : PhysicsTest {
    GameObject* left = Hull("left", {-20, 0, 0}, BoxMesh(glm::vec3(2)));
    GameObject* right = Hull("right", {20, 0, 0}, BoxMesh(glm::vec3(2)));
    Camera* leftCam = MakeCamera("leftCam", {-20, 10, 0}, {0, 0, 0.5f, 1});
    Camera* rightCam = MakeCamera("rightCam", {20, 10, 0}, {0.5f, 0, 0.5f, 1});

    Picking() { Camera::SetScreenSize(800, 400); }

    Camera* MakeCamera(const char* name, glm::vec3 position, glm::vec4 rect) {
        GameObject* o = world.CreateGameObject(name);
        o->transform().SetPosition(position);
        o->transform().LookAt(position - glm::vec3(0, 1, 0), {0, 0, 1});
        auto* cam = o->AddComponent<Camera>();
        cam->rect = rect;
        return cam;
    }
};

TEST_F(Picking, ScreenRayStartsAtTheCameraAndMeetsTheTopFace) {
    auto hit = physics.RaycastFromScreen(*leftCam, {200, 200});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "left");
    EXPECT_NEAR(hit->point.x, -20.0f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // The far plane ends the ray.
    leftCam->farClipPlane = 5.0f;
    EXPECT_FALSE(physics.RaycastFromScreen(*leftCam, {200, 200}));
}

TEST_F(Picking, ATapGoesThroughTheCameraUnderIt) {
    EXPECT_TRUE(engine::Input::Current().HasWorldPicker());
    EXPECT_EQ(physics.PickObject({200, 200}), left);
    EXPECT_EQ(physics.PickObject({600, 200}), right);
    EXPECT_EQ(physics.PickObject({10, 10}), nullptr);  // beside the prop

    // A layer the camera does not draw cannot be tapped through it.
    right->SetLayer(10);
    rightCam->SetLayerVisible(10, false);
    EXPECT_EQ(physics.PickObject({600, 200}), nullptr);
    // The left view still shows layer 10.
    left->SetLayer(10);
    EXPECT_EQ(physics.PickObject({200, 200}), left);
}

TEST_F(Picking, TheCameraDrawnLastTakesTheTap) {
    // A full-screen camera drawn over the right view, looking at the left prop.
    Camera* over = MakeCamera("over", {-20, 10, 0}, {0, 0, 1, 1});
    over->depth = 5;
    EXPECT_EQ(physics.PickObject({400, 200}), left);
    over->SetEnabled(false);
    EXPECT_EQ(physics.PickObject({400, 200}), nullptr);  // the right camera's edge: no prop
}

}  // namespace
