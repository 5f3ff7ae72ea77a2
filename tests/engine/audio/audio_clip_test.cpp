#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/resources.h"
#include "tests/engine/audio/audio_test_support.h"

using engine::AudioClip;
using engine::AudioDevice;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;

namespace {

struct ClipFiles : ::testing::Test {
    audio_test::TempDir dir{"audio-clip"};
    std::vector<std::filesystem::path> savedRoots = Resources::Roots();

    void SetUp() override {
        ASSERT_TRUE(AudioDevice::Init(true));
        std::vector<std::filesystem::path> roots{dir.path()};
        roots.insert(roots.end(), savedRoots.begin(), savedRoots.end());
        Resources::SetRoots(roots);
    }
    void TearDown() override { Resources::SetRoots(savedRoots); }

    void WriteBytes(const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories((dir.path() / rel).parent_path());
        std::ofstream(dir.path() / rel, std::ios::binary) << bytes;
    }
};

TEST_F(ClipFiles, DecodesWavLayoutsToSixteenBitMonoOrStereo) {
    struct Case {
        const char* file;
        int channels;
        int rate;
        int frames;
    } cases[] = {
        {"a/mono.wav", 1, 22050, 2205},
        {"a/stereo.wav", 2, 32000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto samples = audio_test::Noise(c.frames * c.channels, 7);
        audio_test::WriteWav(dir.path() / c.file, samples, c.channels, c.rate);
        std::shared_ptr<AudioClip> clip = AudioClip::Load(c.file);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_FLOAT_EQ(clip->length(), float(c.frames) / float(c.rate));
        EXPECT_TRUE(clip->loaded());
        EXPECT_NE(clip->Buffer(), 0u);
    }
}

TEST_F(ClipFiles, NameIsTheFileStemAndAPathWithoutExtensionFindsOggThenWav) {
    audio_test::WriteWav(dir.path() / "sfx/ding.wav", audio_test::Noise(100, 1), 1, 22050);
    std::shared_ptr<AudioClip> clip = AudioClip::Load("sfx/ding");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "ding");
    EXPECT_EQ(clip->path(), "sfx/ding");
}

TEST_F(ClipFiles, BakedOggClipsDecode) {
    auto baked = Resources::List("audio/sfx", ".ogg");
    ASSERT_FALSE(baked.empty()) << "no baked effects: the content target has not run";
    std::shared_ptr<AudioClip> clip = AudioClip::Load(baked.front().string());
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->samples(), 0);
    EXPECT_EQ(clip->channels(), 1);
}

// On the null output nobody hears the music: its clips take layout and length from the Ogg
// headers, and must come out as the full decode would.
TEST_F(ClipFiles, OnTheNullOutputMusicClipsHaveTheirDecodedLayoutAndLength) {
    ASSERT_FALSE(AudioDevice::Heard());
    auto music = Resources::List("audio/music", ".ogg");
    ASSERT_FALSE(music.empty()) << "no baked music: the content target has not run";
    for (const auto& file : music) {
        SCOPED_TRACE(file.string());
        int channels = 0, rate = 0;
        short* data = nullptr;
        const int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &data);
        std::free(data);
        ASSERT_GT(frames, 0);
        std::shared_ptr<AudioClip> clip = AudioClip::Load(file.string());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples(), frames);
        EXPECT_EQ(clip->channels(), channels);
        EXPECT_EQ(clip->frequency(), rate);
        EXPECT_TRUE(clip->loaded());
        EXPECT_NE(clip->Buffer(), 0u);  // the null output still plays it through
    }
}

TEST_F(ClipFiles, MissingOrBrokenFilesGiveNoClipAndAWarningNamingThePath) {
    WriteBytes("bad/garbage.ogg", "this is not vorbis at all");
    WriteBytes("bad/truncated.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
    WriteBytes("bad/notes.txt", "hello");
    for (const char* path :
         {"bad/missing.ogg", "bad/garbage.ogg", "bad/truncated.wav", "bad/notes.txt"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(path), nullptr);
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning, std::filesystem::path(path).filename().string()));
    }
}

TEST_F(ClipFiles, CreatedClipsRejectLayoutsOpenAlCannotPlay) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Create("six", std::vector<int16_t>(60), 6, 22050), nullptr);
    EXPECT_EQ(AudioClip::Create("no rate", std::vector<int16_t>(60), 1, 0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "six"));
}

TEST_F(ClipFiles, UnloadingStopsItsSourcesAndPlayingLoadsItAgain) {
    engine::World world;
    audio_test::WriteWav(dir.path() / "loop.wav", audio_test::Noise(22050, 3), 1, 22050);
    std::shared_ptr<AudioClip> clip = AudioClip::Load("loop.wav");
    ASSERT_TRUE(clip);
    auto* source = world.CreateGameObject("s")->AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    ASSERT_TRUE(source->IsPlaying());

    clip->UnloadAudioData();
    EXPECT_FALSE(clip->loaded());
    EXPECT_EQ(clip->Buffer(), 0u);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->clip(), clip);

    source->Play();
    EXPECT_TRUE(clip->loaded());
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
