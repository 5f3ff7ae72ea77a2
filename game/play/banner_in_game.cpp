/*
 * Releases the strip at the bottom of the screen, in one step or through a short routine, and
 * raises OnBannerHide where the screen shape allows a banner. Start and the two island events all
 * lead to HideBanner, which stops a running release before it begins another. CloseBanner keeps
 * its progress in currentRoutineTime, the state a later release starts from. Start also colours
 * the backdrop camera from the ad settings.
 */
#include "game/play/banner_in_game.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/generation/settings.h"
#include "game/play/game_manager.h"
#include "game/services/ads_settings.h"
#include "game/services/wrap_ads.h"

namespace twin {

engine::Event<> BannerInGame::OnBannerHide;

namespace {

struct NamedColor {
    std::string_view name;
    const char* hex;
};

constexpr NamedColor kColorNames[] = {
    {"red", "#FF0000"},      {"cyan", "#00FFFF"},      {"blue", "#0000FF"},
    {"darkblue", "#0000A0"}, {"lightblue", "#ADD8E6"}, {"purple", "#800080"},
    {"yellow", "#FFFF00"},   {"lime", "#00FF00"},      {"fuchsia", "#FF00FF"},
    {"white", "#FFFFFF"},    {"silver", "#C0C0C0"},    {"grey", "#808080"},
    {"gray", "#808080"},     {"black", "#000000"},     {"orange", "#FFA500"},
    {"brown", "#A52A2A"},    {"maroon", "#800000"},    {"green", "#008000"},
    {"olive", "#808000"},    {"navy", "#000080"},      {"teal", "#008080"},
    {"aqua", "#00FFFF"},     {"magenta", "#FF00FF"},
};

}  // namespace

std::optional<engine::Color> BannerInGame::ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') {
        // In the short forms each digit is doubled: "#F80" becomes "#FF8800" and "#F80C" becomes
        // "#FF8800CC". Any other length goes to FromHex unchanged.
        if (text.size() == 4 || text.size() == 5) {
            std::string longForm = "#";
            for (char c : text.substr(1))
                longForm += std::string(2, c);
            return engine::Color::FromHex(longForm);
        }
        return engine::Color::FromHex(text);
    }
    std::string lower(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedColor& n : kColorNames) {
        if (n.name == lower) return engine::Color::FromHex(n.hex);
    }
    // An unknown name gives no colour, and Start then leaves the camera's background as it is.
    return std::nullopt;
}

void BannerInGame::Awake() {
    if (!AdsSettings::Current().BannerInGame()) SetEnabled(false);
    // Both subscriptions are made whether or not the setting has just disabled the component, so
    // OnDestroy can remove them without a test.
    GameManager::OnIslandIn.Subscribe(this, &BannerInGame::CheckShowBanner);
    GameManager::OnIslandComplete.Subscribe(this, &BannerInGame::HideBannerAnimated);
}

void BannerInGame::Start() {
    if (std::optional<engine::Color> c =
            ParseHtmlColor(AdsSettings::Current().BannerBackgroundColor())) {
        if (engine::Camera* cam = backgropCamera.Get()) cam->backgroundColor = *c;
    }
    CheckShowBanner();
}

void BannerInGame::OnDestroy() {
    HideBanner(false);
    GameManager::OnIslandIn.Unsubscribe(this, &BannerInGame::CheckShowBanner);
    GameManager::OnIslandComplete.Unsubscribe(this, &BannerInGame::HideBannerAnimated);
}

void BannerInGame::CheckShowBanner() {
    // Too early a call is dropped, not postponed; the next OnIslandIn tries again.
    if (world().time().realtimeSinceStartup < AdsSettings::Current().BannerGameMinTime()) return;
    // No banner is ever shown: past the wait the room is only ever given back.
    HideBanner(WrapAds::HasAdsOnPlatform());
}

void BannerInGame::HideBannerAnimated() {
    HideBanner(WrapAds::HasAdsOnPlatform());
}

void BannerInGame::HideBanner(bool animated) {
    showingBanner = false;
    // Two releases must not run together, as both would write the same viewports and
    // currentRoutineTime.
    StopRoutine(currentRoutine);
    if (!animated) {
        if (WrapAds::CanShowBannerByAspect()) {
            SizeViewports(static_cast<float>(WrapAds::BannerHeightInPixels()));
            OnBannerHide.Invoke();
        }
        WrapAds::HideBanner();
        return;
    }
    if (WrapAds::CanShowBannerByAspect()) {
        currentRoutine =
            StartRoutine(CloseBanner(static_cast<float>(WrapAds::BannerHeightInPixels())));
    }
}

engine::Routine BannerInGame::CloseBanner(float h) {
    const float d = bannerAnimationTime;
    // The time already spent follows from how far the room is open. At 0 the start equals d, so
    // the loop is passed over and only the hiding and the event take place.
    float t = (1.0f - currentRoutineTime) * d;
    WrapAds::HideBanner();
    OnBannerHide.Invoke();
    while (t < d) {
        t += world().time().deltaTime;
        const float x = d > 0 ? t / d : 1.0f;
        currentRoutineTime = 1.0f - x;
        SizeViewports(h + (0.0f - h) * std::clamp(bannerAnimationCurve.Evaluate(x), 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
}

void BannerInGame::SizeViewports(float pixels) {
    const float height = static_cast<float>(engine::Camera::ScreenSize().y);
    // 100 pixels on a screen 2000 high give 0.05, so a camera starts at 0.05 and covers the
    // remaining 0.95. A height of zero counts as no strip.
    const float f = height > 0 ? pixels / height : 0.0f;
    for (const engine::Ref<engine::Camera>& ref : camerasToAdjust) {
        engine::Camera* cam = ref.Get();
        if (!cam) continue;
        cam->rect.y = f;
        cam->rect.w = 1.0f - f;
    }
}

}  // namespace twin
