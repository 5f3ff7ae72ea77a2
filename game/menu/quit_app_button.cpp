/*
 * Hides the button's object off desktops; a press saves pending preferences before it asks the
 * world to quit, so late setting changes are not lost.
 */
#include "game/menu/quit_app_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/platform/pref_store.h"

namespace twin {

void QuitAppButton::Awake() {
    if (!engine::IsDesktopPlatform()) gameObject().SetActive(false);
}

void QuitAppButton::OnQuit() {
    engine::Log::Info("Quit from the menu");
    engine::PrefStore::Current().SavePending();
    world().RequestQuit();
}

}  // namespace twin
