// Who the running program is: the per-user folder its saves live in, the prefix of the
// environment variables it honours and its window's default title. The engine knows no game's
// name; each program sets this once at start-up, before the first prefs path, resource lookup
// or window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AppIdentity {
    std::string organization;  // SDL's per-user folder is <data>/<organization>/<application>
    std::string application;   // also the window's title unless the config names one
    std::string envPrefix;     // <envPrefix>_PREF_DIR, <envPrefix>_ASSETS
};

void SetAppIdentity(AppIdentity identity);
// Empty fields until SetAppIdentity.
const AppIdentity& CurrentAppIdentity();
// The variable <envPrefix>_<name>; nothing when it is unset or empty, or no prefix was set.
std::optional<std::string> IdentityEnv(std::string_view name);

}  // namespace engine
