// The music as heard, through OpenAL Soft's wave backend: layers started by the music manager
// stay on the same sample, and a muted group is silent while others play.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "game/audio/music_manager.h"
#include "tests/engine/audio/ogg_writer.h"
#include "tests/game/audio/audio_fixture.h"
#include "tests/support/wave_backend.h"

using engine::AudioDevice;
using engine::AudioSource;
using twin::AudioPlayer;
using twin::Biome;
using twin::MusicManager;

namespace {

const twin_test::WaveBackend& kWave = twin_test::WaveBackend::Add("music-wave");

constexpr int kRate = 22050;
constexpr const char* kLibrary = R"({
  "sfx_mixer": "W_SFX", "music_mixer": "W_Music",
  "clips": [
    {"id": "layer_left", "clipIds": ["clips/left.wav"], "channel": "Music"},
    {"id": "layer_right", "clipIds": ["clips/right.wav"], "channel": "Music"},
    {"id": "effect_left", "clipIds": ["clips/left.wav"], "channel": "SFX"}
  ]
})";

class MusicHeard : public audio_test::AudioWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(AudioDevice::Init(false));
        AudioWorld::SetUp();
        audio_test::WriteLeftAndRightNoise(dir.Path(), 5, kRate);
        MakeLibrary(kLibrary);
        StartPlayer();
    }
    void TearDown() override {
        AudioWorld::TearDown();
        AudioDevice::Shutdown();
    }
    // Runs frames at the pace of the output until `source` has played `frames`, then closes
    // the device and reads what it wrote.
    twin_test::Capture Listen(AudioSource* source, int frames) {
        twin_test::PlayUntil(*source, frames, 2000, [this] { world->Frame(0.005f); });
        return kWave.Close();
    }
};

TEST_F(MusicHeard, LayersStartedByTheManagerStayOnTheSameSample) {
    auto* music = world->CreateGameObject("Music")->AddComponent<MusicManager>();
    music->fadeTime = 0.05f;
    music->biomeMusicTracks = {{Biome::forest, {"layer_left"}, {}, {"layer_right"}}};
    world->Frame(0.005f);  // the manager's first frame starts every layer
    music->SetBiome(Biome::forest);

    twin_test::Capture capture = Listen(music->SourceOf("layer_left"), 3 * kRate / 4);
    size_t onset = capture.Onset(0);
    ASSERT_LT(onset, capture.frames());
    EXPECT_EQ(capture.Onset(1), onset);
    size_t clip = size_t(capture.rate) / 4;
    for (size_t from : {onset + clip / 2, onset + clip - 300, onset + 2 * clip - 300}) {
        SCOPED_TRACE(from);
        ASSERT_LT(from + 1000, capture.frames());
        EXPECT_EQ(capture.BestLag(from, 1000, 400), 0);
    }
}

TEST_F(MusicHeard, AMutedGroupIsSilentWhileTheOthersPlay) {
    world->Frame(0.005f);  // the player's first frame applies the saved volumes
    AudioPlayer::Music_Volume(0.0f);
    AudioSource* music = AudioPlayer::PlayAudioLoop("layer_right");
    AudioSource* effect = AudioPlayer::PlayAudioLoop("effect_left");
    ASSERT_TRUE(music && effect);

    twin_test::Capture capture = Listen(effect, kRate / 2);
    EXPECT_GT(capture.Peak(0), 0.2f);
    EXPECT_EQ(capture.Peak(1), 0.0f);
    AudioPlayer::Music_Volume(1.0f);
}

// Streamed layers (Ogg): only the chosen biome's are decoded, and a biome chosen later comes
// in with its layers on one sample. Its day layer is the negative of its base layer, so the
// two cancel out exactly while they are in step.
TEST_F(MusicHeard, OnlyTheChosenBiomesStreamedLayersAreDecodedAndComeInOnOneSample) {
    auto noise = audio_test::Noise(kRate * 3 / 4, 41);
    ASSERT_TRUE(audio_test::WriteOgg(dir.Path() / "clips/plus.ogg", noise, kRate));
    ASSERT_TRUE(
        audio_test::WriteOgg(dir.Path() / "clips/minus.ogg", audio_test::Negated(noise), kRate));
    ASSERT_TRUE(audio_test::WriteOgg(dir.Path() / "clips/other.ogg",
                                     audio_test::Noise(kRate / 2, 42), kRate));
    MakeLibrary(R"({"music_mixer": "W_Music", "clips": [
      {"id": "forest_base", "clipIds": ["clips/plus.ogg"], "channel": "Music", "loadingType": "Streamed"},
      {"id": "forest_day", "clipIds": ["clips/minus.ogg"], "channel": "Music", "loadingType": "Streamed"},
      {"id": "desert_base", "clipIds": ["clips/other.ogg"], "channel": "Music", "loadingType": "Streamed"}
    ]})");
    auto* music = world->CreateGameObject("Music")->AddComponent<MusicManager>();
    music->fadeTime = 0.05f;
    music->biomeMusicTracks = {{Biome::forest, {"forest_base"}, {}, {"forest_day"}},
                               {Biome::desert, {"desert_base"}, {}, {}}};
    world->Frame(0.005f);
    AudioSource* base = music->SourceOf("forest_base");
    AudioSource* day = music->SourceOf("forest_day");
    AudioSource* desert = music->SourceOf("desert_base");
    ASSERT_TRUE(base && day && desert);
    for (AudioSource* layer : {base, day, desert}) {
        EXPECT_TRUE(layer->IsPlaying());
        EXPECT_FALSE(layer->Decoding()) << "silent layers need no decoding";
    }
    ASSERT_TRUE(base->clip()->streamed());

    music->SetBiome(Biome::desert);
    EXPECT_TRUE(desert->Decoding());
    EXPECT_FALSE(base->Decoding());
    for (int i = 0; i < 100; ++i) {  // half a second of the desert
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        world->Frame(0.005f);
    }
    music->SetBiome(Biome::forest);
    EXPECT_TRUE(base->Decoding());
    EXPECT_TRUE(day->Decoding());
    twin_test::Capture capture = Listen(base, 2 * kRate);
    EXPECT_FALSE(desert->Decoding()) << "a layer faded out stops decoding";

    size_t onset = capture.Onset(0, 0.02f);
    ASSERT_LT(onset + size_t(capture.rate) / 2, capture.frames());
    EXPECT_GT(capture.Rms(0, onset, onset + size_t(capture.rate) / 3), 0.1);
    EXPECT_LT(capture.Rms(0, capture.frames() - 3 * size_t(capture.rate) / 2,
                          capture.frames() - size_t(capture.rate) / 10),
              0.03);
}

}  // namespace
