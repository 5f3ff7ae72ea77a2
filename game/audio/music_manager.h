// `MusicManager`: layered biome music. Every layer of every biome starts once, silent and in
// step, when the manager starts; choosing a biome only cross-fades volumes, and day and night
// layers follow the day level. One instance survives scene loads: the first one made wins.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "game/audio/biome_music_track.h"

namespace engine {
class AudioSource;
}

namespace twin {

class MusicManager : public engine::ComponentOf<MusicManager> {
public:
    std::vector<BiomeMusicTrack> biomeMusicTracks;
    // Length of the fade-out and of the fade-in, in real seconds.
    float fadeTime = 2.0f;
    // Overlap of fade-in and fade-out: 1 together, 0 the fade-in starts when the fade-out ends.
    float crossfade = 1.0f;
    Biome currentBiome = Biome::none;

    static MusicManager* Instance();

    // Cross-fades to the layers of that biome, from the volumes reached so far.
    void SetBiome(Biome biome);
    // 0 night, 1 day. Set by the day-night cycle each time it updates its colours.
    float Daylevel() const { return m_daylevel; }
    void Daylevel(float value);
    // Applies currentBiome again (a development aid).
    void TestSet();

    // The loop started for an entry id, or null.
    engine::AudioSource* SourceOf(std::string_view id) const;
    bool IsCrossfading() const { return crossfading; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Crossfade(Biome biome);
    // The layer's full volume weighted by the day level for the current biome's lists.
    float GetSourceVolume(const engine::AudioSource* source) const;
    void AddSources(const std::vector<std::string>& ids,
                    std::vector<engine::Ref<engine::AudioSource>>& to,
                    std::vector<engine::Ref<engine::AudioSource>>* also = nullptr);

    std::unordered_map<std::string, engine::Ref<engine::AudioSource>> sourcesBiomes;
    std::unordered_map<const engine::AudioSource*, float> sourcesVolumes;
    float m_daylevel = 1.0f;
    bool crossfading = false;
    std::vector<engine::Ref<engine::AudioSource>> fadeIn;
    std::vector<engine::Ref<engine::AudioSource>> fadeOut;
    std::vector<engine::Ref<engine::AudioSource>> nightSources;
    std::vector<engine::Ref<engine::AudioSource>> daySources;
    engine::RoutineHandle currentCrossfade;
};

}  // namespace twin
