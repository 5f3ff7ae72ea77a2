// What reaches the output, heard through OpenAL Soft's wave backend: group volumes and
// sources started together. Each test opens the device, plays, closes it and reads the file.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/audio/ogg_writer.h"
#include "tests/support/wave_backend.h"

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioMixer;
using engine::AudioSource;

namespace {

const twin_test::WaveBackend& kWave = twin_test::WaveBackend::Add("audio-wave");

struct WaveOutput : ::testing::Test {
    engine::World world;
    static constexpr int kRate = 22050;

    void SetUp() override { ASSERT_TRUE(AudioDevice::Init(false)) << "no wave backend"; }
    // PlayAndCapture has normally closed the device already; this covers a test that stopped early
    // and relies on a second Shutdown being harmless.
    void TearDown() override { AudioDevice::Shutdown(); }

    AudioSource* Looping(const std::vector<int16_t>& stereo, const char* name) {
        auto clip = AudioClip::Create(name, stereo, 2, kRate);
        auto* source = world.CreateGameObject(name)->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(true);
        return source;
    }
    // Lets the mixer run until `source` has played `frames` of its clip, then reads the file.
    twin_test::Capture PlayAndCapture(AudioSource* source, int frames) {
        twin_test::PlayUntil(*source, frames, 2000, [] {});
        return kWave.Close();
    }
};

TEST_F(WaveOutput, GroupVolumesScaleTheOutputAndTheFloorIsSilence) {
    AudioMixer& left = AudioMixer::Find("WaveLeft");
    AudioMixer& right = AudioMixer::Find("WaveRight");
    auto noise = audio_test::Noise(kRate / 2, 11);
    constexpr float kFull = 12000.0f / 32768.0f;

    struct Case {
        float leftDb;
        float leftPeak;
    } cases[] = {
        {-80.0f, 0.0f},
        {-6.0206f, kFull / 2},
        {0.0f, kFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftDb);
        ASSERT_TRUE(AudioDevice::Init(false));
        AudioSource* a = Looping(audio_test::OneSide(noise, true), "left");
        AudioSource* b = Looping(audio_test::OneSide(noise, false), "right");
        a->SetOutputAudioMixerGroup(left.masterGroup());
        b->SetOutputAudioMixerGroup(right.masterGroup());
        left.SetFloat("Volume", c.leftDb);
        right.SetFloat("Volume", 0.0f);
        std::array<AudioSource*, 2> both{a, b};
        AudioSource::PlayTogether(both);
        twin_test::Capture capture = PlayAndCapture(b, kRate / 2);
        ASSERT_EQ(capture.channels, 2);
        ASSERT_GT(capture.frames(), size_t(kRate));
        size_t onset = capture.Onset(1);
        ASSERT_LT(onset, capture.frames());
        // The resampler may overshoot the source's peak slightly.
        EXPECT_NEAR(capture.Peak(0, onset), c.leftPeak, 0.08f * kFull);
        EXPECT_NEAR(capture.Peak(1, onset), kFull, 0.08f * kFull);
        if (c.leftPeak == 0.0f) {
            EXPECT_EQ(capture.Peak(0), 0.0f);
        }
        world.Destroy(&a->gameObject());
        world.Destroy(&b->gameObject());
        world.Frame(0.016f);
    }
    left.SetFloat("Volume", 0.0f);
}

TEST_F(WaveOutput, SourcesStartedTogetherStayOnTheSameSampleAcrossTheLoop) {
    auto noise = audio_test::Noise(kRate / 4, 21);
    AudioSource* a = Looping(audio_test::OneSide(noise, true), "left");
    AudioSource* b = Looping(audio_test::OneSide(noise, false), "right");
    {
        engine::AudioStartTogether together;
        a->Play();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a mixer update or more
        b->Play();
    }
    // Three passes of the quarter-second clip: the loop seam is crossed twice.
    twin_test::Capture capture = PlayAndCapture(a, 3 * kRate / 4);
    size_t onset = capture.Onset(0);
    ASSERT_EQ(capture.Onset(1), onset);
    size_t clipFrames = size_t(capture.rate) / 4;
    for (size_t from : {onset + 100, onset + clipFrames - 200, onset + 2 * clipFrames - 300}) {
        SCOPED_TRACE(from);
        ASSERT_LT(from + 1000, capture.frames());
        EXPECT_EQ(capture.BestLag(from, 1000, 400), 0);
    }
}

// Streamed clips, heard: a layer and its negative cancel out only while they play on the
// same sample, so what is left of their sum shows any slip between them.
struct StreamedLayers : WaveOutput {
    std::shared_ptr<AudioClip> plus, minus;

