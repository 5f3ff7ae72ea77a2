/*
 * Keeps one process-wide identity in a function-local static that SetAppIdentity replaces whole
 * and the readers share; IdentityEnv builds environment variable names from its prefix, so lookups
 * made before the identity is set find nothing.
 */
#include "engine/platform/app_identity.h"

#include <cstdlib>
#include <utility>

namespace engine {
namespace {

AppIdentity& Slot() {
    static AppIdentity identity;
    return identity;
}

}  // namespace

void SetAppIdentity(AppIdentity identity) {
    Slot() = std::move(identity);
}

const AppIdentity& CurrentAppIdentity() {
    return Slot();
}

std::optional<std::string> IdentityEnv(std::string_view name) {
    const std::string& prefix = Slot().envPrefix;
    if (prefix.empty()) return std::nullopt;
    const std::string variable = prefix + "_" + std::string(name);
    const char* value = std::getenv(variable.c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

}  // namespace engine
