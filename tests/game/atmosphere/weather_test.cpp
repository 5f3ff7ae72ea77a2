// The weather on a headless world: humidity and windiness drift inside the challenge's ranges
// (reversed and equal ranges included), the rain follows the humidity, and lightning is asked
// for only when both pass their thresholds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/atmosphere/particle_system_setters.h"
#include "game/atmosphere/thunder_manager.h"
#include "game/atmosphere/weather_manager.h"

namespace {

using twin::WeatherManager;
using twin::WeatherRanges;

class WeatherTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();

    void TearDown() override {
        world->SetPlaying(false);
        world->Clear();
        world.reset();
    }

    struct Weather {
        WeatherManager* weather = nullptr;
        twin::ThunderManager* thunder = nullptr;
        engine::ParticleSystem* rain = nullptr;
    };
    Weather Make(std::optional<WeatherRanges> ranges) {
        Weather w;
        engine::GameObject* o = world->CreateGameObject("Weather");
        o->SetActive(false);
        w.thunder = o->AddComponent<twin::ThunderManager>();
        engine::GameObject* rain = o->CreateChild("Rain");
        w.rain = rain->AddComponent<engine::ParticleSystem>();
        w.weather = o->AddComponent<WeatherManager>();
        w.weather->pss = rain->AddComponent<twin::ParticleSystemSetters>();
        if (ranges) w.weather->currentRanges = [ranges] { return ranges; };
        o->SetActive(true);
        return w;
    }
};

