/*
 * Maps indices to running loops: starting stores the source that AudioPlayer returns, and stopping
 * fades or stops it and forgets the index.
 */
#include "game/audio/audio_play_array_loop.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "game/audio/audio_player.h"

namespace twin {

bool AudioPlayArrayLoop::InRange(int index) const {
    if (index >= 0 && index < static_cast<int>(audios.size())) return true;
    engine::Log::Warning("<color=cyan>Trying to play audio from array out of range: <color=green>" +
                         std::to_string(index) + "</color></color>");
    return false;
}

void AudioPlayArrayLoop::StartAudioLoopArray(int index) {
    if (!InRange(index) || playing_loops.contains(index)) return;
    engine::AudioSource* source = AudioPlayer::PlayAudioLoop(audios[size_t(index)]);
    // A loop that could not start is not recorded, so the same index can be tried again.
    if (!source) return;
    if (fade_time > 0.0f) AudioPlayer::FadeInSource(source, fade_time);
    playing_loops[index] = source;
}

void AudioPlayArrayLoop::StopAudioLoopArray(int index) {
    if (!InRange(index)) return;
    auto it = playing_loops.find(index);
    if (it == playing_loops.end()) return;
    // The source may have been destroyed meanwhile; the entry is erased all the same, which frees
    // the index for a new start.
    if (engine::AudioSource* source = it->second.Get()) {
        if (fade_time > 0.0f) {
            AudioPlayer::FadeOutSource(source, fade_time);
        } else {
            AudioPlayer::StopAudioLoop(source);
        }
    }
    playing_loops.erase(it);
}

void AudioPlayArrayLoop::OnDisable() {
    // StopAudioLoopArray erases from playing_loops, which would invalidate the iterator of a loop
    // running over the map, so the keys are copied first.
    std::vector<int> indices;
    for (const auto& [index, source] : playing_loops)
        indices.push_back(index);
    for (int index : indices)
        StopAudioLoopArray(index);
}

}  // namespace twin
