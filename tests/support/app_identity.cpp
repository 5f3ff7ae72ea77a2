// Compiled into every test binary: tests are the game's programs too and honour
// TWINISLES_PREF_DIR and TWINISLES_ASSETS as the game does, so a run never reaches a player's
// saves. Set before main, ahead of any test's first prefs path or resource lookup.
#include "engine/platform/app_identity.h"
#include "game/config/app_identity.h"

namespace {

[[maybe_unused]] const bool kIdentitySet = (engine::SetAppIdentity(twin::GameIdentity()), true);

}  // namespace
