// Lightning: only in a storm, one strike at a time, the bolt far behind the island as the
// camera sees it, and the flash written into the sky, the light and the bolt's width.
#include <gtest/gtest.h>

#include <cmath>

#include "atmosphere_fixture.h"
#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/atmosphere/thunder.h"
#include "game/atmosphere/thunder_manager.h"

namespace atmosphere_test {
namespace {

using twin::ThunderManager;

TEST(ThunderWeather, OnlyWhenBothHumidityAndWindinessPassPointSix) {
    struct Case {
        float humidity, windiness;
        bool stormy;
    } cases[] = {{0.0f, 0.0f, false},  {0.6f, 1.0f, false}, {1.0f, 0.6f, false},
                 {0.61f, 0.61f, true}, {1.0f, 1.0f, true},  {0.59f, 0.9f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ThunderManager::Stormy(c.humidity, c.windiness), c.stormy)
            << c.humidity << ", " << c.windiness;
    }
}

class ThunderTest : public AtmosphereTest {
protected:
    void SetUp() override {
        AtmosphereTest::SetUp();
        sky = world->CreateGameObject("Sky")->AddComponent<twin::DayNightCycle>();
        pivot = world->CreateGameObject("Pivot");
        light = world->CreateGameObject("Flash")->AddComponent<engine::Light>();
        light->intensity = 0.0f;
        bolt = engine::GameObject::CreateTemplate("Bolt");
        bolt->AddComponent<engine::LineRenderer>();
        bolt->AddComponent<twin::Thunder>();
        manager = world->CreateGameObject("Thunder")->AddComponent<ThunderManager>();
        manager->thunder_prefab = bolt.get();
        manager->thunder_light = light;
        manager->pivot_y = pivot;
        manager->thunder_duration = 0.1f;
        // Rises to 1 and stays: the last value is the strike's last frame.
        manager->thunder_curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
        Step();
    }
    int Bolts() const { return manager->transform().childCount(); }

    twin::DayNightCycle* sky = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::Light* light = nullptr;
    std::unique_ptr<engine::GameObject> bolt;
    ThunderManager* manager = nullptr;
};

TEST_F(ThunderTest, NoStrikeInACalmOrAHalfStormySky) {
    for (auto [h, w] : {std::pair{0.0f, 0.0f}, {0.9f, 0.5f}, {0.5f, 0.9f}}) {
        SetWeather(h, w);
        manager->DoThunder();
        EXPECT_FALSE(manager->Striking()) << h << ", " << w;
        EXPECT_EQ(Bolts(), 0);
    }
}

TEST_F(ThunderTest, OneStrikeAtATimeThatEndsWithItsBoltGoneAndTheFlashAtItsLastValue) {
    SetWeather(0.9f, 0.9f);
    manager->DoThunder();
    ASSERT_TRUE(manager->Striking());
    EXPECT_EQ(Bolts(), 1);
    manager->DoThunder();
    manager->DoThunder();
    EXPECT_EQ(Bolts(), 1) << "a second call during a strike does nothing";

    Step(3);
    EXPECT_TRUE(manager->Striking());
    EXPECT_GT(sky->thunder_ratio, 0.0f);
    EXPECT_GT(light->intensity, 0.0f);
    Step(10);
    EXPECT_FALSE(manager->Striking());
    EXPECT_EQ(Bolts(), 0) << "the bolt is destroyed at the end of the strike";
    EXPECT_NEAR(sky->thunder_ratio, manager->thunder_palette_strenght, 1e-5f)
        << "the ratio keeps the last curve value";
    EXPECT_NEAR(light->intensity, manager->thunder_intensity, 1e-5f);

    manager->DoThunder();
    EXPECT_TRUE(manager->Striking()) << "a new strike once the last one ended";
}

TEST_F(ThunderTest, TheBoltStrikes75AwayBehindTheIslandAsTheCameraLooks) {
    SetWeather(1.0f, 1.0f);
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        pivot->transform().SetRotation(engine::EulerToQuat({0.0f, yaw, 0.0f}));
        manager->DoThunder();
        ASSERT_EQ(Bolts(), 1);
        const glm::vec3 at = manager->transform().GetChild(0)->position();
        EXPECT_FLOAT_EQ(at.y, 10.0f);
        EXPECT_NEAR(glm::length(glm::vec2(at.x, at.z)), 75.0f, 1e-3f);
        const glm::vec3 forward = pivot->transform().forward();
        const float off = glm::degrees(
            std::acos(glm::dot(glm::normalize(glm::vec3(at.x, 0, at.z)), glm::normalize(forward))));
        EXPECT_LE(off, 22.0f + 1e-3f) << "yaw " << yaw;
        Step(10);
    }
}

TEST_F(ThunderTest, AnOrthographicViewKeepsTheBoltInItsUpperPart) {
    auto* cam = world->CreateGameObject("Cam")->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 10.0f;
    cam->SetAspect(1.0f);
    cam->transform().SetPositionAndRotation({0.0f, 30.0f, -50.0f},
                                            engine::EulerToQuat({30.0f, 0.0f, 0.0f}));
    manager->view_camera = cam;
    SetWeather(1.0f, 1.0f);
    manager->DoThunder();
    ASSERT_EQ(Bolts(), 1);
    const glm::vec3 rel =
        manager->transform().GetChild(0)->position() - cam->transform().position();
    EXPECT_NEAR(glm::dot(rel, cam->transform().up()), 9.5f, 1e-3f);
    EXPECT_LE(std::fabs(glm::dot(rel, cam->transform().right())), 7.0f + 1e-3f);
    EXPECT_GT(glm::dot(rel, cam->transform().forward()), 75.0f) << "still far behind";
}

TEST_F(ThunderTest, ABoltStepsDownBySepWithJitterInXAndZ) {
    auto* t = bolt->GetComponent<twin::Thunder>();
    t->sep = 0.5f;
    t->point_count = 12;
    t->DoThunder();
    const auto& points = bolt->GetComponent<engine::LineRenderer>()->positions;
    ASSERT_EQ(points.size(), 12u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].y, -0.5f * static_cast<float>(i));
        EXPECT_GE(points[i].x, 0.0f);
        EXPECT_LE(points[i].x, 1.0f);
        EXPECT_GE(points[i].z, 0.0f);
        EXPECT_LE(points[i].z, 1.0f);
    }
}

}  // namespace
}  // namespace atmosphere_test
