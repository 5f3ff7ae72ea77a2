// `WrapAds`: the advertising facade. No ad network is wired in and no ad is ever shown: a
// rewarded ad is never ready and its reward action is never called.
#pragma once

#include <functional>

namespace twin {

class WrapAds {
public:
    // Would call `rewardAction` once after an ad whose reward was earned; never does here.
    static void ShowRewardedAd(std::function<void()> rewardAction);
    static bool RewardedReady() { return false; }
};

}  // namespace twin