    void SetUp() override {
        WaveOutput::SetUp();
        auto noise = audio_test::Noise(kRate * 3 / 4, 31);
        const auto plusFile = kWave.Folder() / "clips/plus.ogg";
        const auto minusFile = kWave.Folder() / "clips/minus.ogg";
        ASSERT_TRUE(audio_test::WriteOgg(plusFile, noise, kRate));
        ASSERT_TRUE(audio_test::WriteOgg(minusFile, audio_test::Negated(noise), kRate));
        plus = AudioClip::LoadStreamed(plusFile.string());
        minus = AudioClip::LoadStreamed(minusFile.string());
        ASSERT_TRUE(plus && minus);
        ASSERT_TRUE(plus->streamed());
        ASSERT_EQ(plus->samples(), kRate * 3 / 4);
        ASSERT_EQ(plus->Buffer(), 0u);
    }
    AudioSource* Layer(std::shared_ptr<AudioClip> clip, float volume) {
        auto* source = world.CreateGameObject(clip->name())->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        source->SetLoop(true);
        source->SetVolume(volume);
        return source;
    }
    // Frames (which refill the queues) at the output's pace until `source` has played `frames`.
    void Run(AudioSource* source, int frames) {
        twin_test::PlayUntil(*source, frames, 4000, [this] { world.Frame(0.005f); });
    }
};

TEST_F(StreamedLayers, AStreamedClipPlaysAsItsFullDecodeAcrossTheLoopSeam) {
    AudioSource* a = Layer(plus, 1.0f);
    AudioSource* b = Layer(AudioClip::Load((kWave.Folder() / "clips/minus.ogg").string()), 0.0f);
    ASSERT_FALSE(b->clip()->streamed());
    std::array<AudioSource*, 2> both{a, b};
    AudioSource::PlayTogether(both);
    EXPECT_TRUE(a->Decoding());
    Run(a, kRate / 2);
    b->SetVolume(1.0f);
    Run(a, 2 * kRate);  // the 0.75 s clip loops twice more
    twin_test::Capture capture = kWave.Close();
    size_t onset = capture.Onset(0, 0.02f);
    ASSERT_LT(onset + size_t(capture.rate) / 2, capture.frames());
    // Alone the noise is about 0.2 RMS; the coding noise of the two files is what remains.
    EXPECT_GT(capture.Rms(0, onset, onset + size_t(capture.rate) / 3), 0.1);
    EXPECT_LT(capture.Rms(0, capture.frames() - 2 * size_t(capture.rate) * 3 / 4,
                          capture.frames() - size_t(capture.rate) / 10),
              0.03);
}

TEST_F(StreamedLayers, ASilentLayerIsNotDecodedAndJoinsTheHeardOneOnItsSample) {
    AudioSource* a = Layer(plus, 1.0f);
    AudioSource* b = Layer(minus, 0.0f);
    std::array<AudioSource*, 2> both{a, b};
    AudioSource::PlayTogether(both);
    EXPECT_TRUE(a->Decoding());
    EXPECT_FALSE(b->Decoding());
    EXPECT_TRUE(b->IsPlaying());
    Run(a, kRate / 2);

    // Alone its volume would bring it in at its own time; together it comes in on a's sample.
    AudioSource::DecodeTogether(both);
    EXPECT_TRUE(b->Decoding());
    EXPECT_TRUE(b->decodeWhileSilent());
    b->SetVolume(1.0f);
    Run(a, 2 * kRate);
    twin_test::Capture capture = kWave.Close();
    size_t onset = capture.Onset(0, 0.02f);
    ASSERT_LT(onset + size_t(capture.rate) / 2, capture.frames());
    const double alone = capture.Rms(0, onset, onset + size_t(capture.rate) / 3);
    const double joined = capture.Rms(0, capture.frames() - size_t(capture.rate),
                                      capture.frames() - size_t(capture.rate) / 10);
    EXPECT_GT(alone, 0.1);
    EXPECT_LT(joined, 0.03);
}

TEST_F(StreamedLayers, ALayerMadeSilentStopsDecodingAndKeepsItsTimeline) {
    AudioSource* a = Layer(plus, 1.0f);
    a->Play();
    ASSERT_TRUE(a->Decoding());
    Run(a, kRate / 4);
    a->SetVolume(0.0f);
    EXPECT_FALSE(a->Decoding());
    EXPECT_TRUE(a->IsPlaying());
    const int before = a->timeSamples();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(a->timeSamples(), before);  // its clock runs on while it is not decoded
    a->Stop();
    EXPECT_FALSE(a->IsPlaying());
}

}  // namespace
