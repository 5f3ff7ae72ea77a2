/*
 * Keeps the music layers of the biome tracks running as loops and changes the music by volume
 * instead of starting clips. Start plays the layers at volume 0 and records their full volumes, so
 * it must run before SetBiome can find a source. SetBiome launches Crossfade, which sorts the
 * sources into rising and falling ones and moves them over several frames. Daylevel shifts the
 * balance of day and night layers; during a crossfade it only stores the value, which the routine
 * reads as it goes.
 */
#include "game/audio/music_manager.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/audio/audio_player.h"

namespace twin {

using engine::AudioSource;
using SourceRefs = std::vector<engine::Ref<AudioSource>>;

namespace {

bool Holds(const SourceRefs& list, const AudioSource* source) {
    return std::any_of(list.begin(), list.end(),
                       [source](const engine::Ref<AudioSource>& s) { return s == source; });
}

}  // namespace

MusicManager* MusicManager::Instance() {
    return engine::WorldInstance<MusicManager>().Get();
}

// The first manager registers itself and survives scene loads; a later one destroys its own
// object. OnDestroy checks the registration, so that copy's removal does not clear it.
void MusicManager::Awake() {
    engine::Ref<MusicManager>& instance = engine::WorldInstance<MusicManager>();
    if (!instance) {
        instance = this;
        world().DontDestroyOnLoad(&gameObject());
    } else if (instance.Get() != this) {
        world().Destroy(&gameObject());
    }
}

void MusicManager::OnDestroy() {
    engine::Ref<MusicManager>& instance = engine::WorldInstance<MusicManager>();
    if (instance.Get() == this) instance.Reset();
}

void MusicManager::Start() {
    // A later scene's copy removes itself at the end of its first frame: no loops to outlive it.
    if (engine::WorldInstance<MusicManager>().Get() != this) return;
    sourcesBiomes.clear();
    sourcesVolumes.clear();
    // Every layer starts on the same sample, so layers of one biome stay in step for good.
    engine::AudioStartTogether together;
    for (const BiomeMusicTrack& track : biomeMusicTracks) {
        for (const auto* ids : {&track.baseClips, &track.dayclips, &track.nightclips}) {
            for (const std::string& id : *ids) {
                // An id used by several tracks or layers gets one source, shared by them all.
                if (sourcesBiomes.contains(id)) continue;
                AudioSource* source = AudioPlayer::PlayAudioLoop(id);
                if (!source) continue;
                // The volume must be read before it is set to 0 below; it is the full level that
                // later fades scale.
                sourcesVolumes[source] = source->volume();
                sourcesBiomes[id] = source;
                source->gameObject().SetName(id);
                source->SetVolume(0.0f);
            }
        }
    }
}

AudioSource* MusicManager::SourceOf(std::string_view id) const {
    auto it = sourcesBiomes.find(std::string(id));
    return it == sourcesBiomes.end() ? nullptr : it->second.Get();
}

// Weights the recorded volume by the day level: with 0.8 recorded and a level of 0.25, a night
// layer gets 0.6, a day layer 0.2 and other layers 0.8. An unknown source gets 0.
float MusicManager::GetSourceVolume(const AudioSource* source) const {
    auto it = sourcesVolumes.find(source);
    float v = it == sourcesVolumes.end() ? 0.0f : it->second;
    if (Holds(nightSources, source)) return v * (1.0f - m_daylevel);
    if (Holds(daySources, source)) return v * m_daylevel;
    return v;
}

void MusicManager::Daylevel(float value) {
    m_daylevel = value;
    if (crossfading) return;
    for (const auto& source : daySources) {
        if (source) source->SetVolume(GetSourceVolume(source.Get()));
    }
    for (const auto& source : nightSources) {
        if (source) source->SetVolume(GetSourceVolume(source.Get()));
    }
}

void MusicManager::SetBiome(Biome biome) {
    currentBiome = biome;
    if (currentCrossfade.Running()) {
        StopRoutine(currentCrossfade);
        // The stopped routine never reaches its own reset of this flag. The new one continues from
        // the volumes the sources have now.
        crossfading = false;
    }
    currentCrossfade = StartRoutine(Crossfade(biome));
}

void MusicManager::TestSet() {
    SetBiome(currentBiome);
}

void MusicManager::AddSources(const std::vector<std::string>& ids, SourceRefs& to,
                              SourceRefs* also) {
    for (const std::string& id : ids) {
        AudioSource* source = SourceOf(id);
        if (!source) continue;
        to.emplace_back(source);
        if (also) also->emplace_back(source);
    }
}

engine::Routine MusicManager::Crossfade(Biome biome) {
    crossfading = true;
    fadeIn.clear();
    fadeOut.clear();
    daySources.clear();
    nightSources.clear();
    for (const BiomeMusicTrack& track : biomeMusicTracks) {
        if (track.biome == biome) {
            AddSources(track.dayclips, fadeIn, &daySources);
            AddSources(track.nightclips, fadeIn, &nightSources);
            AddSources(track.baseClips, fadeIn);
        } else {
            AddSources(track.dayclips, fadeOut);
            AddSources(track.nightclips, fadeOut);
            AddSources(track.baseClips, fadeOut);
        }
    }
    // A source shared with the chosen biome must not fade out, so it is dropped here, and repeats
    // are reduced to one.
    SourceRefs outs;
    for (const auto& source : fadeOut) {
        if (!Holds(fadeIn, source.Get()) && !Holds(outs, source.Get())) outs.push_back(source);
    }
    fadeOut = std::move(outs);
    // Streamed layers: the chosen biome's are decoded from now on, silent ones too, so a
    // layer the day level brings in is already on the others' sample; the rest stop
    // decoding once they are silent.
    for (const auto& source : fadeOut) {
        if (source) source->SetDecodeWhileSilent(false);
    }
    std::vector<AudioSource*> chosen;
    for (const auto& source : fadeIn) {
        if (source) chosen.push_back(source.Get());
    }
    AudioSource::DecodeTogether(chosen);

    // With fadeTime 2 and crossfade 0.5 the rise starts after 1 s and all ends at 3 s; at t = 1.5,
    // a is 0.75 and b is 0.25.
    float delay = fadeTime * (1.0f - crossfade);
    float total = delay + fadeTime;
    float t = 0.0f;
    while (t < total) {
        float a = fadeTime > 0.0f ? std::clamp(t / fadeTime, 0.0f, 1.0f) : 1.0f;
        float b = fadeTime > 0.0f ? std::clamp((t - delay) / fadeTime, 0.0f, 1.0f) : 1.0f;
        for (const auto& source : fadeOut) {
            if (source) {
                // The minimum lets a falling layer only go down, so one already quiet does not
                // jump up first. The maximum below does the reverse for rising layers.
                source->SetVolume(
                    std::min(GetSourceVolume(source.Get()) * (1.0f - a), source->volume()));
            }
        }
        for (const auto& source : fadeIn) {
            if (source)
                source->SetVolume(std::max(GetSourceVolume(source.Get()) * b, source->volume()));
        }
        t += world().time().unscaledDeltaTime;
        co_await engine::NextFrame();
    }
    for (const auto& source : fadeIn) {
        if (source) source->SetVolume(std::max(GetSourceVolume(source.Get()), source->volume()));
    }
    // The last pass runs with t below total, so the end values are set outright here. With
    // fadeTime 0 the loop is skipped and this is the whole change.
    for (const auto& source : fadeOut) {
        if (source) source->SetVolume(0.0f);
    }
    crossfading = false;
    // Has to follow the flag's reset, or it would return early. It brings down day and night
    // layers that the maximum held above their weight.
    Daylevel(m_daylevel);
}

}  // namespace twin
