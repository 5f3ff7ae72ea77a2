// `AudioPlayArray`: lets user-interface controls and animations play audio entries by index.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace twin {

class AudioPlayArray : public engine::ComponentOf<AudioPlayArray> {
public:
    std::vector<std::string> audios;

    // Plays audios[index] once; an index out of range is logged.
    void PlayAudioFromArray(int index);
};

}  // namespace twin
