/*
 * Draws pitch and clip afresh on each call, so two plays of one entry can differ.
 */
#include "game/audio/g_audio_clip.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/random.h"
#include "game/audio/audio_library.h"

namespace twin {

float GAudioClip::GetPitch() const {
    return randomize_pitch ? engine::Random::Range(pitch_min, pitch_max) : pitch_min;
}

std::shared_ptr<engine::AudioClip> GAudioClip::Clip() const {
    if (clipIds.empty()) return nullptr;
    // Indexing relies on the integer Range leaving out its upper bound: three paths must give 0, 1
    // or 2.
    int index = multiple_clips ? engine::Random::Range(0, static_cast<int>(clipIds.size())) : 0;
    return AudioLibrary::LoadAndGetClip(clipIds[index], loadingType);
}

void GAudioClip::LoadAllClips() const {
    for (const std::string& path : clipIds)
        AudioLibrary::LoadAndGetClip(path, loadingType);
}

}  // namespace twin
