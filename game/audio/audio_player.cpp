/*
 * Plays sounds by library id through two pools of sources, one for single sounds and one for
 * loops, which share one voice limit. A request finds the library entry, gets a clip, takes a
 * source from RequestSource, rewrites its settings and starts it at once or after a delay. Update
 * keeps random loops going, while fades and delayed starts run as routines on the player instance.
 * The shared lists live in State, and CreateInstance must come first: until then the voice limit
 * is 0 and no source is made.
 */
#include "game/audio/audio_player.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/pref_store.h"
#include "game/audio/audio_library.h"

namespace twin {

using engine::AudioSource;

AudioPlayer::State& AudioPlayer::state() {
    return engine::WorldState<State>();
}

namespace {

constexpr const char* kEmptyIdOnce =
    "<color=orange>Intentando reproducir audio con id vacío: <color=orange>{0}</color></color>";
constexpr const char* kEmptyIdLoop =
    "<color=red>Intentando reproducir audio con id vacío: <color=orange>{0}</color></color>";
constexpr const char* kNoLibrary = "<color=orange>Audio Lib sin instancia</color>";
constexpr const char* kNoEntry =
    "<color=red>Intentando reproducir audio que no existe: <color=orange>{0}</color></color>";
constexpr const char* kNoClip =
    "<color=red>Intentando reproducir audio que no tiene clip: <color=orange>{0}</color></color>";

std::string Format(std::string_view pattern, std::string_view value) {
    std::string text(pattern);
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// An empty id counts as blank, since all_of is true for an empty range. The character is unsigned
// because isspace is undefined for negative values.
bool IsBlank(std::string_view id) {
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c); });
}

bool Contains(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
              const std::shared_ptr<engine::AudioClip>& clip) {
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
}

engine::PrefStore& Prefs() {
    return engine::PrefStore::Current();
}

}  // namespace

// Resolves an id for the calls that play by id; each failure logs its own message and gives null.
// The blank test comes first, so an empty id is reported as such even when there is no library.
const GAudioClip* AudioPlayer::FindEntry(std::string_view clip_id, const char* emptyIdMessage) {
    if (IsBlank(clip_id)) {
        engine::Log::Debug(Format(emptyIdMessage, clip_id));
        return nullptr;
    }
    AudioLibrary* library = AudioLibrary::Instance();
    if (!library) {
        engine::Log::Warning(kNoLibrary);
        return nullptr;
    }
    const GAudioClip* entry = library->GetClip(clip_id);
    if (!entry) engine::Log::Debug(Format(kNoEntry, clip_id));
    return entry;
}

AudioSource* AudioPlayer::PlayAudio(std::string_view clip_id, float delay) {
    const GAudioClip* entry = FindEntry(clip_id, kEmptyIdOnce);
    if (!entry) return nullptr;
    // The clip is fetched before a source is requested, so an entry that yields none never costs a
    // playing sound its voice.
    std::shared_ptr<engine::AudioClip> clip = entry->Clip();
    if (!clip) {
        engine::Log::Debug(Format(kNoClip, clip_id));
        return nullptr;
    }
    return PlayAudio(std::move(clip), entry->volume, entry->GetPitch(),
                     AudioLibrary::GetAudioMixerGroup(entry->channel), delay);
}

// Rewrites each setting before starting. A reused source may have been left at volume 0 by a fade,
// or come from the loop pool with looping still on, and a skipped setter would let that through.
AudioSource* AudioPlayer::PlayAudio(std::shared_ptr<engine::AudioClip> clip, float volume,
                                    float pitch, std::shared_ptr<engine::AudioMixerGroup> mixer,
                                    float delay) {
    AudioSource* source = GetAudioSource();
    if (!source) {
        engine::Log::Warning("<color=red>GetAudioSource == null</color>");
        return nullptr;
    }
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->SetOutputAudioMixerGroup(std::move(mixer));
    source->SetLoop(false);
    StartOrDelay(source, delay);
    return source;
}

AudioSource* AudioPlayer::PlayAudioLoop(std::string_view clip_id) {
    return PlayAudioLoop(clip_id, 0.0f, false);
}

AudioSource* AudioPlayer::PlayAudioLoop(std::string_view clip_id, bool randomize_loop) {
    return PlayAudioLoop(clip_id, 0.0f, randomize_loop);
}

AudioSource* AudioPlayer::PlayAudioLoop(std::string_view clip_id, float delay) {
    return PlayAudioLoop(clip_id, delay, false);
}

