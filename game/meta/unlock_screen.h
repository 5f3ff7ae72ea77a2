// `UnlockScreen`: the screen that shows a landmark just unlocked. For now only its hand-over from
// the level loop exists: the static fields the "Game" scene fills before loading "Unlock".
#pragma once

#include "engine/core/object.h"

namespace twin {

class ThemedObject;

class UnlockScreen {
public:
    static engine::Ref<ThemedObject> objectToShow;  // a catalog template
    static int rewardToGive;                        // keys won
    static int hintsToGive;                         // hints won
};

}  // namespace twin
