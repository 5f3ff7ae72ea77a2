/*
 * Defines the static hand-over values, empty or zero until written.
 */
#include "game/meta/unlock_screen.h"

#include "game/generation/themed_object.h"

namespace twin {

engine::Ref<ThemedObject> UnlockScreen::objectToShow;
int UnlockScreen::rewardToGive = 0;
int UnlockScreen::hintsToGive = 0;

}  // namespace twin
