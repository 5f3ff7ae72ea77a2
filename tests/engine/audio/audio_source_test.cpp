/*
 * Exercises audio sources and mixers against a device opened with Init(true). The fixture opens
 * the device, builds a one-second mono noise clip and hands out sources that live in its own
 * World. Each test drives a source by Play, Stop or a setter and then reads the state back through
 * getters such as IsPlaying. Device and mixer state is global and outlives a test, so pausing is
 * undone in TearDown and the mixer test resets its own volume.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/engine/audio/audio_test_support.h"

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioMixer;
using engine::AudioSource;

namespace {

struct Sources : ::testing::Test {
    engine::World world;
    std::shared_ptr<AudioClip> clip;

    // Runs before each test, so Init has to return true on an already open device too.
    void SetUp() override {
        ASSERT_TRUE(AudioDevice::Init(true));
        clip = AudioClip::Create("noise", audio_test::Noise(22050, 5), 1, 22050);
        ASSERT_TRUE(clip);
    }
    // One test leaves the output paused; without this, the tests after it would run against a
    // mixer that stands still.
    void TearDown() override { AudioDevice::SetPaused(false); }

    AudioSource* Make(const char* name, bool loop = true) {
        auto* source = world.CreateGameObject(name)->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(loop);
        return source;
    }
};

TEST_F(Sources, TheDeviceReportsItsVoices) {
    EXPECT_TRUE(AudioDevice::IsOpen());
    EXPECT_GT(AudioDevice::MaxVoices(), 0);
}

TEST_F(Sources, PlayStopAndClipChanges) {
    AudioSource* source = Make("s");
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->SetClip(clip);  // the same clip keeps playing
    EXPECT_TRUE(source->IsPlaying());
    // A different clip stops playback and does not carry on with the new sound; the caller has to
    // call Play again.
    source->SetClip(AudioClip::Create("other", audio_test::Noise(100, 9), 1, 22050));
    EXPECT_FALSE(source->IsPlaying());

    // With no clip set, Play is a harmless request that leaves the source stopped.
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Sources, SettingsAreClampedToWhatTheOutputTakes) {
    AudioSource* source = Make("s");
    source->SetVolume(1.5f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_EQ(source->volume(), 0.0f);
    // Zero is not a valid pitch here: it is raised to kMinPitch.
    source->SetPitch(0.0f);
    EXPECT_EQ(source->pitch(), AudioSource::kMinPitch);
    source->SetPitch(10.0f);
    EXPECT_EQ(source->pitch(), AudioSource::kMaxPitch);
}

TEST_F(Sources, DisablingOrDestroyingTheObjectStopsTheSound) {
    AudioSource* a = Make("a");
    AudioSource* b = Make("b");
    a->Play();
    b->Play();
    a->gameObject().SetActive(false);
    EXPECT_FALSE(a->IsPlaying());
    // The Ref turns false once the object is gone. The raw pointer b cannot show that and must not
    // be used after the Frame call below.
    engine::Ref<AudioSource> ref = b;
    world.Destroy(&b->gameObject());
    world.Frame(0.016f);
    EXPECT_FALSE(ref);
}

TEST_F(Sources, SourcesStartedTogetherSitOnTheSameSample) {
    AudioSource* a = Make("a");
    AudioSource* b = Make("b");
    AudioSource* c = Make("c");
    {
        // Starts made while this object lives are queued and released together when the block
        // ends.
        engine::AudioStartTogether together;
        a->Play();
        b->Play();
        c->Play();
        c->Stop();  // a stop inside the scope takes it out
        // Queued sources count as playing, so a pool sweep meanwhile cannot take them.
        EXPECT_TRUE(a->IsPlaying());
        EXPECT_TRUE(b->IsPlaying());
        EXPECT_FALSE(c->IsPlaying());
    }
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_FALSE(c->IsPlaying());
    // With the mixer paused both positions stand still and can be compared.
    AudioDevice::SetPaused(true);
    EXPECT_EQ(a->timeSamples(), b->timeSamples());
    // Pausing the output keeps every source playing.
    EXPECT_TRUE(a->IsPlaying());
}

TEST_F(Sources, MixersExposeOnlyVolumeAndClampIt) {
    AudioMixer& mixer = AudioMixer::Find("TestMixer");
    EXPECT_EQ(&AudioMixer::Find("TestMixer"), &mixer);
    EXPECT_EQ(&mixer.masterGroup()->audioMixer(), &mixer);

    // Gain is 10^(db/20): -6.0206 gives 0.5. Values above 20 are stored as 20, so 40 yields a gain
    // of 10. Low values are stored as given, even -200, but from -80 down the gain is expected to
    // be zero.
    struct Case {
        float db;
        float stored;
        float gain;
    } cases[] = {
        {0.0f, 0.0f, 1.0f},       {-6.0206f, -6.0206f, 0.5f}, {-80.0f, -80.0f, 0.0f},
        {-200.0f, -200.0f, 0.0f}, {40.0f, 20.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        EXPECT_TRUE(mixer.SetFloat("Volume", c.db));
        // Starts at 1, which no case stores, so a GetFloat that fails to write is noticed.
        float value = 1.0f;
        EXPECT_TRUE(mixer.GetFloat("Volume", value));
        EXPECT_FLOAT_EQ(value, c.stored);
        EXPECT_NEAR(mixer.masterGroup()->Gain(), c.gain, 1e-4f);
    }

    engine::LogCapture log;
    float value = 0.0f;
    EXPECT_FALSE(mixer.SetFloat("Pitch", 1.0f));
    EXPECT_FALSE(mixer.GetFloat("Pitch", value));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Pitch"));
    // Find returns the same mixer for the same name, so the last case's 20 dB would otherwise
    // remain set.
    mixer.SetFloat("Volume", 0.0f);
}

}  // namespace
