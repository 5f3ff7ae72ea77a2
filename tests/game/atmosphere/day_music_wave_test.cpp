// A whole day of the sky heard through OpenAL Soft's wave backend: a day layer on the left and
// a night layer on the right follow the cycle's day level, so the night rises as the day falls.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "game/atmosphere/atmosphere_builder.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/audio/music_manager.h"
#include "tests/game/audio/audio_fixture.h"
#include "tests/support/wave_backend.h"

using engine::AudioDevice;
using twin::Biome;
using twin::MusicManager;

namespace {

const twin_test::WaveBackend& kWave = twin_test::WaveBackend::Add("day-music-wave");

constexpr int kRate = 22050;
constexpr float kPaletteSeconds = 0.6f;  // four palettes: a day in 2.4 s
constexpr const char* kLibrary = R"({
  "sfx_mixer": "W_SFX", "music_mixer": "W_Music",
  "clips": [
    {"id": "day_layer", "clipIds": ["clips/left.wav"], "channel": "Music"},
    {"id": "night_layer", "clipIds": ["clips/right.wav"], "channel": "Music"}
  ]
})";

class DayMusicHeard : public audio_test::AudioWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(AudioDevice::Init(false));
        AudioWorld::SetUp();
        audio_test::WriteLeftAndRightNoise(dir.Path(), 9, kRate);
        MakeLibrary(kLibrary);
        StartPlayer();
    }
    void TearDown() override {
        AudioWorld::TearDown();
        AudioDevice::Shutdown();
    }
};

float Rms(const twin_test::Capture& c, int channel, size_t from, size_t to) {
    double sum = 0.0;
    to = std::min(to, c.frames());
    for (size_t i = from; i < to; ++i)
        sum += double(c.at(i, channel)) * double(c.at(i, channel));
    return to > from ? float(std::sqrt(sum / double(to - from))) : 0.0f;
}

float Correlation(const std::vector<float>& a, const std::vector<float>& b) {
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= double(a.size());
    mb /= double(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return float(ab / std::sqrt(aa * bb));
}

TEST_F(DayMusicHeard, TheNightLayerRisesAsTheDayLevelFallsAcrossAFullDay) {
    auto* music = world->CreateGameObject("Music")->AddComponent<MusicManager>();
    music->fadeTime = 0.02f;
    music->biomeMusicTracks = {{Biome::forest, {}, {"night_layer"}, {"day_layer"}}};
    world->Frame(0.005f);  // the manager's first frame starts every layer, silent

    engine::GameObject* o = world->CreateGameObject("Sky");
    o->SetActive(false);
    auto* sky = o->AddComponent<twin::DayNightCycle>();
    sky->palettes = twin::AtmosphereBuilder::DayPalettes();
    sky->animTotalTime = kPaletteSeconds;
    sky->randomTime = false;
    sky->time = 0.0f;  // noon
    o->SetActive(true);
    music->SetBiome(Biome::forest);

    // Frames at the pace of the output, each advancing the sky by the real time it took.
    const float day = kPaletteSeconds * 4.0f;
    auto last = std::chrono::steady_clock::now();
    float elapsed = 0.0f;
    while (elapsed < day + 0.3f) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        elapsed += dt;
        world->Frame(dt);
    }
    AudioDevice::Shutdown();
    twin_test::Capture capture;
    ASSERT_TRUE(kWave.Read(capture));
    const size_t onset = capture.Onset(0);
    ASSERT_LT(onset, capture.frames());

    // Windows of a tenth of a day from the moment the day layer starts.
    const size_t window = size_t(float(capture.rate) * day / 10.0f);
    std::vector<float> dayLevel, left, right;
    std::printf("  share of day | day level | day layer (L) | night layer (R)\n");
    for (int k = 0; k < 10; ++k) {
        const size_t from = onset + size_t(k) * window;
        const float phase = (float(k) + 0.5f) / 10.0f * 4.0f;
        dayLevel.push_back(twin::DayNightCycle::DayNightAt(phase, 4));
        left.push_back(Rms(capture, 0, from, from + window));
        right.push_back(Rms(capture, 1, from, from + window));
        std::printf("  %12.2f | %9.2f | %13.4f | %15.4f\n", (float(k) + 0.5f) / 10.0f,
                    dayLevel.back(), left.back(), right.back());
    }
    std::vector<float> nightLevel;
    for (float d : dayLevel)
        nightLevel.push_back(1.0f - d);
    EXPECT_GT(Correlation(left, dayLevel), 0.9f);
    EXPECT_GT(Correlation(right, nightLevel), 0.9f);
    // Noon: the day layer carries; midnight: the night layer does.
    EXPECT_GT(left.front(), 3.0f * right.front());
    EXPECT_GT(right[4], 3.0f * left[4]);
    EXPECT_GT(right[5], 3.0f * left[5]);
    EXPECT_GT(left.back(), 3.0f * right.back());
}

}  // namespace