AudioSource* AudioPlayer::PlayAudioLoop(std::string_view clip_id, float delay,
                                        bool randomize_loop) {
    const GAudioClip* entry = FindEntry(clip_id, kEmptyIdLoop);
    if (!entry) return nullptr;
    std::shared_ptr<engine::AudioClip> clip = entry->Clip();
    if (!clip) {
        engine::Log::Debug(Format(kNoClip, clip_id));
        return nullptr;
    }
    GAudioClip kept = *entry;  // the library may be replaced while the loop runs
    AudioSource* source =
        PlayAudioLoop(std::move(clip), entry->volume, entry->GetPitch(),
                      AudioLibrary::GetAudioMixerGroup(entry->channel), delay, randomize_loop);
    if (source && randomize_loop) {
        // Clears an earlier registration, so a source has at most one entry in random_loops.
        ForgetRandomLoop(source);
        state().random_loops.emplace_back(source, std::move(kept));
    }
    return source;
}

AudioSource* AudioPlayer::PlayAudioLoop(std::shared_ptr<engine::AudioClip> clip, float volume,
                                        float pitch, std::shared_ptr<engine::AudioMixerGroup> mixer,
                                        float delay, bool randomize_loop) {
    AudioSource* source = GetAudioSourceLoop();
    if (!source) {
        engine::Log::Warning("<color=red>GetAudioSourceLoop == null</color>");
        return nullptr;
    }
    source->SetClip(std::move(clip));
    // A random loop must not repeat inside the source: its clip has to end for Update to find the
    // source idle and pick again.
    source->SetLoop(!randomize_loop);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->SetOutputAudioMixerGroup(std::move(mixer));
    StartOrDelay(source, delay);
    return source;
}

AudioSource* AudioPlayer::AddFadeLoop(std::string_view audio_string) {
    return AddFadeLoop(audio_string, false);
}

// The order matters: PlayAudioLoop sets the entry's volume on the source, and FadeIn then reads
// that volume as its target.
AudioSource* AudioPlayer::AddFadeLoop(std::string_view audio_string, bool randomize_loop) {
    AudioSource* source = PlayAudioLoop(audio_string, randomize_loop);
    if (source) {
        state().current_loops.emplace_back(source);
        FadeInSource(source);
    }
    return source;
}

// Works from the newest loop back. The handle is copied before pop_back destroys the element; a
// destroyed source gives null, which FadeOutSource ignores.
void AudioPlayer::StopAllFadeLoops() {
    while (!state().current_loops.empty()) {
        engine::Ref<AudioSource> source = state().current_loops.back();
        state().current_loops.pop_back();
        FadeOutSource(source.Get());
    }
}

// The routine runs on the player, so one must exist. An explicit fade time of 0 is kept and is not
// the same as no value.
engine::RoutineHandle AudioPlayer::FadeInSource(AudioSource* source,
                                                std::optional<float> fade_time) {
    AudioPlayer* player = state().m_instance.Get();
    if (!player || !source) return {};
    return player->StartRoutine(FadeIn(source, fade_time.value_or(player->fadeTime)));
}

engine::RoutineHandle AudioPlayer::FadeOutSource(AudioSource* source,
                                                 std::optional<float> fade_time) {
    AudioPlayer* player = state().m_instance.Get();
    if (!player || !source) return {};
    return player->StartRoutine(FadeOut(source, fade_time.value_or(player->fadeTime)));
}

// The source must leave random_loops, otherwise Update would find it idle and start it again.
void AudioPlayer::StopAudioLoop(AudioSource* source) {
    ForgetRandomLoop(source);
    // A stopped loop must not start later from a pending delay.
    state().waiting_sources.Erase(source);
    if (source) source->Stop();
}

// Ramps from 0 to the volume the source had when the routine began, on unscaled time. With target
// 0.8, duration 0.5 and frames of 0.25 s, the volume goes 0.4, then 0.8. A duration of 0 skips the
// loop and leaves the target. The source is tested again after each wait, as it may be destroyed
// between frames.
engine::Routine AudioPlayer::FadeIn(engine::Ref<AudioSource> source, float duration) {
    if (!source) co_return;
    float target = source->volume();
    source->SetVolume(0.0f);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::CurrentWorld().time().unscaledDeltaTime;
        if (!source) co_return;
        source->SetVolume(std::min(elapsed / duration, 1.0f) * target);
        co_await engine::NextFrame();
    }
    if (source) source->SetVolume(target);
}

