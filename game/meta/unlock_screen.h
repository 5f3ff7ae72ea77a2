// `UnlockScreen`: the screen that shows a landmark just unlocked. For now only its hand-over from
// the level loop exists: the fields the "Game" scene fills before loading "Unlock", kept by the
// current world.
#pragma once

#include "engine/core/object.h"

namespace twin {

class ThemedObject;

class UnlockScreen {
public:
    static engine::Ref<ThemedObject>& objectToShow();  // a catalog template
    static int& rewardToGive();                        // keys won
    static int& hintsToGive();                         // hints won

private:
    struct State {
        engine::Ref<ThemedObject> objectToShow;
        int rewardToGive = 0;
        int hintsToGive = 0;
    };
    static State& state();
};

}  // namespace twin
