// The atmosphere in the real "Game" scene: an island of a seed is the same with the atmosphere
// on or off, at any hour and in any weather, and the views draw the island over the sky.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/atmosphere/atmosphere_builder.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/atmosphere/particle_system_setters.h"
#include "game/atmosphere/star.h"
#include "game/atmosphere/weather_manager.h"
#include "tests/game/scenes/game_scene_fixture.h"

using scene_test::GameSceneTest;
using twin::AtmosphereBuilder;
using twin::AtmosphereLaunch;

namespace {

// The launch overrides for one scene start, put back afterwards.
class LaunchFor {
public:
    explicit LaunchFor(AtmosphereLaunch launch) : m_before(AtmosphereBuilder::launch) {
        AtmosphereBuilder::launch = launch;
    }
    ~LaunchFor() { AtmosphereBuilder::launch = m_before; }

private:
    AtmosphereLaunch m_before;
};

class AtmosphereScene : public GameSceneTest {
protected:
    std::vector<std::string> IslandWith(AtmosphereLaunch launch, int level) {
        LaunchFor scoped(launch);
        FreePlay()->Current_level(level);
        Start(FreePlay());
        EXPECT_TRUE(WaitForPlay());
        // Some sky and weather later, the island is still the one generated.
        Step(60);
        return Layout();
    }
};

TEST_F(AtmosphereScene, AnIslandIsTheSameWithTheAtmosphereOnOrOffAtAnyHourAndWeather) {
    for (int level : {0, 7}) {
        SCOPED_TRACE(level);
        const std::vector<std::string> plain = IslandWith({false, {}, {}}, level);
        ASSERT_GT(plain.size(), 20u);
        EXPECT_EQ(twin::DayNightCycle::Instance(), nullptr);
        EXPECT_EQ(IslandWith({true, 0.0f, glm::vec2(1.0f, 1.0f)}, level), plain) << "stormy night";
        EXPECT_EQ(IslandWith({true, 12.0f, glm::vec2(0.0f, 0.1f)}, level), plain) << "clear noon";
        EXPECT_EQ(IslandWith({true, {}, {}}, level), plain) << "a random hour, drifting weather";
    }
}

TEST_F(AtmosphereScene, TheViewsDrawTheIslandOverTheSkyCamera) {
    LaunchFor scoped({true, 0.0f, glm::vec2(0.8f, 0.7f)});
    Start(FreePlay());
    ASSERT_TRUE(WaitForPlay());
    engine::Camera* sky = AtmosphereBuilder::SkyCamera(*world);
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->cullingMask, 1u << AtmosphereBuilder::kSkyLayer);
    auto* rig = world->FindObjectOfType<twin::CameraControl>();
    ASSERT_TRUE(rig);
    for (engine::Camera* view : {rig->cam_01.Get(), rig->cam_02.Get(), rig->cam_center.Get()}) {
        ASSERT_TRUE(view);
        EXPECT_GT(view->depth, sky->depth);
        EXPECT_EQ(view->clearFlags, engine::CameraClearFlags::Depth);
        EXPECT_FALSE(view->Sees(AtmosphereBuilder::kSkyLayer));
    }
    // Held as asked: midnight, and the weather does not drift.
    twin::DayNightCycle* cycle = twin::DayNightCycle::Instance();
    ASSERT_TRUE(cycle);
    EXPECT_NEAR(cycle->dayNight, 0.0f, 1e-4f);
    twin::WeatherManager* weather = twin::WeatherManager::Instance();
    ASSERT_TRUE(weather && weather->pss);
    EXPECT_FLOAT_EQ(weather->humidty, 0.8f);
    EXPECT_FLOAT_EQ(cycle->rain_ratio, 0.8f);
    EXPECT_GT(weather->pss->ParticleSystem()->particleCount(), 0) << "it rains";
    // The stars follow the rig's turn by their share.
    auto* stars = world->FindObjectOfType<twin::StarManager>();
    ASSERT_TRUE(stars);
    EXPECT_EQ(stars->pivot_x.Get(), &rig->gameObject());
    EXPECT_EQ(stars->gameObject().GetComponentsInChildren<twin::Star>().size(), 450u);
}

}  // namespace
