// Mixing by game time: the headless game runs many times faster than the wall clock, so its
// sounds must end when game time says, or every pool fills with sounds that never finish.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "tests/engine/audio/audio_test_support.h"

namespace {

using engine::AudioDevice;

struct GameTimeAudio : ::testing::Test {
    void SetUp() override {
        AudioDevice::Shutdown();
        ASSERT_TRUE(AudioDevice::InitFollowingGameTime());
    }
    void TearDown() override {
        AudioDevice::Shutdown();
        AudioDevice::Init(true);  // what the rest of this binary runs on
    }
};

TEST_F(GameTimeAudio, ASoundEndsAfterItsLengthOfAdvancedTimeAndNotBefore) {
    auto clip = engine::AudioClip::Create("blip", audio_test::Noise(2205, 3), 1, 22050);  // 0.1 s
    ASSERT_TRUE(clip);
    {
        engine::World world;
        auto* source = world.CreateGameObject("s")->AddComponent<engine::AudioSource>();
        source->SetClip(clip);
        source->Play();
        ASSERT_TRUE(source->IsPlaying());
        // No time has passed for the game: it is still playing, whatever the wall clock does.
        for (int i = 0; i < 3; ++i) AudioDevice::Advance(0.02f);
        EXPECT_TRUE(source->IsPlaying());
        for (int i = 0; i < 4; ++i) AudioDevice::Advance(0.02f);
        EXPECT_FALSE(source->IsPlaying()) << "0.14 s of game time covers a 0.1 s sound";

        // Paused, the mixer stands still.
        source->Play();
        AudioDevice::SetPaused(true);
        AudioDevice::Advance(1.0f);
        AudioDevice::SetPaused(false);
        EXPECT_TRUE(source->IsPlaying());
    }
    EXPECT_EQ(AudioDevice::LiveSources(), 0);
}

}  // namespace
