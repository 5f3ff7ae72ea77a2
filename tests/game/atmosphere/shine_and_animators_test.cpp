// Light shafts along the sun's rays and the small looping animators, on a stepped world.
#include <gtest/gtest.h>

#include <cmath>

#include "atmosphere_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/mesh.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "game/atmosphere/looping_animators.h"
#include "game/atmosphere/shine.h"
#include "game/atmosphere/shine_child.h"

namespace atmosphere_test {
namespace {

// Steps a shine under a rotated sun and compares its rotation, its child's intensity and the
// child's mesh with values worked out from the sun, then runs the turning, drifting and scaling
// components for one second and checks where they end. Both tests set the fields first and read
// the results after stepping.
TEST_F(AtmosphereTest, AShineLiesAlongTheSunAndSlidesByItsYawFromTheAngleOfMostLight) {
    engine::GameObject* sun = world->CreateGameObject("Sun");
    // The sun is not handed to the shine, which has to find it in the world, so the tag and the
    // Light are in place before the first step.
    sun->SetTag("SunLight");
    sun->AddComponent<engine::Light>();
    sun->transform().SetRotation(engine::EulerToQuat({40.0f, 120.0f, 0.0f}));
    engine::GameObject* o = world->CreateGameObject("Shine");
    auto* shine = o->AddComponent<twin::Shine>();
    engine::GameObject* c = world->CreateGameObject("ShineChild", o);
    c->AddComponent<engine::MeshFilter>();
    shine->child = c->AddComponent<twin::ShineChild>();
    Step(2);

    // The extra -90 about X is applied in the sun's own frame, which brings the shine's Y axis
    // onto the line of the sun's forward axis.
    const glm::quat want = sun->transform().rotation() * engine::EulerToQuat({-90.0f, 0.0f, 0.0f});
    EXPECT_LT(engine::Angle(o->transform().rotation(), want), 1e-2f);
    const float yaw = o->transform().eulerAngles().y;
    // Intensity is the shine's angular distance from yaw 45 as a share of 180: a yaw of 120 would
    // give 75 / 180, about 0.417.
    EXPECT_NEAR(shine->child->intensity, std::fabs(engine::DeltaAngle(45.0f, yaw)) / 180.0f, 1e-5f);
    const auto& mesh = c->GetComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertices.size(), 6u);
    EXPECT_FLOAT_EQ(mesh->colors[0].a, 0.2f) << "a faint centre";
    EXPECT_FLOAT_EQ(mesh->colors[2].a, 0.0f) << "transparent ends";
}

TEST_F(AtmosphereTest, LoopingAnimatorsTurnDriftAndBreathe) {
    engine::GameObject* o = world->CreateGameObject("Spinner");
    o->AddComponent<twin::Rotate>()->rot = {0.0f, 90.0f, 0.0f};
    o->AddComponent<twin::Move>()->moveX = {0.0f, 0.0f, 2.0f};
    engine::GameObject* b = world->CreateGameObject("Breather");
    auto* breathe = b->AddComponent<twin::SineBehaviour>();
    breathe->amplitude = 0.25f;
    Step(60);
    // Sixty frames of 1/60 s turn the spinner 90 degrees. Moving at 2 units a second while turning
    // pi/2 radians a second follows a circle of radius 4/pi, and the chord of a quarter of it is
    // that radius times the square root of 2, about 1.80. The tolerance covers the stepping.
    EXPECT_NEAR(o->transform().eulerAngles().y, 90.0f, 0.5f);
    // Along its own forward, which turned from +Z toward +X on the way.
    EXPECT_NEAR(glm::length(o->transform().position()),
                2.0f * 2.0f / glm::pi<float>() * std::sqrt(2.0f), 0.1f);
    const float y = b->transform().localScale().y;
    EXPECT_GE(y, 0.75f - 1e-5f);
    EXPECT_LE(y, 1.25f + 1e-5f);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace atmosphere_test
