/*
 * Exercises clip loading, creation, streaming and unloading against WAV fixtures, baked Ogg files
 * and damaged input. The fixture lists a scratch folder ahead of the saved resource roots, so
 * tests load files they have just written by relative name, while baked audio stays reachable
 * through the later roots. Playback tests attach clips to sources in a local world and check how
 * the two affect each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

#ifdef __SANITIZE_ADDRESS__
// The sanitizer runtime sees every allocation, those inside SDL included.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

using engine::AudioClip;
using engine::AudioDevice;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;

namespace {

struct ClipFiles : ::testing::Test {
    audio_test::TempDir dir{"audio-clip"};
    // Captured when the fixture is constructed, before SetUp replaces the process-wide roots.
    // TearDown puts them back, and GoogleTest runs it even after a fatal failure in SetUp, so
    // later tests don't search a deleted folder.
    std::vector<std::filesystem::path> savedRoots = Resources::Roots();

    void SetUp() override {
        ASSERT_TRUE(AudioDevice::Init(true));
        std::vector<std::filesystem::path> roots{dir.Path()};
        roots.insert(roots.end(), savedRoots.begin(), savedRoots.end());
        Resources::SetRoots(roots);
    }
    void TearDown() override { Resources::SetRoots(savedRoots); }

    // Binary mode keeps newline bytes untranslated, and the string carries its own length, so NUL
    // bytes inside it reach the file.
    void WriteBytes(const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories((dir.Path() / rel).parent_path());
        std::ofstream(dir.Path() / rel, std::ios::binary) << bytes;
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
        // Noise counts single values while the table counts frames, so the stereo case needs 1000
        // * 2 = 2000 interleaved values.
        auto samples = audio_test::Noise(c.frames * c.channels, 7);
        audio_test::WriteWav(dir.Path() / c.file, samples, c.channels, c.rate);
        std::shared_ptr<AudioClip> clip = AudioClip::Load(c.file);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samples(), c.frames);
        // Length comes from frames per channel, not from the total of values: 2205 / 22050 = 0.1
        // s, and 1000 / 32000 = 0.03125 s for stereo.
        EXPECT_FLOAT_EQ(clip->length(), float(c.frames) / float(c.rate));
        EXPECT_TRUE(clip->loaded());
        EXPECT_NE(clip->Buffer(), 0u);
    }
}

TEST_F(ClipFiles, NameIsTheFileStemAndAPathWithoutExtensionFindsOggThenWav) {
    audio_test::WriteWav(dir.Path() / "sfx/ding.wav", audio_test::Noise(100, 1), 1, 22050);
    // No ding.ogg is written to the scratch folder, so the lookup has to go on to the .wav. The
    // clip's path stays as requested, without the extension that was found.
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
    // Were the output heard, the comparison below would no longer cover clips built from headers
    // alone.
    ASSERT_FALSE(AudioDevice::Heard());
    auto music = Resources::List("audio/music", ".ogg");
    ASSERT_FALSE(music.empty()) << "no baked music: the content target has not run";
    for (const auto& file : music) {
        SCOPED_TRACE(file.string());
        int channels = 0, rate = 0;
        short* data = nullptr;
        // The reference: a full decode by stb_vorbis, which returns frames per channel, or a
        // negative number on failure. It allocates the samples with malloc, and they are freed
        // before the assertion so that a failure doesn't leak them.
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

// Streamed music holds only its layout and length; on the null output it plays on its
// timeline without ever being decoded, loud or not.
TEST_F(ClipFiles, StreamedMusicOnTheNullOutputPlaysWithoutDecoding) {
    auto music = Resources::List("audio/music", ".ogg");
    ASSERT_FALSE(music.empty()) << "no baked music: the content target has not run";
    // The ordinary load is the yardstick for the layout and length of the streamed clip.
    std::shared_ptr<AudioClip> full = AudioClip::Load(music.front().string());
    std::shared_ptr<AudioClip> clip = AudioClip::LoadStreamed(music.front().string());
    ASSERT_TRUE(clip && full);
    EXPECT_TRUE(clip->streamed());
    EXPECT_TRUE(clip->loaded());
    EXPECT_EQ(clip->Buffer(), 0u);
    EXPECT_EQ(clip->samples(), full->samples());
    EXPECT_EQ(clip->channels(), full->channels());
    EXPECT_EQ(clip->frequency(), full->frequency());

    engine::World world;
    auto* source = world.CreateGameObject("layer")->AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    // With decoding asked for even in silence, the Decoding() check below can't pass merely
    // because the source is quiet.
    source->SetDecodeWhileSilent(true);
    source->Play();
    world.Frame(0.02f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(source->Decoding());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(ClipFiles, MissingOrBrokenFilesGiveNoClipAndAWarningNamingThePath) {
    WriteBytes("bad/garbage.ogg", "this is not vorbis at all");
    // The explicit length of 16 matters: without it the string would end at the first NUL, after
    // five bytes. The file stops right after the "fmt " tag, before any format data.
    WriteBytes("bad/truncated.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
    WriteBytes("bad/notes.txt", "hello");
    for (const char* path :
         {"bad/missing.ogg", "bad/garbage.ogg", "bad/truncated.wav", "bad/notes.txt"}) {
        SCOPED_TRACE(path);
        for (auto load : {&AudioClip::Load, &AudioClip::LoadStreamed}) {
            // A fresh capture for each loader, so a warning from Load can't satisfy the check on
            // LoadStreamed.
            LogCapture log;
            EXPECT_EQ(load(path), nullptr);
            EXPECT_TRUE(
                log.Contains(LogLevel::Warning, std::filesystem::path(path).filename().string()));
        }
    }
}

#ifdef __SANITIZE_ADDRESS__
size_t g_largestAllocation = 0;
// Runs inside the allocator, so it must not allocate: that would call the hook again.
void NoteAllocation(const volatile void*, size_t size) {
    g_largestAllocation = std::max(g_largestAllocation, size);
}
// The installer takes a pair of hooks; frees don't matter to the measurement.
void NoteFree(const volatile void*) {}
#endif

TEST_F(ClipFiles, AWavChunkClaimingMoreThanTheFileIsReadAsTheTruncatedFileItIs) {
    // 16-bit mono at 8 kHz whose data chunk claims 4 GB and holds four samples, with and
    // without the RIFF header (SDL reads both).
    const std::string chunks(
        "fmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e"
        "\x00\x00\x02\x00\x10\x00"
        "data\xf0\xff\xff\xff\x00\x00\xff\x7f\x00\x80\x10\x00",
        40);
    // The RIFF size is true, 0x2c = 44: 4 bytes of "WAVE" plus 40 of chunks. Only the data chunk
    // overstates its size.
    WriteBytes("riff.wav", std::string("RIFF\x2c\x00\x00\x00WAVE", 12) + chunks);
    WriteBytes("bare.wav", "WAVE" + chunks);
#ifdef __SANITIZE_ADDRESS__
    // Static, so repeating the test in one process doesn't install the hooks twice. The installer
    // returns 0 on failure.
    static const int installed =
        __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
    ASSERT_TRUE(installed);
#endif
    for (const char* file : {"riff.wav", "bare.wav"}) {
        SCOPED_TRACE(file);
#ifdef __SANITIZE_ADDRESS__
        // Reset just before the load, so neither the fixture strings nor the previous file count
        // towards the peak.
        g_largestAllocation = 0;
#endif
        std::shared_ptr<AudioClip> clip = AudioClip::Load(file);
        ASSERT_TRUE(clip);
        // Eight bytes of data are really there, at two bytes per mono frame: four frames.
        EXPECT_EQ(clip->samples(), 4);
#ifdef __SANITIZE_ADDRESS__
        // The limit is 16 MiB, far above what eight bytes need and far below the claimed
        // 0xfffffff0 bytes.
        EXPECT_LT(g_largestAllocation, size_t(16) << 20) << "memory for what the header claims";
#endif
    }
}

// What the sound fuzz targets once found: each file loads or is refused, never crashes.
TEST_F(ClipFiles, InputsThatOnceBrokeTheDecodersLoadOrFailCleanly) {
    // Counted so that empty folders can't let the test pass without loading anything.
    int replayed = 0;
    for (const char* target : {"fuzz_ogg", "fuzz_wav"}) {
        const std::filesystem::path folder = std::filesystem::path(TWIN_FUZZ_REGRESSIONS) / target;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().filename().string());
            // Copied under the scratch root so that the bare file name resolves. copy_file throws
            // if the name already exists, so names must differ across both folders.
            std::filesystem::copy_file(entry.path(), dir.Path() / entry.path().filename());
            LogCapture log;
            std::shared_ptr<AudioClip> clip = AudioClip::Load(entry.path().filename().string());
            // Either outcome is accepted, but a refusal must leave a warning naming the file.
            if (!clip) {
                EXPECT_TRUE(log.Contains(LogLevel::Warning, entry.path().filename().string()));
            }
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 3);
}

TEST_F(ClipFiles, CreatedClipsRejectLayoutsOpenAlCannotPlay) {
    LogCapture log;
    // Sixty values divide evenly into ten six-channel frames, so the channel count is what gets
    // refused, not a partial frame.
    EXPECT_EQ(AudioClip::Create("six", std::vector<int16_t>(60), 6, 22050), nullptr);
    EXPECT_EQ(AudioClip::Create("no rate", std::vector<int16_t>(60), 1, 0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "six"));
}

TEST_F(ClipFiles, UnloadingStopsItsSourcesAndPlayingLoadsItAgain) {
    engine::World world;
    // One second of sound, looped below, so the source can't stop by reaching its end and a stop
    // must come from the unload.
    audio_test::WriteWav(dir.Path() / "loop.wav", audio_test::Noise(22050, 3), 1, 22050);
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
    // Unloading drops the data but not the link: the source keeps its clip, which lets the next
    // Play work without another SetClip.
    EXPECT_EQ(source->clip(), clip);

    // Nothing calls Load in between, so Play itself has to bring the data back.
    source->Play();
    EXPECT_TRUE(clip->loaded());
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
