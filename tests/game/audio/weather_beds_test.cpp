// The rain and wind beds: two loops that start silent and follow humidity and windiness up to
// their entries' volumes, and stop when the beds go.
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/audio/audio_source.h"
#include "game/atmosphere/weather_beds.h"
#include "game/atmosphere/weather_manager.h"

namespace {

constexpr const char* kLibrary = R"({
  "audioPlayerPrefab": {"fadeTime": 0.5},
  "sfx_mixer": "B_SFX", "music_mixer": "B_Music", "voice_mixer": "B_Voice",
  "clips": [
    {"id": "rain", "clipIds": ["clips/rain.wav"], "volume": 0.5},
    {"id": "wind", "clipIds": ["clips/wind.wav"], "volume": 0.8}
  ]
})";

class Beds : public audio_test::AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        WriteClip("rain", 2.0f);
        WriteClip("wind", 2.0f);
        MakeLibrary(kLibrary);
        StartPlayer();
        weather = world->CreateGameObject("Weather")->AddComponent<twin::WeatherManager>();
        weather->auto_weather = false;
        // As the scene builds it: the ids set after the component is added and enabled.
        beds = world->CreateGameObject("Beds")->AddComponent<twin::WeatherBeds>();
        beds->rain_audio = "rain";
        beds->wind_audio = "wind";
        world->Frame(0.1f);
    }
    // The playing loops of the pool, by clip volume order: rain first.
    std::vector<engine::AudioSource*> Loops() const {
        std::vector<engine::AudioSource*> out;
        for (const auto& s : twin::AudioPlayer::state().using_sources_loop)
            if (s && s->IsPlaying()) out.push_back(s.Get());
        return out;
    }

    twin::WeatherManager* weather = nullptr;
    twin::WeatherBeds* beds = nullptr;
};

TEST_F(Beds, SilentInCalmDryAirThenFollowingTheWeatherToTheEntryVolumes) {
    auto loops = Loops();
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_FLOAT_EQ(loops[0]->volume(), 0.0f);
    EXPECT_FLOAT_EQ(loops[1]->volume(), 0.0f);

    weather->humidty = 1.0f;
    weather->windiness = 0.5f;
    Step(6.0f);
    EXPECT_NEAR(loops[0]->volume(), 0.5f, 0.01f) << "rain at its entry volume";
    EXPECT_NEAR(loops[1]->volume(), 0.4f, 0.01f) << "wind at half its entry volume";

    weather->humidty = 0.0f;
    Step(6.0f);
    EXPECT_NEAR(loops[0]->volume(), 0.0f, 0.01f);

    beds->gameObject().SetActive(false);
    EXPECT_TRUE(Loops().empty()) << "the loops stop with the beds";
}

}  // namespace