engine::Routine AudioPlayer::FadeOut(engine::Ref<AudioSource> source, float duration) {
    if (!source) co_return;
    float start = source->volume();
    float remaining = duration;
    while (remaining >= 0.0f) {
        remaining -= engine::CurrentWorld().time().unscaledDeltaTime;
        if (!source) co_return;
        float ratio = duration > 0.0f ? remaining / duration : 0.0f;
        source->SetVolume(std::max(ratio, 0.0f) * start);
        co_await engine::NextFrame();
    }
    if (!source) co_return;
    source->SetVolume(0.0f);
    // Without these two removals Update or DelayedStart could play the source again, unheard at
    // volume 0 but holding a voice.
    ForgetRandomLoop(source.Get());
    state().waiting_sources.Erase(source.Get());
    source->Stop();
}

// Null is refused up front because the handle of a destroyed source also reads as null and would
// match it.
std::optional<int> AudioPlayer::PendingStarts::Ticket(const AudioSource* source) const {
    if (!source) return std::nullopt;
    for (const auto& [ref, ticket] : m_entries) {
        if (ref.Get() == source) return ticket;
    }
    return std::nullopt;
}

// Replaces the source's earlier ticket, so at most one pending start is valid per source, and
// drops entries of destroyed sources on the way.
void AudioPlayer::PendingStarts::Set(AudioSource* source, int ticket) {
    std::erase_if(m_entries,
                  [source](const auto& e) { return !e.first || e.first.Get() == source; });
    if (source) m_entries.emplace_back(source, ticket);
}

void AudioPlayer::PendingStarts::Erase(const AudioSource* source) {
    std::erase_if(m_entries,
                  [source](const auto& e) { return !e.first || e.first.Get() == source; });
}

size_t AudioPlayer::PendingStarts::Size() const {
    return size_t(std::count_if(m_entries.begin(), m_entries.end(),
                                [](const auto& e) { return bool(e.first); }));
}

// The wait needs the player to run it; without one, the delay is ignored and the source plays at
// once.
void AudioPlayer::StartOrDelay(AudioSource* source, float delay) {
    if (delay > 0.0f && state().m_instance) {
        state().m_instance->StartRoutine(DelayedStart(source, delay));
    } else {
        source->Play();
    }
}

engine::Routine AudioPlayer::DelayedStart(engine::Ref<AudioSource> source, float delay) {
    if (!source) co_return;
    if (delay <= 0.0f) {
        source->Play();
        co_return;
    }
    // The ticket identifies this start. If the source is stopped or delayed anew during the wait,
    // the stored ticket is gone or different: with 41 drawn here and 97 stored later, this routine
    // wakes, sees 97 and ends without playing.
    int ticket = engine::Random::Range(0, 2147483647);
    state().waiting_sources.Set(source.Get(), ticket);
    co_await engine::WaitForRealSeconds(delay);
    if (!source || state().waiting_sources.Ticket(source.Get()) != ticket) co_return;
    state().waiting_sources.Erase(source.Get());
    source->Play();
}

AudioSource* AudioPlayer::GetAudioSource() {
    return RequestSource({state().available_sources, state().using_sources},
                         {state().available_sources_loop, state().using_sources_loop});
}

AudioSource* AudioPlayer::GetAudioSourceLoop() {
    return RequestSource({state().available_sources_loop, state().using_sources_loop},
                         {state().available_sources, state().using_sources});
}

