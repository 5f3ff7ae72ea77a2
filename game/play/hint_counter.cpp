/*
 * Spends, shows and refills hints. The count held by `Currency` and the `allow_input` flag are the
 * shared state: a press lowers the count and closes the flag, and finding the hinted object opens
 * it again. Both paths end in `UpdateCounter`, which redraws icon and dots from those two values.
 * At zero hints the same button offers a rewarded ad, whose callback starts the refill. A routine
 * started on enable keeps matching the button's visibility to the hints and ads available.
 */
#include "game/play/hint_counter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/camera/camera_control.h"
#include "game/data/input_toggler.h"
#include "game/generation/currency.h"
#include "game/generation/island.h"
#include "game/generation/settings.h"
#include "game/generation/world_object.h"
#include "game/play/hint_effect.h"
#include "game/services/wrap_ads.h"

namespace twin {

namespace {

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

engine::GameObject* HintCounter::Button() const {
    return icon ? icon->gameObject().parent() : nullptr;
}

void HintCounter::ShowButton(bool show) {
    if (engine::GameObject* button = Button()) button->SetActive(show);
}

void HintCounter::OnEnable() {
    // Stopping the previous handle first keeps a repeated enable from leaving two polling loops
    // running.
    StopRoutine(check_coroutine);
    check_coroutine = StartRoutine(CheckAdavailability());
}

void HintCounter::Start() {
    // The icon stays hidden until `ShowC` fades it in.
    if (icon) icon->gameObject().SetActive(false);
}

void HintCounter::OnDestroy() {
    StopRoutine(check_coroutine);
}

void HintCounter::OnClick() {
    if (!allow_input) return;
    if (Currency::Hints() <= 0) {
        if (WrapAds::RewardedReady()) {
            RefillWithAd();
        } else {
            ShowButton(false);
        }
    } else if (island && !island->differences.empty()) {
        // Without a difference left (the island is won) a press would pay for nothing.
        allow_input = false;
        // Lit dots have indices 0 to hints - 1, so the new count is also the index of the dot
        // going out: with 3 hints, `spent` is 2, the third dot. The bounds test covers a count
        // larger than the number of dots.
        int spent = Currency::Hints() - 1;
        if (spent >= 0 && spent < static_cast<int>(points_image.size())) {
            StartRoutine(DotEffectC(points_image[static_cast<size_t>(spent)]));
        }
        Currency::Hints(spent);
        WorldObject* target = island
                                  ->differences[static_cast<size_t>(engine::Random::Range(
                                      0, static_cast<int>(island->differences.size())))]
                                  .Get();
        current_diff = target;
        if (hint_effect_prefab) {
            engine::GameObject* copy = world().Instantiate(hint_effect_prefab->gameObject());
            current_hint_effect = copy->GetComponent<HintEffect>();
        } else {
            engine::Log::Warning(
                "HintCounter: hint_effect_prefab is not set; the hint shows no marker");
        }
        if (current_hint_effect) current_hint_effect->SetObject(target);
        if (CameraControl* rig = camera_control.Get(); rig && target)
            rig->TurnToward(target->transform().position());
    }
    UpdateCounter();
}

void HintCounter::FindDiff(WorldObject* wo) {
    // The null test matters: with no hint running `current_diff` is empty, and a null `wo` would
    // match it. Finding a different object leaves the hint running and the button closed.
    if (!wo || current_diff.Get() != wo) return;
    allow_input = true;
    if (current_hint_effect) current_hint_effect->Leave();
    current_hint_effect.Reset();
    current_diff.Reset();
    UpdateCounter();
}

void HintCounter::UpdateCounter() {
    const int hints = Currency::Hints();
    const engine::Color color = allow_input ? color_normal : color_activated;
    if (icon) icon->color = color;
    // After the last hint is spent the icon turns to the ad sprite at once, but this text waits
    // until that hint's target is found.
    if (ad_text) ad_text->gameObject().SetActive(hints == 0 && allow_input);
    if (hints != 0) {
        if (icon) icon->sprite = icon_hint;
    } else {
        if (icon) icon->sprite = icon_ad;
        ShowButton(WrapAds::RewardedReady());
    }
    // With 2 hints and 5 dots, dots 0 and 1 keep the colour's own alpha and dots 2 to 4 drop to
    // `off_alpha`.
    for (size_t i = 0; i < points_image.size(); ++i) {
        if (!points_image[i]) continue;
        points_image[i]->color =
            WithAlpha(color, static_cast<int>(i) < hints ? color.a : off_alpha);
    }
}

engine::Routine HintCounter::DotEffectC(engine::Ref<engine::Image> targetDot) {
    if (!dot_prefab || !icon || !targetDot) co_return;
    engine::GameObject* copy = world().Instantiate(*dot_prefab, &icon->gameObject());
    // The copy hangs under the icon and may be destroyed during the tween, so each step checks
    // this reference before touching its transform or image.
    engine::Ref<engine::GameObject> effect(copy);
    auto* rt = copy->GetComponent<engine::RectTransform>();
    auto* from = targetDot->GetComponent<engine::RectTransform>();
    if (rt && from) rt->anchoredPosition = from->anchoredPosition;
    auto* image = copy->GetComponent<engine::Image>();
    co_await engine::Tween({.duration = dot_effect_duration}, [&](float x) {
        if (!effect) return;
        float k = std::min(x, 1.0f);
        // With the default scale of 2, halfway through the copy is 1.5 times its size and its
        // alpha has fallen from 0.5 to 0.25.
        effect->transform().SetLocalScale(glm::vec3(1) + (dot_effect_scale - 1) * glm::vec3(k));
        if (image) image->color = engine::Color(1, 1, 1, 0.5f - 0.5f * x);
    });
    if (effect) world().Destroy(effect.Get());
}

engine::Routine HintCounter::CheckAdavailability() {
    for (;;) {
        // Ad readiness is polled, so a change can take about a second to show on the button.
        ShowButton(Currency::Hints() > 0 || WrapAds::RewardedReady());
        co_await engine::WaitForSeconds(1.0f);
    }
}

void HintCounter::RefillWithAd() {
    // The callback may run after this component is gone or disabled; the reference and the enabled
    // check then drop the refill.
    engine::Ref<HintCounter> self(this);
    WrapAds::ShowRewardedAd([self] {
        if (self && self->IsActiveAndEnabled()) self->StartRoutine(self->RefillWithAdCoroutine());
    });
}

engine::Routine HintCounter::RefillWithAdCoroutine() {
    while (!InputToggler::Allow_input())
        co_await engine::NextFrame();
    Settings* settings = Settings::Instance();
    // Sets the count to the maximum instead of adding to it. The fallback of 5 matches the one in
    // `CreatePoints`, so hints and dots agree without settings.
    Currency::Hints(settings ? settings->max_hint_amount : 5);
    UpdateCounter();
    ShowButton(true);
}

engine::Routine HintCounter::ShowC() {
    // Must come first: it restores the alphas that `HideC` leaves at zero, and the fades below
    // read them as their targets. A spent dot therefore fades in only to `off_alpha`.
    UpdateCounter();
    if (!icon) co_return;
    // Dots are switched off here so that the loop below can reveal them one after another.
    for (auto& child : icon->gameObject().children())
        child->SetActive(false);
    icon->gameObject().SetActive(true);
    float target = icon->color.a;
    float t = 0;
    while (t < fade_in_icon_duration) {
        t += world().time().deltaTime;
        if (icon) icon->color = WithAlpha(color_normal, target * t / fade_in_icon_duration);
        co_await engine::NextFrame();
    }
    for (size_t i = 0; i < points_image.size(); ++i) {
        engine::Ref<engine::Image> dot = points_image[i];
        if (!dot) continue;
        dot->gameObject().SetActive(true);
        float dotTarget = dot->color.a;
        t = 0;
        while (t < fade_in_dot_duration) {
            t += world().time().deltaTime;
            if (dot) dot->color = WithAlpha(color_normal, dotTarget * t / fade_in_dot_duration);
            co_await engine::NextFrame();
        }
    }
}

engine::Routine HintCounter::HideC() {
    UpdateCounter();
    // Runs from the last dot to the first, the reverse of `ShowC`. Testing before decrementing
    // keeps the unsigned index from wrapping, and an empty list is skipped.
    for (size_t i = points_image.size(); i-- > 0;) {
        engine::Ref<engine::Image> dot = points_image[i];
        if (!dot) continue;
        float start = dot->color.a;
        co_await engine::Tween({.duration = fade_in_dot_duration}, [&](float x) {
            if (dot) dot->color = WithAlpha(color_normal, start * (1 - x));
        });
    }
    if (!icon) co_return;
    float start = icon->color.a;
    co_await engine::Tween({.duration = fade_in_icon_duration}, [&](float x) {
        if (icon) icon->color = WithAlpha(color_normal, start * (1 - x));
    });
}

void HintCounter::Show() {
    StartRoutine(ShowC());
}
void HintCounter::Hide() {
    StartRoutine(HideC());
}

void HintCounter::CreatePoints() {
    if (!icon) return;
    // Children are collected first so that nothing is destroyed while the child list is being
    // walked. Every child of the icon goes, not just the dots.
    std::vector<engine::GameObject*> old;
    for (auto& child : icon->gameObject().children())
        old.push_back(child.get());
    for (engine::GameObject* o : old)
        world().Destroy(o);
    points_image.clear();
    Settings* settings = Settings::Instance();
    const int n = settings ? settings->max_hint_amount : 5;
    if (!dot_prefab) {
        engine::Log::Warning("HintCounter: dot_prefab is not set; no hint dots made");
        return;
    }
    for (int i = 0; i < n; ++i) {
        engine::GameObject* dot = world().Instantiate(*dot_prefab, &icon->gameObject());
        dot->SetName("dot_" + std::to_string(i));
        if (auto* image = dot->GetComponent<engine::Image>()) points_image.emplace_back(image);
    }
    PlacePoints();
}

void HintCounter::PlacePoints() {
    const float n = static_cast<float>(points_image.size());
    for (size_t i = 0; i < points_image.size(); ++i) {
        if (!points_image[i]) continue;
        auto* rt = points_image[i]->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        // With the default angles and 5 dots the step is 148 / 5 = 29.6 degrees, giving -60,
        // -30.4, -0.8, 28.8 and 58.4; the last dot stops one step short of the full range. With no
        // dots the loop never reaches the division.
        float a = glm::radians(angle_start + angle_range / n * static_cast<float>(i));
        // Sine drives x and cosine y, so angle 0 lies at (0, `v`) and negative angles to the
        // negative x side; `h` and `v` are the ellipse's half-axes.
        rt->anchoredPosition = {std::sin(a) * h, std::cos(a) * v};
    }
}

}  // namespace twin
