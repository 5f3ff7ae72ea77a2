// `CheatInputTrick`: a hidden tap area that shows the console after `times` quick taps (each
// within `maxTimeBetween` real seconds of the one before), for this scene only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Graphic;
}

namespace twin {

class CheatInputTrick : public engine::ComponentOf<CheatInputTrick> {
public:
    engine::Ref<engine::GameObject> input;  // the console
    engine::Ref<engine::Graphic> touchHere;
    int times = 7;
    float maxTimeBetween = 0.5f;

    void Start() override;
    void OnTouch();

private:
    float nextTouchTimeLimit = 0;
    int touchAccumulator = 0;
};

}  // namespace twin
