#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "game/audio/audio_play_array.h"
#include "game/audio/audio_play_array_loop.h"
#include "tests/game/audio/audio_fixture.h"

using engine::AudioSource;
using engine::LogCapture;
using engine::LogLevel;
using twin::AudioLibrary;
using twin::AudioPlayer;

namespace {

// The repeated "long" and the null entry must load without a reported problem, as MakeLibrary
// turns any into a failure. "missing" names a file that no test writes. The 20-second clips
// outlast the stepping in the tests, while the "ab" clips are shorter than one 0.1-second frame.
constexpr const char* kLibrary = R"({
  "audioPlayerPrefab": {"fadeTime": 0.5},
  "sfx_mixer": "T_SFX", "music_mixer": "T_Music", "voice_mixer": "T_Voice",
  "clips": [
    {"id": "long", "clipIds": ["clips/long.wav"]},
    {"id": "long", "clipIds": ["clips/short_a.wav"], "volume": 0.1},
    null,
    {"id": "ab", "clipIds": ["clips/short_a.wav", "clips/short_b.wav"], "multiple_clips": true,
     "volume": 0.6},
    {"id": "pitchy", "clipIds": ["clips/long.wav"], "pitch_min": 0.8, "pitch_max": 1.2,
     "randomize_pitch": true},
    {"id": "missing", "clipIds": ["clips/nowhere.wav"]},
    {"id": "trash", "clipIds": ["clips/trash.wav"], "loadingType": "Trashable"},
    {"id": "perm", "clipIds": ["clips/perm.wav"], "loadingType": "Permanent"},
    {"id": "music", "clipIds": ["clips/long.wav"], "channel": "Music", "volume": 0.8},
    {"id": "voice", "clipIds": ["clips/long.wav"], "channel": "Voice"}
  ]
})";

float MixerDb(const char* name) {
    // A start value no case expects: if the mixer leaves it unset, the comparison fails instead of
    // passing by chance on zero.
    float db = 123.0f;
    engine::AudioMixer::Find(name).GetFloat("Volume", db);
    return db;
}

int Count(const LogCapture& log, std::string_view text) {
    int n = 0;
    // Counts records, not occurrences: a record holding the text twice adds one.
    for (const auto& r : log.Records())
        n += r.text.find(text) != std::string::npos;
    return n;
}

class Player : public audio_test::AudioWorld {
protected:
    // Order matters. The base opens the device, prefs and scratch folder; the clips have to be on
    // disk before the library, because enabling it loads the permanent ones; the player needs the
    // library; and its first frame applies the saved volumes.
    void SetUp() override {
        AudioWorld::SetUp();
        WriteClip("long", 20.0f);
        WriteClip("short_a", 0.05f);
        WriteClip("short_b", 0.07f);
        WriteClip("trash", 20.0f);
        WriteClip("perm", 0.05f);
        MakeLibrary(kLibrary);
        StartPlayer();
        world->Frame(0.1f);
    }
    // One name for each source object under the player, busy or idle, so the length tells how many
    // sources were made.
    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (auto& child : AudioPlayer::Instance()->gameObject().children())
            names.push_back(child->name());
        return names;
    }
};

TEST_F(Player, BusyOneShotsGrowThePoolToTheVoiceLimitThenTheOldestIsTakenOver) {
    ASSERT_EQ(AudioPlayer::MaxVoices(), engine::AudioDevice::MaxVoices());
    ASSERT_EQ(AudioPlayer::MaxVoices(), 8);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 8; ++i)
        sources.push_back(AudioPlayer::PlayAudio("long"));
    for (AudioSource* s : sources)
        EXPECT_TRUE(s && s->IsPlaying());
    EXPECT_EQ(std::set<AudioSource*>(sources.begin(), sources.end()).size(), 8u);
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Audio Source loop0", "Audio Source loop1",
                                                      "Audio Source loop2", "Audio Source loop3",
                                                      "Audio Source loop4", "Audio Source loop5",
                                                      "Audio Source loop6", "Audio Source loop7"}));

    AudioSource* ninth = AudioPlayer::PlayAudio("ab");
    EXPECT_EQ(ninth, sources[0]);
    EXPECT_TRUE(ninth->IsPlaying());
    EXPECT_NE(ninth->clip()->name(), "long");
    EXPECT_EQ(ChildNames().size(), 8u);
    ASSERT_EQ(AudioPlayer::state().using_sources.size(), 8u);
    EXPECT_EQ(AudioPlayer::state().using_sources.front(), sources[1]);
    EXPECT_EQ(AudioPlayer::state().using_sources.back(), sources[0]);
}

