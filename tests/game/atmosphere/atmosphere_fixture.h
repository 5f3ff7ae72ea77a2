// Shared fixture of the atmosphere tests: a world stepped with explicit deltas and a weather
// object whose humidity and windiness the tests set by hand. The engine's unseeded source is
// seeded per test so that a failure repeats.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/atmosphere/weather_manager.h"

namespace atmosphere_test {

inline constexpr float kDt = 1.0f / 60.0f;

class AtmosphereTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::SeedForTests(1234);
        world = std::make_unique<engine::World>();
        weather = world->CreateGameObject("Weather")->AddComponent<twin::WeatherManager>();
        weather->auto_weather = false;  // the tests set the weather by hand
    }
    void TearDown() override { world.reset(); }

    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i)
            world->Frame(dt);
    }
    void SetWeather(float humidity, float windiness) {
        weather->humidty = humidity;
        weather->windiness = windiness;
    }

    std::unique_ptr<engine::World> world;
    twin::WeatherManager* weather = nullptr;
};

}  // namespace atmosphere_test
