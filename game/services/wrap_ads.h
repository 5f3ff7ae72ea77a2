// `WrapAds`: the advertising facade. No ad network is wired in and no ad is ever shown: a
// rewarded ad is never ready, its reward action is never called, the banner is never shown and
// takes no room. What the game asks is written to the `ServiceJournal`.
#pragma once

#include <functional>

namespace twin {

class WrapAds {
public:
    // Would call `rewardAction` once after an ad whose reward was earned; never does here.
    static void ShowRewardedAd(std::function<void()> rewardAction);
    static bool RewardedReady() { return false; }
    static bool RewardedSkipIslandAvailable() { return false; }
    static void HideBanner();
    static int BannerHeightInPixels() { return 0; }
    // Screen width / height below `AdsSettings.BannerMaxAspect` (the default without settings).
    static bool CanShowBannerByAspect();
    static bool HasAdsOnPlatform();
};

}  // namespace twin