TEST_F(WeatherTest, TheDriftStaysInsideTheChallengesRangesReversedOrEqual) {
    struct Case {
        const char* name;
        glm::vec2 humidity, windiness;
    };
    const Case cases[] = {
        {"full", {0.0f, 1.0f}, {0.0f, 1.0f}},          {"narrow", {0.3f, 0.8f}, {0.2f, 0.6f}},
        {"reversed", {0.9f, 0.4f}, {0.7f, 0.3f}},      {"equal", {0.45f, 0.45f}, {0.5f, 0.5f}},
        {"dry and still", {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    Weather w = Make(std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WeatherRanges r{c.humidity, c.windiness};
        const float hLo = std::min(c.humidity.x, c.humidity.y);
        const float hHi = std::max(c.humidity.x, c.humidity.y);
        // Windiness never falls below wind_min, even when the range does.
        const float wLo = std::max(w.weather->wind_min, std::min(c.windiness.x, c.windiness.y));
        const float wHi = std::max(w.weather->wind_min, std::max(c.windiness.x, c.windiness.y));
        float hSeenLo = 1, hSeenHi = 0, wSeenLo = 1, wSeenHi = 0;
        for (float t = 0.0f; t < 600.0f; t += 0.37f) {
            const float h = w.weather->HumidityAt(t, &r);
            const float wind = w.weather->WindinessAt(t, &r);
            ASSERT_GE(h, hLo - 1e-6f) << t;
            ASSERT_LE(h, hHi + 1e-6f) << t;
            ASSERT_GE(wind, wLo - 1e-6f) << t;
            ASSERT_LE(wind, wHi + 1e-6f) << t;
            hSeenLo = std::min(hSeenLo, h);
            hSeenHi = std::max(hSeenHi, h);
            wSeenLo = std::min(wSeenLo, wind);
            wSeenHi = std::max(wSeenHi, wind);
        }
        // It drifts across the whole range, not a corner of it.
        EXPECT_NEAR(hSeenLo, hLo, 0.02f);
        EXPECT_NEAR(hSeenHi, hHi, 0.02f);
        EXPECT_NEAR(wSeenLo, wLo, 0.02f);
        EXPECT_NEAR(wSeenHi, wHi, 0.02f);
    }
    // Without a challenge windiness keeps to [wind_min, 1].
    for (float t = 0.0f; t < 600.0f; t += 0.37f) {
        const float wind = w.weather->WindinessAt(t, nullptr);
        ASSERT_GE(wind, 0.1f);
        ASSERT_LE(wind, 1.0f);
    }
}

TEST_F(WeatherTest, ADryChallengeKeepsTheRainOffAndTheSkyClear) {
    engine::GameObject* skyObject = world->CreateGameObject("Sky");
    auto* sky = skyObject->AddComponent<twin::DayNightCycle>();
    Weather w = Make(WeatherRanges{{0.0f, 0.0f}, {0.2f, 0.2f}});
    for (int i = 0; i < 200; ++i) {
        world->Frame(1.0f / 30.0f);
        ASSERT_EQ(w.weather->humidty, 0.0f);
        ASSERT_EQ(sky->rain_ratio, 0.0f);
        ASSERT_EQ(w.rain->EmissionRate(), 0.0f);
        ASSERT_FLOAT_EQ(w.weather->windiness, 0.2f);
    }
}

TEST_F(WeatherTest, TheRainFollowsTheHumidityEveryFrame) {
    engine::GameObject* skyObject = world->CreateGameObject("Sky");
    auto* sky = skyObject->AddComponent<twin::DayNightCycle>();
    Weather w = Make(WeatherRanges{{0.2f, 0.9f}, {0.0f, 1.0f}});
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 600; ++i) {
        world->Frame(1.0f / 30.0f);
        // Set in the step before, read by this frame's update.
        EXPECT_FLOAT_EQ(sky->rain_ratio, w.weather->humidty);
        EXPECT_FLOAT_EQ(w.rain->EmissionRate(), w.weather->humidty * 500.0f);
        lo = std::min(lo, w.weather->humidty);
        hi = std::max(hi, w.weather->humidty);
    }
    EXPECT_LT(lo, hi) << "humidity drifts with game time";
    // Held weather does not drift.
    w.weather->auto_weather = false;
    w.weather->humidty = 0.3f;
    world->Frame(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(w.weather->humidty, 0.3f);
    EXPECT_FLOAT_EQ(w.rain->EmissionRate(), 150.0f);
}

TEST_F(WeatherTest, LightningOnlyWhenBothHumidityAndWindinessPassTheirThreshold) {
    struct Case {
        float humidity, windiness;
        bool strikes;
    };
    for (const Case& c : {Case{0.6f, 1.0f, false}, Case{1.0f, 0.6f, false}, Case{0.6f, 0.6f, false},
                          Case{0.61f, 0.61f, true}, Case{1.0f, 1.0f, true}}) {
        SCOPED_TRACE(testing::Message() << c.humidity << ", " << c.windiness);
        engine::Random::SeedForTests(11);
        Weather w = Make(std::nullopt);
        w.weather->auto_weather = false;
        w.weather->humidty = c.humidity;
        w.weather->windiness = c.windiness;
        // 4000 physics steps: about 20 strikes asked for at 0.005 a step.
        for (int i = 0; i < 400; ++i)
            world->Frame(0.2f);
        if (c.strikes) {
            EXPECT_GT(w.thunder->requests, 5);
            EXPECT_LT(w.thunder->requests, 60);
        } else {
            EXPECT_EQ(w.thunder->requests, 0);
        }
        world->Destroy(&w.weather->gameObject());
        world->Frame(0.0f);
    }
}

TEST_F(WeatherTest, TheFirstWeatherWins) {
    Weather first = Make(std::nullopt);
    Weather second = Make(std::nullopt);
    EXPECT_EQ(WeatherManager::Instance(), first.weather);
    EXPECT_EQ(first.weather->thunder_manager.Get(), first.thunder);
    second.weather->humidty = 0.7f;
    world->Frame(0.1f);
    EXPECT_EQ(second.rain->EmissionRate(), 10.0f) << "its rain keeps the authored rate";
    EXPECT_FLOAT_EQ(second.weather->humidty, 0.7f) << "an idle copy does not drift";
}

}  // namespace
