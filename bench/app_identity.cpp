// Compiled into every bench: the game's identity before any resource lookup, as in the game.
#include "engine/platform/app_identity.h"
#include "game/config/app_identity.h"

namespace {

[[maybe_unused]] const bool kIdentitySet = (engine::SetAppIdentity(twin::GameIdentity()), true);

}  // namespace