TEST_F(Player, TheTwoPoolsTogetherNeverAskTheOutputForMoreSourcesThanItHas) {
    // Loops hold half the voices; one-shots then take over their own oldest, and every
    // source handed out really sounds.
    std::vector<AudioSource*> loops;
    for (int i = 0; i < 4; ++i)
        loops.push_back(AudioPlayer::PlayAudioLoop("music"));
    std::vector<AudioSource*> shots;
    for (int i = 0; i < 12; ++i)
        shots.push_back(AudioPlayer::PlayAudio("long"));
    for (AudioSource* s : loops)
        EXPECT_TRUE(s && s->IsPlaying());
    for (size_t i = 8; i < shots.size(); ++i)
        EXPECT_TRUE(shots[i] && shots[i]->IsPlaying()) << i;
    EXPECT_EQ(shots[4], shots[0]);
    EXPECT_EQ(
        AudioPlayer::state().using_sources.size() + AudioPlayer::state().using_sources_loop.size(),
        8u);
    EXPECT_LE(engine::AudioDevice::LiveSources(), engine::AudioDevice::MaxVoices());

    // Sounds that end are reused: many more plays, no new sources.
    const int live = engine::AudioDevice::LiveSources();
    for (int round = 0; round < 50; ++round) {
        AudioPlayer::PlayAudio("ab");
        Step(0.2f);
    }
    EXPECT_EQ(engine::AudioDevice::LiveSources(), live);
}

TEST_F(Player, IdleSourcesAreReleasedByTheNextRequestAndReusedFirst) {
    AudioSource* a = AudioPlayer::PlayAudio("long");
    AudioSource* b = AudioPlayer::PlayAudio("long");
    AudioSource* c = AudioPlayer::PlayAudio("long");
    b->Stop();
    c->Stop();
    EXPECT_NE(b->clip(), nullptr);  // idle sources are only noticed by a request

    AudioSource* d = AudioPlayer::PlayAudio("ab");
    // The sweep walks from the newest: c is freed first and so reused first.
    EXPECT_EQ(d, c);
    ASSERT_EQ(AudioPlayer::state().available_sources.size(), 1u);
    EXPECT_EQ(AudioPlayer::state().available_sources[0], b);
    EXPECT_EQ(b->clip(), nullptr);
    EXPECT_EQ(AudioPlayer::state().using_sources.size(), 2u);
    EXPECT_EQ(AudioPlayer::state().using_sources[0], a);
    EXPECT_EQ(ChildNames().size(), 3u);

    // The loop pool is separate, named the same way from its own count.
    AudioSource* loop = AudioPlayer::PlayAudioLoop("music");
    EXPECT_EQ(loop->gameObject().name(), "Audio Source loop0");
    EXPECT_TRUE(loop->loop());
}

TEST_F(Player, APendingDelayedStartOnATakenOverSourceNeverFires) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 8; ++i)
        sources.push_back(AudioPlayer::PlayAudio("long", 0.5f));
    for (AudioSource* s : sources)
        EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(AudioPlayer::state().waiting_sources.Size(), 8u);

    // Waiting sources are busy: the ninth takes over the oldest, with a later start.
    AudioSource* ninth = AudioPlayer::PlayAudio("long", 2.0f);
    EXPECT_EQ(ninth, sources[0]);
    Step(1.0f);
    EXPECT_FALSE(ninth->IsPlaying());
    for (int i = 1; i < 8; ++i)
        EXPECT_TRUE(sources[size_t(i)]->IsPlaying()) << i;
    Step(1.2f);
    EXPECT_TRUE(ninth->IsPlaying());
    EXPECT_TRUE(AudioPlayer::state().waiting_sources.Empty());
}

