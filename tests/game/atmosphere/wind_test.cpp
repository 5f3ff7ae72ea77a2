// The wind: as many breezes as the windiness asks for, the direction drifting but always
// horizontal, the rain tilted and the islands' effects pushed by it, and the world objects
// swaying about their rest pose unless stiff or never set down. Calm air does none of it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "atmosphere_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/atmosphere/breeze.h"
#include "game/atmosphere/particle_system_setters.h"
#include "game/atmosphere/wind_manager.h"
#include "game/data/generated_island.h"
#include "game/generation/island.h"
#include "game/generation/world_object.h"

namespace atmosphere_test {
namespace {

using twin::WindManager;

TEST(WindFormulas, BreezeCountIsTheFloorOfWindinessTimesTheMaximum) {
    struct Case {
        float windiness;
        int max, count;
    } cases[] = {{0.0f, 10, 0}, {1.0f, 10, 10}, {0.55f, 10, 5}, {0.999f, 10, 9},
                 {0.5f, 7, 3},  {1.0f, 0, 0},   {0.3f, -4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(WindManager::BreezeCount(c.windiness, c.max), c.count)
            << c.windiness << " x " << c.max;
}

TEST(WindFormulas, RainFallsStraightInCalmAirAndLeansWithTheWind) {
    const glm::vec3 wind(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(WindManager::RainDirection(wind, 0.0f, 0.4f), glm::vec3(0.0f, -1.0f, 0.0f));
    const glm::vec3 full = WindManager::RainDirection(wind, 1.0f, 0.4f);
    EXPECT_NEAR(full.x, 0.4f, 1e-6f);
    EXPECT_NEAR(full.y, -0.6f, 1e-6f);
    EXPECT_EQ(WindManager::RainDirection(wind, 1.0f, 5.0f), wind) << "the factor is clamped";
}

class WindTest : public AtmosphereTest {
protected:
    void SetUp() override {
        AtmosphereTest::SetUp();
        breeze = engine::GameObject::CreateTemplate("Breeze");
        breeze->AddComponent<engine::TrailRenderer>()->time = 0.5f;
        breeze->AddComponent<twin::Breeze>();
        wind = weather->gameObject().AddComponent<WindManager>();
        wind->breeze_prefab = breeze.get();

        rain = world->CreateGameObject("Rain");
        rain->AddComponent<engine::ParticleSystem>();
        wind->rain = rain->AddComponent<twin::ParticleSystemSetters>();

        islandObject = world->CreateGameObject("Island");
        island = islandObject->AddComponent<twin::Island>();
        engine::GameObject* effect = world->CreateGameObject("Sparkles", islandObject);
        sparkles = effect->AddComponent<engine::ParticleSystem>();
        effect->AddComponent<twin::ParticleSystemSetters>();
    }
    // A world object on the island; `settled` as the placement leaves those it set down.
    twin::WorldObject* AddObject(float rigidity, bool settled) {
        engine::GameObject* o = world->CreateGameObject("Prop", islandObject);
        o->transform().SetLocalRotation(engine::EulerToQuat({0.0f, 33.0f, 0.0f}));
        auto* wo = o->AddComponent<twin::WorldObject>();
        wo->rigidity = rigidity;
        if (settled) wo->Ready();
        island->objects.emplace_back(wo);
        return wo;
    }
    void Announce() {
        twin::GeneratedIsland generated;
        generated.island = islandObject;
        twin::GeneratedIsland::OnIslandGenerated.Invoke(generated);
    }
    int BreezeChildren() const { return wind->transform().childCount(); }

    std::unique_ptr<engine::GameObject> breeze;
    WindManager* wind = nullptr;
    engine::GameObject* rain = nullptr;
    engine::GameObject* islandObject = nullptr;
    twin::Island* island = nullptr;
    engine::ParticleSystem* sparkles = nullptr;
};

TEST_F(WindTest, BreezesFollowTheWindinessUpAndDown) {
    for (auto [windiness, count] : {std::pair{1.0f, 10}, {0.35f, 3}, {0.79f, 7}, {0.0f, 0}}) {
        SetWeather(0.0f, windiness);
        Step(2);
        EXPECT_EQ(wind->breezes.size(), static_cast<size_t>(count)) << windiness;
        EXPECT_EQ(BreezeChildren(), count) << windiness;
    }
}

TEST_F(WindTest, BreezesRecycleThemselvesAndStayWithinReach) {
    SetWeather(0.0f, 1.0f);
    Step(600);  // ten seconds: several lives of every breeze, carried by a strong wind
    ASSERT_EQ(wind->breezes.size(), 10u);
    for (const auto& b : wind->breezes) {
        ASSERT_TRUE(b);
        EXPECT_LE(glm::length(b->transform().position()), 100.0f + 1e-3f);
        EXPECT_GT(b->life_time_left, -kDt);
    }
}

TEST_F(WindTest, TheDirectionDriftsButStaysHorizontalAndOfLengthOne) {
    SetWeather(0.0f, 0.5f);
    wind->wind_to = glm::normalize(glm::vec3(-0.3f, 0.9f, 0.3f));
    const glm::vec3 start = wind->wind_direction;
    for (int i = 0; i < 1200; ++i) {
        Step();
        ASSERT_EQ(wind->wind_direction.y, 0.0f) << "frame " << i;
        ASSERT_NEAR(glm::length(wind->wind_direction), 1.0f, 1e-4f) << "frame " << i;
    }
    EXPECT_LT(glm::dot(start, wind->wind_direction), 0.9f) << "it turned";
}

TEST_F(WindTest, CalmAirLeavesRainStraightEffectsUnpushedAndObjectsAtRest) {
    wind->AddIsland(islandObject);
    twin::WorldObject* limp = AddObject(0.2f, true);
    const glm::quat rest = limp->transform().localRotation();
    SetWeather(1.0f, 0.0f);
    Step(30);
    EXPECT_EQ(wind->breezes.size(), 0u);
    EXPECT_NEAR(glm::dot(-rain->transform().up(), glm::vec3(0, -1, 0)), 1.0f, 1e-5f);
    EXPECT_EQ(sparkles->Force(), glm::vec3(0.0f));
    EXPECT_LT(engine::Angle(limp->transform().localRotation(), rest), 1e-3f);
}

TEST_F(WindTest, WindTiltsTheRainAndPushesTheIslandsEffectsAlongIt) {
    wind->AddIsland(islandObject);
    SetWeather(0.0f, 1.0f);
    Step();
    const glm::vec3 dir = wind->wind_direction;
    const glm::vec3 fall = -rain->transform().up();
    EXPECT_LT(fall.y, -0.5f);
    EXPECT_GT(glm::dot(glm::vec3(fall.x, 0, fall.z), dir), 0.3f) << "leaning downwind";
    EXPECT_NEAR(glm::length(sparkles->Force() - dir), 0.0f, 0.05f);
}

TEST_F(WindTest, OnlyLimpObjectsThatWereSetDownSway) {
    Announce();  // the wind learns the island from the generator's announcement
    ASSERT_EQ(wind->islands.size(), 1u);
    Announce();
    EXPECT_EQ(wind->islands.size(), 1u) << "an island is kept once";
    EXPECT_EQ(wind->island_particles.size(), 1u);

    twin::WorldObject* limp = AddObject(0.2f, true);
    twin::WorldObject* stiff = AddObject(1.0f, true);
    twin::WorldObject* border = AddObject(0.2f, false);  // never set down: wind_cycle_rot -1
    const glm::quat limpRest = limp->transform().localRotation();
    const glm::quat stiffRest = stiff->transform().localRotation();
    const glm::quat borderRest = border->transform().localRotation();
    SetWeather(0.0f, 1.0f);
    float most = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Step();
        most = std::max(most, engine::Angle(limp->transform().localRotation(), limpRest));
        ASSERT_LE(engine::Angle(limp->transform().localRotation(), limpRest),
                  wind->windshake_amp * 0.8f * 1.5f + 1e-3f);
    }
    EXPECT_GT(most, 0.2f) << "the limp one rocks";
    EXPECT_EQ(stiff->transform().localRotation(), stiffRest);
    EXPECT_EQ(border->transform().localRotation(), borderRest);
}

}  // namespace
}  // namespace atmosphere_test
