/*
 * Accepts the reward action and drops it without calling it.
 */
#include "game/services/wrap_ads.h"

namespace twin {

void WrapAds::ShowRewardedAd(std::function<void()>) {}

}  // namespace twin