TEST_F(Player, DelayedStartsRunOnRealTimeAndAStopCancelsThem) {
    world->SetTimeScale(0.0f);
    AudioSource* started = AudioPlayer::PlayAudioLoop("music", 0.5f);
    EXPECT_FALSE(started->IsPlaying());
    Step(0.6f);
    EXPECT_TRUE(started->IsPlaying());

    struct Case {
        const char* name;
        void (*stop)(AudioSource*);
    } cases[] = {
        {"StopAudioLoop", [](AudioSource* s) { AudioPlayer::StopAudioLoop(s); }},
        {"FadeOutSource", [](AudioSource* s) { AudioPlayer::FadeOutSource(s, 0.2f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = AudioPlayer::PlayAudioLoop("music", 0.5f);
        ASSERT_TRUE(AudioPlayer::state().waiting_sources.Contains(source));
        c.stop(source);
        Step(1.0f);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_FALSE(AudioPlayer::state().waiting_sources.Contains(source));
    }
}

TEST_F(Player, ASourceDestroyedWhileItsStartIsPendingIsNoLongerWaiting) {
    AudioSource* source = AudioPlayer::PlayAudio("long", 0.5f);
    ASSERT_TRUE(AudioPlayer::state().waiting_sources.Contains(source));
    world->Destroy(&source->gameObject());
    world->Frame(0.1f);
    // Its entry would otherwise mark as busy whatever source is made next at its address.
    EXPECT_EQ(AudioPlayer::state().waiting_sources.Size(), 0u);
    Step(1.0f);
    EXPECT_TRUE(AudioPlayer::state().waiting_sources.Empty());
}

TEST_F(Player, EntriesGiveTheirVolumePitchGroupAndClip) {
    AudioSource* ab = AudioPlayer::PlayAudio("ab");
    EXPECT_FLOAT_EQ(ab->volume(), 0.6f);
    EXPECT_EQ(ab->pitch(), 1.0f);
    EXPECT_FALSE(ab->loop());
    // The same group object is expected, not merely one of equal name: an entry without a channel
    // goes to the effects mixer.
    EXPECT_EQ(ab->outputAudioMixerGroup(), engine::AudioMixer::Find("T_SFX").masterGroup());

    // Of two entries with one id the first is played.
    AudioSource* first = AudioPlayer::PlayAudio("long");
    EXPECT_EQ(first->clip()->name(), "long");
    // The second entry has volume 0.1 and another clip, so either check would expose it.
    EXPECT_FLOAT_EQ(first->volume(), 1.0f);

    // Picks must stay within 0.8 to 1.2 and not all be equal. The fixture seeds the random
    // generator, so a run can be repeated.
    std::set<float> pitches;
    for (int i = 0; i < 6; ++i) {
        AudioSource* s = AudioPlayer::PlayAudio("pitchy");
        EXPECT_GE(s->pitch(), 0.8f);
        EXPECT_LE(s->pitch(), 1.2f);
        pitches.insert(s->pitch());
    }
    EXPECT_GT(pitches.size(), 1u);

    EXPECT_EQ(AudioPlayer::PlayAudioLoop("voice")->outputAudioMixerGroup(),
              engine::AudioMixer::Find("T_Voice").masterGroup());
}

TEST_F(Player, BadIdsAreLoggedWithTheirOwnMessages) {
    // An id of blanks counts as empty. The empty-id message is orange for one-shots and red for
    // loops; the unknown-id message is the same for both.
    struct Case {
        std::string id;
        bool loop;
        LogLevel level;
        std::string message;
    } cases[] = {
        {"", false, LogLevel::Debug,
         "<color=orange>Intentando reproducir audio con id vacío: <color=orange></color></color>"},
        {"  ", true, LogLevel::Debug,
         "<color=red>Intentando reproducir audio con id vacío: <color=orange>  </color></color>"},
        {"nope", false, LogLevel::Debug,
         "<color=red>Intentando reproducir audio que no existe: "
         "<color=orange>nope</color></color>"},
        {"nope", true, LogLevel::Debug,
         "<color=red>Intentando reproducir audio que no existe: "
         "<color=orange>nope</color></color>"},
        {"missing", false, LogLevel::Debug,
         "<color=red>Intentando reproducir audio que no tiene clip: "
         "<color=orange>missing</color></color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        LogCapture log;
        AudioSource* source =
            c.loop ? AudioPlayer::PlayAudioLoop(c.id) : AudioPlayer::PlayAudio(c.id);
        EXPECT_EQ(source, nullptr);
        // The missing file is reported once by the clip lookup and then by the player, whose
        // message is the last. The log is opened anew for each case, so counts do not add up
        // across them.
        ASSERT_EQ(log.Records().size(), c.id == "missing" ? 2u : 1u);
        EXPECT_EQ(log.Records().back().text, c.message);
        EXPECT_EQ(log.Records().back().level, c.level);
    }

    // Without a library there is no instance to ask. Both calls must return null and log one
    // warning each, and not touch the freed object.
    library.reset();
    LogCapture log;
    EXPECT_EQ(AudioPlayer::PlayAudio("long"), nullptr);
    EXPECT_EQ(AudioPlayer::PlayAudioLoop("long"), nullptr);
    EXPECT_EQ(Count(log, "<color=orange>Audio Lib sin instancia</color>"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio Lib sin instancia"));
}

TEST_F(Player, AMissingClipFileIsLookedUpOnceAndReportedAtEveryPlay) {
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(AudioPlayer::PlayAudio("missing"), nullptr);
    // Three plays give three messages from the player but one about the file, because the failed
    // lookup is remembered.
    EXPECT_EQ(Count(log, "no tiene clip: <color=orange>missing"), 3);
    EXPECT_EQ(Count(log, "clips/nowhere.wav"), 1);
    // The path stays in the cache although nothing was loaded, and that entry is what spares the
    // second lookup.
    EXPECT_TRUE(AudioLibrary::LoadedClips().contains("clips/nowhere.wav"));
}

TEST_F(Player, TrashableClipsAreUnloadedOnceNoPooledSourceHoldsThem) {
    AudioSource* one = AudioPlayer::PlayAudio("trash");
    // The test shares ownership of the clip, so it can still ask whether the clip is loaded after
    // the library has let go of it.
    std::shared_ptr<engine::AudioClip> clip = one->clip();
    ASSERT_TRUE(clip->loaded());
    AudioSource* loop = AudioPlayer::PlayAudioLoop("trash");
    EXPECT_EQ(loop->clip(), clip);

    // The one-shot is released, but the loop pool still plays the clip.
    one->Stop();
    // Any one-shot request will do: its sweep frees the stopped source and asks whether the clip
    // can go. It can't, as the loop still holds it.
    AudioPlayer::PlayAudio("long");
    EXPECT_TRUE(clip->loaded());
    EXPECT_TRUE(loop->IsPlaying());

    AudioPlayer::StopAudioLoop(loop);
    // The same step for the other pool. A loop request sweeps the loop sources, and now no pooled
    // source has the clip.
    AudioPlayer::PlayAudioLoop("music");
    EXPECT_FALSE(clip->loaded());
    EXPECT_TRUE(AudioLibrary::LoadedTrashableClips().empty());

    // Played again it is loaded again, as a new clip.
    AudioSource* again = AudioPlayer::PlayAudio("trash");
    EXPECT_TRUE(again->clip()->loaded());
    EXPECT_TRUE(again->IsPlaying());
}

TEST_F(Player, PermanentClipsLoadWithTheLibraryAndSurviveEveryUnload) {
    ASSERT_TRUE(AudioLibrary::LoadedPermanentClips().contains("clips/perm.wav"));
    std::shared_ptr<engine::AudioClip> perm =
        AudioLibrary::LoadedPermanentClips().at("clips/perm.wav");
    // Puts one trashable and one ordinary clip into the caches, so that the full unload below has
    // both kinds to clear.
    AudioPlayer::PlayAudio("trash");
    AudioPlayer::PlayAudio("long");

    // The call leaves a clip of another loading type alone.
    AudioLibrary::UnloadClipIfThrashable(perm);
    EXPECT_TRUE(perm->loaded());

    // Opened after the plays, so it holds only what the unload reports; the number in the message
    // differs between the ordinary and the trashable clip.
    LogCapture log;
    AudioLibrary::UnloadAllClips();
    EXPECT_TRUE(log.Contains("<color=red>Unloading Clip 2: <color=green>long</color></color>"));
    EXPECT_TRUE(log.Contains("<color=red>Unloading Clip 3: <color=green>trash</color></color>"));
    EXPECT_TRUE(AudioLibrary::LoadedClips().empty());
    EXPECT_TRUE(AudioLibrary::LoadedTrashableClips().empty());
    EXPECT_TRUE(perm->loaded());
    EXPECT_EQ(AudioLibrary::LoadedPermanentClips().size(), 1u);
}

TEST_F(Player, ARandomLoopIsRestartedWithAFreshPickWhenItsClipEnds) {
    // A bool as second argument asks for a random loop, where a float asks for a delay. The source
    // itself must not loop: its clip has to end before another can be picked.
    AudioSource* source = AudioPlayer::PlayAudioLoop("ab", true);
    ASSERT_TRUE(source);
    EXPECT_FALSE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    // Twelve picks from two clips; all would be equal in 2 of 4096 runs, and the fixed seed keeps
    // the result the same from run to run.
    std::set<std::string> picked;
    for (int i = 0; i < 12; ++i) {
        source->Stop();  // as if the clip had ended
        world->Frame(0.016f);
        EXPECT_TRUE(source->IsPlaying());
        picked.insert(source->clip()->name());
    }
    EXPECT_EQ(picked, (std::set<std::string>{"short_a", "short_b"}));
    // A random loop is busy: another request does not take it.
    EXPECT_NE(AudioPlayer::PlayAudioLoop("music"), source);

    // Unlike the plain Stop above, this also ends the restarting, so the next frame leaves the
    // source silent.
    AudioPlayer::StopAudioLoop(source);
    world->Frame(0.016f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Player, FadesRunOnRealTimeAndEndExactly) {
    world->SetTimeScale(0.0f);
    AudioSource* source = AudioPlayer::PlayAudioLoop("music");
    AudioPlayer::FadeInSource(source, 0.5f);
    // Below any volume, so that a fade starting at exactly zero passes the first check.
    float last = -1.0f;
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(source->volume(), last);
        // Already true before the first frame: starting the fade lowers the volume at once, so the
        // loop is not heard at full strength first.
        EXPECT_LT(source->volume(), 0.8f);
        last = source->volume();
        world->Frame(0.1f);
    }
    // The fifth frame of 0.1 completes the half second, and the volume has to be the entry's own
    // 0.8, neither short of it nor above.
    world->Frame(0.1f);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);

    // The default duration is the player's fadeTime (0.5 s).
    AudioPlayer::FadeOutSource(source);
    // 0.3 of 0.5 seconds leaves the sound fading; the 0.4 after that takes it past the end, where
    // the volume is zero and the source stopped.
    Step(0.3f);
    EXPECT_GT(source->volume(), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    Step(0.4f);
    EXPECT_EQ(source->volume(), 0.0f);
    EXPECT_FALSE(source->IsPlaying());

    // A null source is accepted and gives a false result.
    EXPECT_FALSE(AudioPlayer::FadeInSource(nullptr));
}

TEST_F(Player, FadeLoopsFadeInAndAllStopTogether) {
    AudioSource* a = AudioPlayer::AddFadeLoop("music");
    AudioSource* b = AudioPlayer::AddFadeLoop("ab", true);
    ASSERT_EQ(AudioPlayer::state().current_loops.size(), 2u);
    Step(0.6f);
    EXPECT_FLOAT_EQ(a->volume(), 0.8f);
    EXPECT_FLOAT_EQ(b->volume(), 0.6f);

    AudioPlayer::StopAllFadeLoops();
    EXPECT_TRUE(AudioPlayer::state().current_loops.empty());
    Step(0.7f);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());  // and the random loop is not restarted
}

TEST_F(Player, GroupVolumesMapToDecibelsOnTheirMixer) {
    struct Case {
        float volume, multiplier, db;
    } cases[] = {
        {1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, -6.0206f},   {0.0f, 1.0f, -80.0f},  {0.7f, 2.0f, 0.0f},
        {1.5f, 1.0f, 0.0f}, {0.25f, 0.5f, -18.0618f}, {-1.0f, 1.0f, -80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.volume << " x " << c.multiplier);
        // The multipliers are set first because each volume call works out its decibels then and
        // there; no frame runs in between.
        library->musicVolumeMultiplier = c.multiplier;
        library->sfxVolumeMultiplier = c.multiplier;
        library->voiceVolumeMultiplier = c.multiplier;
        AudioPlayer::Music_Volume(c.volume);
        AudioPlayer::SFX_Volume(c.volume);
        AudioPlayer::Voice_Volume(c.volume);
        // The getter returns what was passed in, even 1.5 or -1; only the mixer's value is
        // limited.
        EXPECT_EQ(AudioPlayer::Music_Volume(), c.volume);
        EXPECT_NEAR(MixerDb("T_Music"), c.db, 1e-3f);
        EXPECT_NEAR(MixerDb("T_SFX"), c.db, 1e-3f);
        EXPECT_NEAR(MixerDb("T_Voice"), c.db, 1e-3f);
    }
}

TEST_F(Player, TheFirstFrameAppliesTheSavedChoicesAndSavingAloneChangesNothing) {
    struct Case {
        int muted;     // -1: key absent
        float volume;  // <0: key absent
        float db;
    } cases[] = {
        {-1, -1.0f, 0.0f},
        {1, 0.3f, -80.0f},
        {2, 0.3f, -10.4576f},  // only 1 reads as muted
        {0, 0.5f, -6.0206f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.muted << " " << c.volume);
        // Clears the keys of the case before, so that an absent key is really absent.
        engine::PrefStore::Current().DeleteAll();
        if (c.muted >= 0) engine::PrefStore::Current().SetInt("Audio_MusicMuted", c.muted);
        if (c.volume >= 0) engine::PrefStore::Current().SetFloat("Audio_MusicVolume", c.volume);
        // Saved choices are read on a player's first frame, so each case needs a new one. The
        // frame after Destroy removes the old player, and Instance must be null before another is
        // made.
        world->Destroy(&AudioPlayer::Instance()->gameObject());
        world->Frame(0.016f);
        ASSERT_EQ(AudioPlayer::Instance(), nullptr);
        StartPlayer();
        world->Frame(0.016f);
        EXPECT_NEAR(MixerDb("T_Music"), c.db, 1e-3f);
        // The music keys must not reach the effects mixer.
        EXPECT_NEAR(MixerDb("T_SFX"), 0.0f, 1e-3f);
    }

    AudioPlayer::MusicMutedSaved(true);
    AudioPlayer::MusicVolumeSaved(0.2f);
    EXPECT_EQ(engine::PrefStore::Current().GetInt("Audio_MusicMuted"), 1);
    EXPECT_TRUE(AudioPlayer::MusicMutedSaved());
    EXPECT_FLOAT_EQ(AudioPlayer::MusicVolumeSaved(), 0.2f);
    // Still the value of the last case, volume 0.5, although muted and 0.2 have been saved since.
    EXPECT_NEAR(MixerDb("T_Music"), -6.0206f, 1e-3f);
    AudioPlayer::SFXMutedSaved(false);
    // The fallback of 7 tells a stored 0 from a key that was not written.
    EXPECT_EQ(engine::PrefStore::Current().GetInt("Audio_SFXMuted", 7), 0);
}

TEST_F(Player, PlayArraysCheckTheirIndex) {
    auto* host = world->CreateGameObject("ui");
    auto* array = host->AddComponent<twin::AudioPlayArray>();
    array->audios = {"long", "ab"};
    for (int index : {-1, 2}) {
        LogCapture log;
        array->PlayAudioFromArray(index);
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning,
                         "<color=cyan>Trying to play audio from array out of range: <color=green>" +
                             std::to_string(index) + "</color></color>"));
    }
    array->PlayAudioFromArray(1);
    ASSERT_EQ(AudioPlayer::state().using_sources.size(), 1u);
    EXPECT_FLOAT_EQ(AudioPlayer::state().using_sources[0]->volume(), 0.6f);
}

TEST_F(Player, LoopArraysStartOncePerIndexAndStopWithOrWithoutAFade) {
    auto* host = world->CreateGameObject("ui");
    auto* loops = host->AddComponent<twin::AudioPlayArrayLoop>();
    loops->audios = {"music", "long"};
    loops->StartAudioLoopArray(0);
    loops->StartAudioLoopArray(0);
    EXPECT_EQ(AudioPlayer::state().using_sources_loop.size(), 1u);
    AudioSource* faded = AudioPlayer::state().using_sources_loop[0].Get();
    Step(0.3f);
    EXPECT_FLOAT_EQ(faded->volume(), 0.8f);

    loops->StopAudioLoopArray(0);
    EXPECT_FALSE(loops->IsPlayingIndex(0));
    Step(0.1f);
    EXPECT_TRUE(faded->IsPlaying());
    Step(0.3f);
    EXPECT_FALSE(faded->IsPlaying());

    loops->fade_time = 0.0f;
    loops->StartAudioLoopArray(1);
    AudioSource* cut = AudioPlayer::state().using_sources_loop.back().Get();
    EXPECT_EQ(cut->volume(), 1.0f);
    loops->StopAudioLoopArray(1);
    EXPECT_FALSE(cut->IsPlaying());

    loops->StartAudioLoopArray(0);
    loops->StartAudioLoopArray(1);
    host->SetActive(false);
    EXPECT_FALSE(loops->IsPlayingIndex(0));
    EXPECT_FALSE(loops->IsPlayingIndex(1));
    for (auto& s : AudioPlayer::state().using_sources_loop)
        EXPECT_FALSE(s->IsPlaying());

    LogCapture log;
    loops->StopAudioLoopArray(5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "out of range: <color=green>5</color>"));
}

}  // namespace
