// The weather hears each generated island through the event, without the generator knowing it.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "game/atmosphere/particle_system_setters.h"
#include "game/atmosphere/wind_manager.h"
#include "tests/game/generation/island_fixture.h"

namespace {

// One effect sits under the generator's object and follows the island radius; the other stands at
// the root and does not. Each generated radius can then be checked on a listener that reacts and
// on one that must stay put.
class IslandListeners : public gen_test::IslandTest {
protected:
    twin::WindManager* wind = nullptr;
    twin::ParticleSystemSetters* islandWide = nullptr;
    twin::ParticleSystemSetters* burst = nullptr;

    void SetUp() override {
        IslandTest::SetUp();
        wind = world.CreateGameObject("Weather")->AddComponent<twin::WindManager>();
        islandWide = Effect("Dust", &gen().gameObject(), true);
        burst = Effect("Burst", nullptr, false);
        world.Frame(0.02f);
    }

    twin::ParticleSystemSetters* Effect(const char* name, engine::GameObject* parent, bool follow) {
        engine::GameObject* o = world.CreateGameObject(name, parent);
        // 1.5 differs from the radii the tests generate (4, 5 and 6), so an effect that still
        // shows it was not resized.
        o->AddComponent<engine::ParticleSystem>()->SetRadius(1.5f);
        auto* setters = o->AddComponent<twin::ParticleSystemSetters>();
        setters->followIslandRadius = follow;
        // Subscriptions are made on enable, so the flag takes effect from the next enable.
        o->SetActive(false);
        o->SetActive(true);
        return setters;
    }

    void Generate(float radius) {
        twin::IslandProperties ip;
        ip.radius = radius;
        ip.biome = twin::Biome::forest;
        // A fixed seed makes each run build the same island, so only the radius varies between
        // calls.
        twin::RandomManager::StartRandomSeeded(3);
        Run(gen().GenerateIsland(ip));
    }
};

TEST_F(IslandListeners, TheWindHoldsTheIslandOnceAndTheIslandWideEffectTakesEachRadius) {
    Generate(4);
    ASSERT_EQ(wind->islands.size(), 1u);
    EXPECT_EQ(wind->islands[0].Get(), &gen().gameObject());
    ASSERT_EQ(wind->island_particles.size(), 1u);
    EXPECT_EQ(wind->island_particles[0].Get(), islandWide);
    EXPECT_FLOAT_EQ(islandWide->Radius(), 4.0f);
    EXPECT_FLOAT_EQ(burst->Radius(), 1.5f) << "an effect that does not follow keeps its radius";

    // The second island comes from the same generator object, so the list stays at one entry while
    // the followed radius goes from 4 to 6.
    Generate(6);
    EXPECT_EQ(wind->islands.size(), 1u) << "the same island is not held twice";
    EXPECT_FLOAT_EQ(islandWide->Radius(), 6.0f);
}

TEST_F(IslandListeners, DisabledListenersHearNothingAndDeadIslandsAreForgotten) {
    wind->gameObject().SetActive(false);
    islandWide->gameObject().SetActive(false);
    Generate(5);
    EXPECT_TRUE(wind->islands.empty());
    EXPECT_FLOAT_EQ(islandWide->Radius(), 1.5f);

    // Only the wind is enabled again; islandWide stays inactive to the end.
    wind->gameObject().SetActive(true);
    wind->AddIsland(world.CreateGameObject("Gone"));
    world.Destroy(world.Find("Gone"));
    world.Frame(0.02f);
    // Two entries would remain here if the destroyed object were still held; generating again
    // leaves just the generator's own.
    Generate(5);
    ASSERT_EQ(wind->islands.size(), 1u);
    EXPECT_EQ(wind->islands[0].Get(), &gen().gameObject());
    EXPECT_EQ(wind->island_particles.size(), 1u);
}

}  // namespace
