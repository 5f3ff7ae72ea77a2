/*
 * Answers advertising requests without showing anything: a rewarded request is journalled and its
 * callback dropped.
 */
#include "game/services/wrap_ads.h"

#include "engine/render/camera.h"
#include "game/services/ads_settings.h"
#include "game/services/service_journal.h"

namespace twin {

void WrapAds::ShowRewardedAd(std::function<void()>) {
    ServiceJournal::Record("ads", "ShowRewardedAd", {});
}

void WrapAds::HideBanner() {}

bool WrapAds::CanShowBannerByAspect() {
    const glm::ivec2 screen = engine::Camera::ScreenSize();
    // Guards the division. By default 1080x1920 gives 0.56 and passes, while 1920x1080 gives 1.78,
    // above 1.67, and does not.
    if (screen.y <= 0) return false;
    return static_cast<float>(screen.x) / static_cast<float>(screen.y) <
           AdsSettings::Current().BannerMaxAspect();
}

bool WrapAds::HasAdsOnPlatform() {
    // Uses Registered, not Current, so missing settings mean no ads.
    const AdsSettings* ads = AdsSettings::Registered();
    return ads && ShowPlatformBased::IsInThisPlatform(ads->PlatformsWithAds());
}

}  // namespace twin
