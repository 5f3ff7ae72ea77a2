#include "game/meta/unlock_screen.h"

#include "engine/core/world.h"
#include "game/generation/themed_object.h"

namespace twin {

UnlockScreen::State& UnlockScreen::state() {
    return engine::WorldState<State>();
}

engine::Ref<ThemedObject>& UnlockScreen::objectToShow() {
    return state().objectToShow;
}

int& UnlockScreen::rewardToGive() {
    return state().rewardToGive;
}

int& UnlockScreen::hintsToGive() {
    return state().hintsToGive;
}

}  // namespace twin
