// `AudioPlayer`: the static facade through which every sound plays by id. One instance, made
// at start-up from the library's template and kept across scene loads, parents the pooled
// sources and runs the delayed starts and fades. Pools, loops and group volumes are the world's.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "game/audio/g_audio_clip.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace twin {

class AudioPlayer : public engine::ComponentOf<AudioPlayer> {
public:
    using SourceList = std::vector<engine::Ref<engine::AudioSource>>;

    // Sources whose delayed start is pending, each with the ticket of that start. Held by
    // handle: a source destroyed meanwhile reads as absent, and one made later at its address
    // is not taken for it.
    class PendingStarts {
    public:
        bool Contains(const engine::AudioSource* source) const {
            return Ticket(source).has_value();
        }
        std::optional<int> Ticket(const engine::AudioSource* source) const;
        void Set(engine::AudioSource* source, int ticket);
        void Erase(const engine::AudioSource* source);
        size_t Size() const;
        bool Empty() const { return Size() == 0; }
        void Clear() { m_entries.clear(); }

    private:
        std::vector<std::pair<engine::Ref<engine::AudioSource>, int>> m_entries;
    };

    // Default fade duration in seconds.
    float fadeTime = 0.5f;

    // Plays an entry once; the source used, or null (logged).
    static engine::AudioSource* PlayAudio(std::string_view clip_id, float delay = 0.0f);
    // Plays a clip once on the one-shot pool.
    static engine::AudioSource* PlayAudio(std::shared_ptr<engine::AudioClip> clip, float volume,
                                          float pitch,
                                          std::shared_ptr<engine::AudioMixerGroup> mixer,
                                          float delay);
    // Starts a loop on the loop pool. A random loop plays one clip at a time and is
    // restarted with a new pick of the entry each time it ends.
    static engine::AudioSource* PlayAudioLoop(std::string_view clip_id);
    static engine::AudioSource* PlayAudioLoop(std::string_view clip_id, bool randomize_loop);
    static engine::AudioSource* PlayAudioLoop(std::string_view clip_id, float delay);
    static engine::AudioSource* PlayAudioLoop(std::string_view clip_id, float delay,
                                              bool randomize_loop);
    // A loop that fades in and is remembered for StopAllFadeLoops.
    static engine::AudioSource* AddFadeLoop(std::string_view audio_string);
    static engine::AudioSource* AddFadeLoop(std::string_view audio_string, bool randomize_loop);
    static void StopAllFadeLoops();
    // Fades on real time, run by the player; no fade time means fadeTime. Empty handles
    // without a player or a source.
    static engine::RoutineHandle FadeInSource(engine::AudioSource* source,
                                              std::optional<float> fade_time = std::nullopt);
    static engine::RoutineHandle FadeOutSource(engine::AudioSource* source,
                                               std::optional<float> fade_time = std::nullopt);
    // Stops a loop at once and cancels its pending delayed start.
    static void StopAudioLoop(engine::AudioSource* source);

    // The output's real voices: the limit of the two pools together.
    static int MaxVoices() { return state().max_voices; }

    // Linear group volumes 0..1; setting one drives that group's mixer "Volume" in dB.
    static float SFX_Volume() { return state().m_SFX_Volume; }
    static void SFX_Volume(float value);
    static float Music_Volume() { return state().m_Music_Volume; }
    static void Music_Volume(float value);
    static float Voice_Volume() { return state().m_Voice_Volume; }
    static void Voice_Volume(float value);

    // The persisted choices; writing one only stores it.
    static bool MusicMutedSaved();
    static void MusicMutedSaved(bool muted);
    static float MusicVolumeSaved();
    static void MusicVolumeSaved(float volume);
    static bool SFXMutedSaved();
    static void SFXMutedSaved(bool muted);
    static float SFXVolumeSaved();
    static void SFXVolumeSaved(float volume);
    static bool VoiceMutedSaved();
    static void VoiceMutedSaved(bool muted);
    static float VoiceVolumeSaved();
    static void VoiceVolumeSaved(float volume);

    // Start-up: copies the library's player template once, keeps it across scene loads and
    // sizes the pools. Returns the player (null without a library or a world).
    static AudioPlayer* CreateInstance();
    // The single player, for the start-up hook, the cheat console and tests.
    static AudioPlayer* Instance() { return state().m_instance.Get(); }

    // The state shared by all callers, kept by the current world. Read it; only the player
    // changes it.
    struct State {
        engine::Ref<AudioPlayer> m_instance;
        // Loops started by AddFadeLoop, in start order.
        SourceList current_loops;
        // Loop sources whose clip is picked again each time it ends, with their entry.
        std::vector<std::pair<engine::Ref<engine::AudioSource>, GAudioClip>> random_loops;
        PendingStarts waiting_sources;
        // The one-shot pool and the loop pool.
        SourceList available_sources;
        SourceList using_sources;
        SourceList available_sources_loop;
        SourceList using_sources_loop;
        int max_voices = 0;
        float m_SFX_Volume = 1.0f;
        float m_Music_Volume = 1.0f;
        float m_Voice_Volume = 1.0f;
    };
    static State& state();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Pool {
        SourceList& available;
        SourceList& in_use;
    };

    void Initialize();
    static engine::AudioSource* PlayAudioLoop(std::shared_ptr<engine::AudioClip> clip, float volume,
                                              float pitch,
                                              std::shared_ptr<engine::AudioMixerGroup> mixer,
                                              float delay, bool randomize_loop);
    static const GAudioClip* FindEntry(std::string_view clip_id, const char* emptyIdMessage);
    static engine::AudioSource* GetAudioSource();
    static engine::AudioSource* GetAudioSourceLoop();
    static engine::AudioSource* RequestSource(Pool pool, Pool other);
    static void StartOrDelay(engine::AudioSource* source, float delay);
    static void SetGroupVolume(AudioGroup group, float value);
    static void ForgetRandomLoop(const engine::AudioSource* source);

    static engine::Routine DelayedStart(engine::Ref<engine::AudioSource> source, float delay);
    static engine::Routine FadeIn(engine::Ref<engine::AudioSource> source, float duration);
    static engine::Routine FadeOut(engine::Ref<engine::AudioSource> source, float duration);
};

}  // namespace twin
