/*
 * Turns an index into an entry id and plays it through AudioPlayer.
 */
#include "game/audio/audio_play_array.h"

#include <string>

#include "engine/core/log.h"
#include "game/audio/audio_player.h"

namespace twin {

void AudioPlayArray::PlayAudioFromArray(int index) {
    // The size is cast to int so that a negative index is compared as negative.
    if (index >= 0 && index < static_cast<int>(audios.size())) {
        AudioPlayer::PlayAudio(audios[size_t(index)]);
        return;
    }
    engine::Log::Warning("<color=cyan>Trying to play audio from array out of range: <color=green>" +
                         std::to_string(index) + "</color></color>");
}

}  // namespace twin
