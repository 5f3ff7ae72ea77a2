// `AudioTest`: plays one audio entry on demand, to try an id from a test scene.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace twin {

class AudioTest : public engine::ComponentOf<AudioTest> {
public:
    std::string EsteNombreDeAudio_es_super_largo_a_propósito;

    void PlayAudio();
};

}  // namespace twin
