/*
 * Derives humidity and windiness from smooth noise over game time and passes humidity on to the
 * sky and the rain particles. FixedUpdate moves the two values and Update hands out the result, so
 * rendering shows the latest physics step. Both return early unless this instance is the
 * registered one.
 */
#include "game/atmosphere/weather_manager.h"

#include <algorithm>

#include "engine/core/math_util.h"
#include "engine/core/noise.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/atmosphere/particle_system_setters.h"
#include "game/atmosphere/thunder_manager.h"

namespace twin {

engine::Ref<WeatherManager>& WeatherManager::Registered() {
    return engine::WorldInstance<WeatherManager>();
}

void WeatherManager::Awake() {
    if (Registered()) return;
    Registered() = this;
    thunder_manager = world().FindObjectOfType<ThunderManager>(true);
}

void WeatherManager::OnDestroy() {
    if (Registered().Get() == this) Registered().Reset();
}

void WeatherManager::Update() {
    if (Registered().Get() != this) return;
    if (DayNightCycle* sky = DayNightCycle::Instance()) sky->rain_ratio = humidty;
    if (ParticleSystemSetters* rain = pss.Get()) rain->EmissionRate(RainRate(humidty));
}

float WeatherManager::HumidityAt(float t, const WeatherRanges* ranges) const {
    // With the defaults, noise 0.25 gives 0, 0.5 gives 0.5 and 0.75 gives 1, so extremes hold for
    // a while. The fixed 365 reads another row of noise than the wind does, so the two drift
    // apart.
    float h = engine::Clamp01(engine::Noise::Perlin(t * rain_frequency, 365.0f) * rain_amplitude +
                              rain_base);
    if (ranges) h = engine::Lerp(ranges->humidity.x, ranges->humidity.y, h);
    return h;
}

float WeatherManager::WindinessAt(float t, const WeatherRanges* ranges) const {
    float w = engine::Noise::Perlin(t * wind_frequency, 0.0f) * wind_amplitude + wind_base;
    if (ranges) w = engine::Lerp(ranges->windiness.x, ranges->windiness.y, w);
    // The floor comes last, so it also overrides a challenge range that asks for less wind.
    return std::max(wind_min, engine::Clamp01(w));
}

void WeatherManager::FixedUpdate() {
    if (Registered().Get() != this) return;
    // While both values exceed 0.6, a strike comes on average once in 200 steps, even with
    // auto_weather off.
    if (windiness > 0.6f && humidty > 0.6f && engine::Random::Value() < 0.005f) {
        if (ThunderManager* thunder = thunder_manager.Get()) thunder->DoThunder();
    }
    if (!auto_weather) return;
    const float t = static_cast<float>(world().time().time) + time_offset;
    std::optional<WeatherRanges> ranges;
    if (currentRanges) ranges = currentRanges();
    humidty = HumidityAt(t, ranges ? &*ranges : nullptr);
    windiness = WindinessAt(t, ranges ? &*ranges : nullptr);
}

}  // namespace twin