// Works in three steps: move finished sources of this pool to its available list, release their
// clips, then reuse an available source, make a new one or take one in use. The result goes to the
// end of in_use, which keeps that list oldest first. Null means that no player exists to parent a
// new source, or that there was none to take.
AudioSource* AudioPlayer::RequestSource(Pool pool, Pool other) {
    if (!pool.in_use.empty()) {
        std::vector<std::shared_ptr<engine::AudioClip>> kept, released;
        // Walks backwards so that erasing index i does not shift the entries still to be visited.
        for (size_t i = pool.in_use.size(); i-- > 0;) {
            engine::Ref<AudioSource> ref = pool.in_use[i];
            AudioSource* source = ref.Get();
            if (!source) {  // destroyed behind the player's back: forget it
                pool.in_use.erase(pool.in_use.begin() + std::ptrdiff_t(i));
                continue;
            }
            // A source waiting for its delay, or a random loop between two clips, is silent but
            // still taken; without these tests it would be given away in that gap.
            bool busy = source->IsPlaying() || state().waiting_sources.Contains(source) ||
                        std::any_of(state().random_loops.begin(), state().random_loops.end(),
                                    [source](const auto& loop) { return loop.first == source; });
            if (busy) {
                kept.push_back(source->clip());
                continue;
            }
            // Clips are gathered here and unloaded after the walk, because a source not yet
            // visited may still be playing the same one.
            if (source->clip() && !Contains(released, source->clip())) {
                released.push_back(source->clip());
            }
            pool.available.push_back(ref);
            source->SetClip(nullptr);
            pool.in_use.erase(pool.in_use.begin() + std::ptrdiff_t(i));
        }
        // The other pool may still be playing a released clip.
        for (const auto& ref : other.in_use) {
            if (ref) kept.push_back(ref->clip());
        }
        for (const auto& clip : released) {
            if (!Contains(kept, clip)) AudioLibrary::UnloadClipIfThrashable(clip);
        }
    }

    std::erase_if(pool.available, [](const engine::Ref<AudioSource>& ref) { return !ref; });
    AudioSource* chosen = nullptr;
    // Both pools draw on the same output: together they never hold more than it can sound.
    const size_t pooled = pool.in_use.size() + pool.available.size() + other.in_use.size() +
                          other.available.size();
    if (pool.available.empty()) {
        // With max_voices 32, pools of 20 and 11 sources leave room for one more; at 20 and 12 a
        // source in use is taken instead. A negative limit counts as 0, as it would turn huge when
        // cast to size_t.
        if (pooled < size_t(std::max(state().max_voices, 0))) {
            AudioPlayer* player = state().m_instance.Get();
            if (!player) return nullptr;
            std::string name =
                "Audio Source loop" + std::to_string(pool.in_use.size() + pool.available.size());
            engine::GameObject* host =
                player->world().CreateGameObject(name, &player->gameObject());
            chosen = host->AddComponent<AudioSource>();
        } else {
            // The oldest of this pool; when the other one holds every voice, its oldest.
            SourceList& from = pool.in_use.empty() ? other.in_use : pool.in_use;
            std::erase_if(from, [](const engine::Ref<AudioSource>& ref) { return !ref; });
            if (from.empty()) return nullptr;
            chosen = from.front().Get();
            // The old sound's claims must go: a leftover ticket could restart the source during
            // its next sound, and a leftover random entry would let Update replace the clip.
            state().waiting_sources.Erase(chosen);
            ForgetRandomLoop(chosen);
            from.erase(from.begin());
            chosen->Stop();
        }
    } else {
        chosen = pool.available.front().Get();
        pool.available.erase(pool.available.begin());
    }
    pool.in_use.emplace_back(chosen);
    return chosen;
}

void AudioPlayer::ForgetRandomLoop(const AudioSource* source) {
    std::erase_if(state().random_loops,
                  [source](const auto& loop) { return loop.first == source; });
}

// Turns a linear volume into decibels: a product of 1 gives 0 dB, 0.5 about -6 dB. The lower bound
// of 0.0001 makes silence -80 dB, since the logarithm of 0 is minus infinity; the upper bound
// keeps a multiplier above 1 from lifting the group over 0 dB.
void AudioPlayer::SetGroupVolume(AudioGroup group, float value) {
    std::shared_ptr<engine::AudioMixerGroup> mixer = AudioLibrary::GetAudioMixerGroup(group);
    if (!mixer) return;
    float level = std::clamp(AudioLibrary::VolumeMultiplier(group) * value, 0.0001f, 1.0f);
    mixer->audioMixer().SetFloat("Volume", 20.0f * std::log10(level));
}

// The value is stored as given, before scaling and clamping, and even when the group has no mixer.
void AudioPlayer::SFX_Volume(float value) {
    state().m_SFX_Volume = value;
    SetGroupVolume(AudioGroup::SFX, value);
}

void AudioPlayer::Music_Volume(float value) {
    state().m_Music_Volume = value;
    SetGroupVolume(AudioGroup::Music, value);
}

void AudioPlayer::Voice_Volume(float value) {
    state().m_Voice_Volume = value;
    SetGroupVolume(AudioGroup::Voice, value);
}

