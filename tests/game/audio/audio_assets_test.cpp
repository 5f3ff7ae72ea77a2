// The shipped audio data: the library asset, the music tracks and the baked files they name.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "game/audio/audio_library.h"
#include "game/audio/biome_music_track.h"
#include "game/config/json_reader.h"

using engine::AudioClip;
using twin::AudioGroup;
using twin::AudioLibrary;
using twin::BiomeMusicTrack;

namespace {

// The caches are static, so clips loaded by one test would still be there in the next without this
// reset.
struct ShippedAudio : ::testing::Test {
    void TearDown() override { AudioLibrary::ResetCaches(); }
};

TEST_F(ShippedAudio, TheLibraryLoadsCleanlyAndEveryClipIsBaked) {
    // Opened before the load, so that messages logged while the asset is read are captured.
    engine::LogCapture log;
    AudioLibrary* library = AudioLibrary::LoadAsset();
    ASSERT_TRUE(library);
    for (const auto& record : log.Records()) {
        EXPECT_LT(record.level, engine::LogLevel::Warning) << record.text;
    }
    // Loading the asset also makes it the current instance.
    EXPECT_EQ(AudioLibrary::Instance(), library);
    ASSERT_FALSE(library->clips.empty());

    std::set<std::string> ids;
    for (const twin::GAudioClip& entry : library->clips) {
        SCOPED_TRACE(entry.id);
        // insert reports false in second when the id was already in the set.
        EXPECT_TRUE(ids.insert(entry.id).second) << "the id is used twice";
        EXPECT_GT(entry.volume, 0.0f);
        EXPECT_LE(entry.pitch_min, entry.pitch_max);
        ASSERT_FALSE(entry.Array_ClipIds().empty());
        // The flag has to agree with the list: false for one path, true for two or more.
        EXPECT_EQ(entry.multiple_clips, entry.Array_ClipIds().size() > 1);
        for (const std::string& path : entry.Array_ClipIds()) {
            SCOPED_TRACE(path);
            std::shared_ptr<AudioClip> clip = AudioClip::Load(path);
            // A missing file ends the test here, since the lines below use the clip; the two
            // traces name the entry and the path.
            ASSERT_TRUE(clip);
            EXPECT_GT(clip->length(), 0.03f);
            // Effects are mono to stay small; music is stereo.
            EXPECT_EQ(clip->channels(), entry.channel == AudioGroup::Music ? 2 : 1);
        }
    }
    EXPECT_TRUE(library->GetAudioMixerGroup(AudioGroup::SFX));
    // Compared by address: music must not share a mixer with effects or voices, or setting one
    // group's volume would change the other's.
    EXPECT_NE(&library->sfx_mixer->audioMixer(), &library->music_mixer->audioMixer());
    EXPECT_NE(&library->music_mixer->audioMixer(), &library->voice_mixer->audioMixer());
}

TEST_F(ShippedAudio, EachBiomeHasMusicLayersThatFitTogether) {
    AudioLibrary* library = AudioLibrary::LoadAsset();
    ASSERT_TRUE(library);
    twin::AssetReport report;
    std::vector<BiomeMusicTrack> tracks =
        BiomeMusicTrack::Load(BiomeMusicTrack::kAssetPath, report);
    // Each problem becomes a failure of its own and the test goes on, so one run shows them all.
    for (const auto& problem : report.Problems())
        ADD_FAILURE() << problem.Message();

    std::set<twin::Biome> biomes;
    for (const BiomeMusicTrack& track : tracks) {
        SCOPED_TRACE(twin::BiomeName(track.biome));
        EXPECT_TRUE(biomes.insert(track.biome).second);
        EXPECT_FALSE(track.baseClips.empty());
        EXPECT_FALSE(track.dayclips.empty());
        EXPECT_FALSE(track.nightclips.empty());
        // Below zero means no layer seen yet. The first clip of the track sets the length and rate
        // for the rest; another biome starts afresh and may differ.
        int frames = -1, rate = -1;
        for (const auto* ids : {&track.baseClips, &track.dayclips, &track.nightclips}) {
            for (const std::string& id : *ids) {
                SCOPED_TRACE(id);
                const twin::GAudioClip* entry = library->GetClip(id);
                ASSERT_TRUE(entry);
                EXPECT_EQ(entry->channel, AudioGroup::Music);
                // Layers must play in step for good: one clip, the natural pitch, kept loaded.
                EXPECT_FALSE(entry->multiple_clips);
                EXPECT_FALSE(entry->randomize_pitch);
                EXPECT_EQ(entry->pitch_min, 1.0f);
                EXPECT_NE(entry->loadingType, twin::AudioLoadType::Trashable);
                std::shared_ptr<AudioClip> clip = entry->Clip();
                ASSERT_TRUE(clip);
                if (frames < 0) {
                    frames = clip->samples();
                    rate = clip->frequency();
                }
                // A layer only 100 samples shorter would be 100 samples ahead after one round of
                // the loop and 1000 after ten.
                EXPECT_EQ(clip->samples(), frames) << "layers of one biome differ in length";
                EXPECT_EQ(clip->frequency(), rate);
            }
        }
    }
    // Comparing whole sets fails for a biome without music as well as for an unexpected one.
    EXPECT_EQ(biomes,
              (std::set<twin::Biome>{twin::Biome::snow, twin::Biome::desert, twin::Biome::forest}));
}

}  // namespace
