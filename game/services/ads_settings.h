// `AdsSettings`: the advertising configuration the settings asset holds. Each value is a typed
// configuration variable with its id and default, read from the configuration store on every
// access; `platformsWithAds` is authored with the settings. `Settings` owns the record and
// registers it for the ads facade while it is enabled.
#pragma once

#include <string>

#include "game/config/config_data.h"
#include "game/services/show_platform_based.h"

namespace twin {

class AdsSettings {
public:
    ConfigData::ConfigBool bannerInGame;
    ConfigData::ConfigFloat bannerGameMinTime;
    ConfigData::ConfigBool bannerOnInit;
    ConfigData::ConfigFloat bannerMaxAspect;
    ConfigData::ConfigBool interstitialBetweenLevels;
    ConfigData::ConfigFloat adsCooldown;
    ConfigData::ConfigFloat adsFirstCooldown;
    ConfigData::ConfigBool rewardedSkipIsland;
    ConfigData::ConfigString bannerBackgroundColor;
    ShowPlatformBased::ShowPlatforms platformsWithAds = ShowPlatformBased::none;

    AdsSettings();

    bool BannerInGame() const { return bannerInGame; }
    float BannerGameMinTime() const { return bannerGameMinTime; }
    bool BannerOnInit() const { return bannerOnInit; }
    float BannerMaxAspect() const { return bannerMaxAspect; }
    bool InterstitialBetweenLevels() const { return interstitialBetweenLevels; }
    float AdsCooldown() const { return adsCooldown; }
    float AdsFirstCooldown() const { return adsFirstCooldown; }
    bool RewardedSkipIsland() const { return rewardedSkipIsland; }
    std::string BannerBackgroundColor() const { return bannerBackgroundColor; }
    ShowPlatformBased::ShowPlatforms PlatformsWithAds() const { return platformsWithAds; }

    // The record the ads facade reads; null when no settings are enabled.
    static const AdsSettings* Registered();
    // The registered record, or one holding every default when there is none.
    static const AdsSettings& Current();
    static void Register(const AdsSettings* settings);
};

}  // namespace twin
