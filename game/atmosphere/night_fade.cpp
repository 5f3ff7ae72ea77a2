/*
 * Turns the sky's day level into a smooth visibility each frame and applies it to the drawable's
 * enabled flag and its material's alpha.
 */
#include "game/atmosphere/night_fade.h"

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/render/drawable.h"
#include "game/atmosphere/day_night_cycle.h"

namespace twin {

float NightFade::Visibility(float dayLevel) const {
    const float night = 1.0f - dayLevel;
    // An empty or reversed range would divide by zero or a negative span, so the fade becomes a
    // hard step at showFrom.
    if (!(showFull > showFrom)) return night >= showFrom ? 1.0f : 0.0f;
    // With the defaults, a day level of 0.4 is a night of 0.6, and (0.6 - 0.35) / 0.5 = 0.5,
    // halfway through the fade.
    return engine::SmoothStep(0.0f, 1.0f, (night - showFrom) / (showFull - showFrom));
}

void NightFade::LateUpdate() {
    if (!target) target = GetComponent<engine::Drawable>();
    engine::Drawable* d = target.Get();
    if (!d) return;
    const DayNightCycle* sky = DayNightCycle::Instance();
    // Without a cycle the day level counts as 0, which is full night.
    const float k = Visibility(sky ? sky->dayNight : 0.0f);
    d->SetEnabled(k > 0.01f);
    if (k > 0.01f) d->material()->color.a = alpha * k;
}

}  // namespace twin
