/*
 * Decides which platform the game runs as and switches off objects not meant for it.
 * RunningPlatform is the single source, so an override in the world's state reaches every check
 * made through IsInThisPlatform.
 */
#include "game/services/show_platform_based.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace twin {
namespace {

struct PlatformOverride {
    ShowPlatformBased::ShowPlatforms platform = ShowPlatformBased::none;
};

}  // namespace

ShowPlatformBased::ShowPlatforms ShowPlatformBased::RunningPlatform() {
    if (ShowPlatforms p = engine::WorldState<PlatformOverride>().platform; p != none) return p;
#if defined(__ANDROID__)
    return ProAndroid;
#elif defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
    return IOS;
#else
    return PC;
#endif
}

bool ShowPlatformBased::IsInThisPlatform(ShowPlatforms p) {
    // Values are bit flags: Android | ProAndroid is 66, and 66 & 64 is non-zero on ProAndroid. A
    // mask of none matches nowhere, so a component left at its default turns its object off.
    return (static_cast<int>(p) & static_cast<int>(RunningPlatform())) != 0;
}

void ShowPlatformBased::OverridePlatform(ShowPlatforms platform) {
    engine::WorldState<PlatformOverride>().platform = platform;
}

void ShowPlatformBased::OnEnable() {
    if (!IsInThisPlatform(platforms)) gameObject().SetActive(false);
}

}  // namespace twin
