/*
 * Tests how biome music is layered and faded. The fixture writes a clip file, loads a library that
 * names it, starts the player and gives a MusicManager two biomes that share one layer. The tests
 * then pick a biome or a day level, run frames to let time pass, and read the volumes back from
 * the manager's sources. Most expected volumes are the clip's library volume times a day or night
 * weight. The last test needs no world: it loads a track file from disk and checks which entries
 * survive and which problems are reported.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "game/audio/music_manager.h"
#include "tests/game/audio/audio_fixture.h"

using engine::AudioSource;
using twin::AudioPlayer;
using twin::Biome;
using twin::BiomeMusicTrack;
using twin::MusicManager;

namespace {

// The volume here is what a layer reaches at full weight, so the expected numbers in the tests
// derive from it. The same sound file can serve throughout because the tests tell layers apart by
// id and volume.
constexpr const char* kLibrary = R"({
  "clips": [
    {"id": "snow_base", "clipIds": ["clips/loop.wav"], "channel": "Music", "volume": 0.8},
    {"id": "snow_day", "clipIds": ["clips/loop.wav"], "channel": "Music", "volume": 0.8},
    {"id": "snow_night", "clipIds": ["clips/loop.wav"], "channel": "Music", "volume": 0.8},
    {"id": "desert_base", "clipIds": ["clips/loop.wav"], "channel": "Music", "volume": 1.0},
    {"id": "desert_night", "clipIds": ["clips/loop.wav"], "channel": "Music", "volume": 0.6},
    {"id": "shared", "clipIds": ["clips/loop.wav"], "channel": "Music", "volume": 0.5}
  ]
})";

class Music : public audio_test::AudioWorld {
protected:
    MusicManager* music = nullptr;

    void SetUp() override {
        AudioWorld::SetUp();
        WriteClip("loop", 30.0f);
        MakeLibrary(kLibrary);
        StartPlayer();
        music = world->CreateGameObject("Music")->AddComponent<MusicManager>();
        // The lists after the biome are base, night, day, in that order. Swapping the last two
        // would still compile but reverse how the layers follow the day level.
        music->biomeMusicTracks = {
            {Biome::snow, {"snow_base", "shared"}, {"snow_night"}, {"snow_day"}},
            {Biome::desert, {"desert_base", "shared"}, {"desert_night"}, {}},
        };
        // The manager starts its layers on its first frame, so the tracks must be set before this
        // call and SourceOf is only useful after it.
        world->Frame(0.1f);
    }
    float Volume(const char* id) const {
        // A missing source is recorded with EXPECT because ASSERT cannot be used in a function
        // that returns a value. The -1 lies outside the volume range and avoids a null
        // dereference.
        AudioSource* source = music->SourceOf(id);
        EXPECT_TRUE(source) << id;
        return source ? source->volume() : -1.0f;
    }
    // Waits out a whole change of biome. With a fadeTime of 2 and no overlap that is 2 * (2 - 0) =
    // 4 seconds, with full overlap 2 seconds; the extra 0.2 covers frame rounding.
    void Settle(Biome biome) {
        music->SetBiome(biome);
        Step(music->fadeTime * (2.0f - music->crossfade) + 0.2f);
        ASSERT_FALSE(music->IsCrossfading());
    }
};

TEST_F(Music, EveryLayerStartsOnceSilentAndPlaying) {
    EXPECT_EQ(MusicManager::Instance(), music);
    EXPECT_EQ(music->gameObject().scene(), &world->PersistentScene());
    // Six distinct ids: "shared" serves both biomes with one source.
    ASSERT_EQ(AudioPlayer::state().using_sources_loop.size(), 6u);
    for (const char* id :
         {"snow_base", "snow_day", "snow_night", "desert_base", "desert_night", "shared"}) {
        SCOPED_TRACE(id);
        AudioSource* source = music->SourceOf(id);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->gameObject().name(), id);
        EXPECT_EQ(source->volume(), 0.0f);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_TRUE(source->loop());
    }
}

TEST_F(Music, ASecondManagerDestroysItself) {
    auto* second = world->CreateGameObject("Music 2")->AddComponent<MusicManager>();
    // The Ref turns false once its object is destroyed, which a raw pointer could not show. The
    // frame that follows gives the second manager time to go.
    engine::Ref<MusicManager> ref = second;
    world->Frame(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(MusicManager::Instance(), music);
    EXPECT_EQ(AudioPlayer::state().using_sources_loop.size(), 6u);
}

TEST_F(Music, CrossfadesEndWithTheNewBiomeAtItsWeightsAndTheOldSilent) {
    struct Case {
        float crossfade;
        float before;  // seconds after SetBiome: the new layers have not arrived yet
        float after;   // every layer has arrived
    } cases[] = {{1.0f, 1.9f, 2.1f}, {0.0f, 3.9f, 4.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crossfade);
        music->crossfade = c.crossfade;
        Settle(Biome::desert);
        music->Daylevel(0.25f);
        ASSERT_FLOAT_EQ(Volume("desert_base"), 1.0f);
        // The night weight is one minus the day level: 0.6 * (1 - 0.25) = 0.45.
        ASSERT_FLOAT_EQ(Volume("desert_night"), 0.45f);

        music->SetBiome(Biome::snow);
        EXPECT_TRUE(music->IsCrossfading());
        Step(c.before);
        EXPECT_LT(Volume("snow_base"), 0.8f);
        EXPECT_GT(Volume("snow_base"), 0.0f);
        EXPECT_LT(Volume("desert_base"), 0.1f);
        Step(c.after - c.before);
        EXPECT_FALSE(music->IsCrossfading());
        EXPECT_FLOAT_EQ(Volume("snow_base"), 0.8f);
        EXPECT_FLOAT_EQ(Volume("snow_day"), 0.2f);
        EXPECT_FLOAT_EQ(Volume("snow_night"), 0.6f);
        EXPECT_FLOAT_EQ(Volume("shared"), 0.5f);
        EXPECT_EQ(Volume("desert_base"), 0.0f);
        EXPECT_EQ(Volume("desert_night"), 0.0f);
        music->Daylevel(1.0f);
    }
}

TEST_F(Music, WithNoOverlapTheNewLayersWaitForTheOldToFadeOut) {
    music->crossfade = 0.0f;
    Settle(Biome::desert);
    // The old layers fade over the first 2 seconds and the new ones over the next 2. One second
    // in, only the desert has moved; at three seconds it is silent and the snow is partway up.
    music->SetBiome(Biome::snow);
    Step(1.0f);
    EXPECT_EQ(Volume("snow_base"), 0.0f);
    EXPECT_GT(Volume("desert_base"), 0.0f);
    EXPECT_LT(Volume("desert_base"), 1.0f);
    Step(2.0f);
    EXPECT_EQ(Volume("desert_base"), 0.0f);
    EXPECT_GT(Volume("snow_base"), 0.0f);
}

TEST_F(Music, DayAndNightLayersFollowTheDayLevelOverACycle) {
    Settle(Biome::snow);
    // The day-night cycle's level over three palettes: 1 at the start, 0 midway, 1 at the end.
    for (float phase = 0.0f; phase <= 3.0f; phase += 0.25f) {
        float day = std::fabs(phase - 1.5f) / 1.5f;
        SCOPED_TRACE(day);
        music->Daylevel(day);
        EXPECT_FLOAT_EQ(Volume("snow_day"), 0.8f * day);
        EXPECT_FLOAT_EQ(Volume("snow_night"), 0.8f * (1.0f - day));
        EXPECT_FLOAT_EQ(Volume("snow_base"), 0.8f);
        EXPECT_FLOAT_EQ(Volume("desert_night"), 0.0f);
    }
}

TEST_F(Music, TheDayLevelWaitsForARunningCrossfade) {
    Settle(Biome::desert);
    music->SetBiome(Biome::snow);
    Step(0.5f);
    float day = Volume("snow_day"), night = Volume("snow_night");
    // A day level set in mid-fade leaves the volumes alone at once but is not lost: when the fade
    // is over, day is at 0 and night at its full 0.8.
    music->Daylevel(0.0f);
    EXPECT_EQ(Volume("snow_day"), day);
    EXPECT_EQ(Volume("snow_night"), night);
    Step(2.0f);
    EXPECT_EQ(Volume("snow_day"), 0.0f);
    EXPECT_FLOAT_EQ(Volume("snow_night"), 0.8f);
}

TEST_F(Music, ALayerSharedWithTheNewBiomeKeepsPlayingAndFadingLayersNeverRise) {
    Settle(Biome::desert);
    music->Daylevel(0.5f);
    ASSERT_FLOAT_EQ(Volume("desert_night"), 0.3f);
    float night = Volume("desert_night");
    music->SetBiome(Biome::snow);
    // Checks frame by frame, since a dip in the shared layer or a brief rise in a fading one would
    // not show in the end volumes. The 25 frames of 0.1 seconds outlast the fade.
    for (int i = 0; i < 25; ++i) {
        EXPECT_FLOAT_EQ(Volume("shared"), 0.5f);
        EXPECT_LE(Volume("desert_night"), night);
        night = Volume("desert_night");
        world->Frame(0.1f);
    }
    EXPECT_EQ(Volume("desert_night"), 0.0f);
}

TEST_F(Music, ANewBiomeDuringACrossfadeStartsFromTheVolumesReached) {
    Settle(Biome::desert);
    music->SetBiome(Biome::snow);
    Step(1.0f);
    float snow = Volume("snow_base");
    ASSERT_GT(snow, 0.0f);
    music->SetBiome(Biome::desert);
    world->Frame(0.1f);
    // One frame after turning back, the snow layer must be no louder than it was, yet still
    // audible: the new fade neither restarts from full volume nor cuts to silence.
    EXPECT_LE(Volume("snow_base"), snow);
    EXPECT_GT(Volume("snow_base"), 0.0f);
    Step(2.2f);
    EXPECT_EQ(Volume("snow_base"), 0.0f);
    EXPECT_FLOAT_EQ(Volume("desert_base"), 1.0f);
    EXPECT_EQ(music->currentBiome, Biome::desert);
}

TEST(MusicTracks, TheAssetNamesBiomesAndLayersAndBadEntriesAreReported) {
    audio_test::TempDir dir("music-tracks");
    std::ofstream(dir.Path() / "tracks.json") << R"({"biomeMusicTracks": [
        {"biome": "snow", "baseClips": ["a"], "dayclips": ["b"], "nightclips": ["c", 3]},
        {"biome": "swamp", "baseClips": ["x"]},
        {"biome": "forest", "dayclips": ["d"], "tempo": 90}
    ]})";
    twin::AssetReport report;
    auto tracks = BiomeMusicTrack::Load((dir.Path() / "tracks.json").string(), report);
    // The unknown biome drops its whole entry, while the number in nightclips costs only that
    // element and the unknown key "tempo" leaves its entry in place. None of the three counts as
    // fatal.
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].biome, Biome::snow);
    EXPECT_EQ(tracks[0].baseClips, std::vector<std::string>{"a"});
    EXPECT_EQ(tracks[0].dayclips, std::vector<std::string>{"b"});
    EXPECT_EQ(tracks[0].nightclips, std::vector<std::string>{"c"});
    EXPECT_EQ(tracks[1].biome, Biome::forest);
    std::string all;
    for (const auto& p : report.Problems())
        all += p.Message() + "\n";
    EXPECT_NE(all.find("nightclips[1]"), std::string::npos) << all;
    EXPECT_NE(all.find("swamp"), std::string::npos) << all;
    EXPECT_NE(all.find("tempo"), std::string::npos) << all;
    EXPECT_FALSE(report.HasFatal());
}

}  // namespace
