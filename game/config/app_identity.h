// The game's name where the engine needs one: the per-user folder of the saves, the prefix of
// TWINISLES_PREF_DIR and TWINISLES_ASSETS, the window's title. Every program of the game (the
// game, its tools, benches, fuzz targets and test binaries) sets it before anything else.
#pragma once

#include "engine/platform/app_identity.h"

namespace twin {

inline engine::AppIdentity GameIdentity() {
    return {
        .organization = "Twin Isles Studio", .application = "Twin Isles", .envPrefix = "TWINISLES"};
}

}  // namespace twin
