// `AudioPlayArrayLoop`: starts and stops looping audio entries by index for user-interface
// controls and animations, fading them in and out. The loops it started stop when it is
// disabled; their sources belong to the audio player.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

namespace twin {

class AudioPlayArrayLoop : public engine::ComponentOf<AudioPlayArrayLoop> {
public:
    std::vector<std::string> audios;
    // Fade in and out, in real seconds; 0 starts and stops at once.
    float fade_time = 0.25f;

    // Starts audios[index] as a loop unless that index is playing already.
    void StartAudioLoopArray(int index);
    void StopAudioLoopArray(int index);
    bool IsPlayingIndex(int index) const { return playing_loops.contains(index); }

    void OnDisable() override;

private:
    bool InRange(int index) const;

    std::map<int, engine::Ref<engine::AudioSource>> playing_loops;
};

}  // namespace twin
