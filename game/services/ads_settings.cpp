/*
 * Declares the advertising variables with their defaults and keeps a pointer to the record in
 * force. That pointer lives in the world's state, so each world has its own. Readers either take
 * Registered and handle null, or take Current and get a usable record in every case.
 */
#include "game/services/ads_settings.h"

#include "engine/core/world.h"

namespace twin {
namespace {

struct RegisteredAds {
    // Borrowed, not owned: whoever registers a record must keep it alive until another, or null,
    // replaces it.
    const AdsSettings* settings = nullptr;
};

}  // namespace

using ConfigData::ConfigBool;
using ConfigData::ConfigFloat;
using ConfigData::ConfigString;
using ConfigData::ConfigVar;

AdsSettings::AdsSettings()
    : bannerInGame(ConfigVar<>::Create<ConfigBool>("bannerInGame", true)),
      bannerGameMinTime(ConfigVar<>::Create<ConfigFloat>("bannerGameMinTime", 30.0f)),
      bannerOnInit(ConfigVar<>::Create<ConfigBool>("bannerOnInit", true)),
      bannerMaxAspect(ConfigVar<>::Create<ConfigFloat>("BannerMaxAspect", 5.0f / 3.0f)),
      interstitialBetweenLevels(ConfigVar<>::Create<ConfigBool>("interstitialBetweenLevels", true)),
      adsCooldown(ConfigVar<>::Create<ConfigFloat>("adsCooldown", 30.0f)),
      adsFirstCooldown(ConfigVar<>::Create<ConfigFloat>("adsFirstCooldown", 240.0f)),
      rewardedSkipIsland(ConfigVar<>::Create<ConfigBool>("rewardedSkipIsland", true)),
      bannerBackgroundColor(
          ConfigVar<>::Create<ConfigString>("bannerBackgroundColor", std::string("#FFFFFF"))) {}

const AdsSettings* AdsSettings::Registered() {
    return engine::WorldState<RegisteredAds>().settings;
}

const AdsSettings& AdsSettings::Current() {
    // Built on the first call and kept from then on, so the returned reference stays valid; its
    // platformsWithAds is none.
    static const AdsSettings defaults;
    const AdsSettings* ads = Registered();
    return ads ? *ads : defaults;
}

void AdsSettings::Register(const AdsSettings* settings) {
    engine::WorldState<RegisteredAds>().settings = settings;
}

}  // namespace twin