// Mute and volume have separate keys, so a muted group keeps its volume for later. With nothing
// saved, a group is unmuted at full volume.
bool AudioPlayer::MusicMutedSaved() {
    return Prefs().GetInt("Audio_MusicMuted", 0) == 1;
}
void AudioPlayer::MusicMutedSaved(bool muted) {
    Prefs().SetInt("Audio_MusicMuted", muted ? 1 : 0);
}
float AudioPlayer::MusicVolumeSaved() {
    return Prefs().GetFloat("Audio_MusicVolume", 1.0f);
}
void AudioPlayer::MusicVolumeSaved(float volume) {
    Prefs().SetFloat("Audio_MusicVolume", volume);
}
bool AudioPlayer::SFXMutedSaved() {
    return Prefs().GetInt("Audio_SFXMuted", 0) == 1;
}
void AudioPlayer::SFXMutedSaved(bool muted) {
    Prefs().SetInt("Audio_SFXMuted", muted ? 1 : 0);
}
float AudioPlayer::SFXVolumeSaved() {
    return Prefs().GetFloat("Audio_SFXVolume", 1.0f);
}
void AudioPlayer::SFXVolumeSaved(float volume) {
    Prefs().SetFloat("Audio_SFXVolume", volume);
}
bool AudioPlayer::VoiceMutedSaved() {
    return Prefs().GetInt("Audio_VoiceMuted", 0) == 1;
}
void AudioPlayer::VoiceMutedSaved(bool muted) {
    Prefs().SetInt("Audio_VoiceMuted", muted ? 1 : 0);
}
float AudioPlayer::VoiceVolumeSaved() {
    return Prefs().GetFloat("Audio_VoiceVolume", 1.0f);
}
void AudioPlayer::VoiceVolumeSaved(float volume) {
    Prefs().SetFloat("Audio_VoiceVolume", volume);
}

// An existing player is returned as it is, so repeated calls make no second one. A template
// without an AudioPlayer component registers nothing.
AudioPlayer* AudioPlayer::CreateInstance() {
    if (state().m_instance) return state().m_instance.Get();
    AudioLibrary* library = AudioLibrary::Instance();
    engine::World* world = engine::World::Current();
    if (!library || !library->audioPlayerPrefab || !world) {
        engine::Log::Warning("audio: no audio library loaded; the audio player is not created");
        return nullptr;
    }
    engine::GameObject* host = world->Instantiate(*library->audioPlayerPrefab);
    if (!host) return nullptr;
    world->DontDestroyOnLoad(host);
    AudioPlayer* player = host->GetComponent<AudioPlayer>();
    if (!player) return nullptr;
    state().m_instance = player;
    player->Initialize();
    return player;
}

// Sets the limit that RequestSource checks before making a source. It is read first because the
// reserves below are sized by it.
void AudioPlayer::Initialize() {
    State& s = state();
    s.max_voices = engine::AudioDevice::MaxVoices();
    s.available_sources.clear();
    s.using_sources.clear();
    s.available_sources.reserve(size_t(s.max_voices));
    s.using_sources.reserve(size_t(s.max_voices));
}

// Applies the saved choices through the setters, so the stored volume and the mixer agree. Muting
// passes 0 and leaves the saved volume untouched.
void AudioPlayer::Start() {
    Music_Volume(MusicMutedSaved() ? 0.0f : MusicVolumeSaved());
    SFX_Volume(SFXMutedSaved() ? 0.0f : SFXVolumeSaved());
    Voice_Volume(VoiceMutedSaved() ? 0.0f : VoiceVolumeSaved());
}

void AudioPlayer::Update() {
    // Destroyed sources go first, because the loop below uses each source without testing it.
    std::erase_if(state().random_loops, [](const auto& loop) { return !loop.first; });
    for (auto& [source, entry] : state().random_loops) {
        if (source->IsPlaying()) continue;
        // Asking the entry again is what gives the next random pick; volume and pitch stay as set
        // when the loop started.
        source->SetClip(entry.Clip());
        source->Play();
    }
}

// A player other than the registered one leaves the shared state alone, so destroying a spare copy
// does not empty the real one's pools.
void AudioPlayer::OnDestroy() {
    State& s = state();
    if (s.m_instance.Get() != this) return;
    // The pooled sources go with the player: nothing may point at them any more. The group
    // volumes stay for the next player.
    s.m_instance.Reset();
    s.current_loops.clear();
    s.random_loops.clear();
    s.waiting_sources.Clear();
    s.available_sources.clear();
    s.using_sources.clear();
    s.available_sources_loop.clear();
    s.using_sources_loop.clear();
    s.max_voices = 0;
}

}  // namespace twin
