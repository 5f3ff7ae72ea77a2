// `GAudioClip`: one entry of the audio library: which clip files it plays, at what volume
// and pitch, on which group, and how its clips are cached. A plain record the library owns;
// its random draws use the unseeded presentation source, never the level's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/audio/audio_group.h"

namespace engine {
class AudioClip;
}

namespace twin {

class GAudioClip {
public:
    std::string id;
    float volume = 1.0f;

private:
    std::vector<std::string> clipIds;

public:
    bool multiple_clips = false;
    AudioGroup channel = AudioGroup::SFX;
    float pitch_min = 1.0f;
    float pitch_max = 1.0f;
    bool randomize_pitch = false;
    AudioLoadType loadingType = AudioLoadType::Normal;

    // Resource paths of the clip files this entry can play.
    const std::vector<std::string>& Array_ClipIds() const { return clipIds; }
    void Array_ClipIds(std::vector<std::string> ids) { clipIds = std::move(ids); }

    // Uniform in [pitch_min, pitch_max] when randomize_pitch, else pitch_min.
    float GetPitch() const;
    // A random path of clipIds when multiple_clips, else the first, loaded through the
    // library's caches; null when there is none or it cannot be loaded.
    std::shared_ptr<engine::AudioClip> Clip() const;
    void LoadAllClips() const;
};

}  // namespace twin
