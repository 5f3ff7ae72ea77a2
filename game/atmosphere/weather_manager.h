// `WeatherManager`: humidity and windiness, drifting with game time inside the current
// challenge's ranges when `auto_weather` is on. Every frame the humidity drives the sky's rain
// blend and the rain's emission; every physics step, wet and windy weather may call a lightning
// strike. The first instance created registers itself; a later one stays idle.
#pragma once

#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace twin {

class Island;
class ParticleSystemSetters;
class ThunderManager;

// The weather ranges of a challenge: low and high ends as authored (a range may run backwards).
struct WeatherRanges {
    glm::vec2 humidity{0.0f, 1.0f};
    glm::vec2 windiness{0.0f, 1.0f};
};

class WeatherManager : public engine::ComponentOf<WeatherManager> {
public:
    float humidty = 0.0f;                    // 0..1
    float windiness = 0.0f;                  // 0..1
    engine::Ref<ParticleSystemSetters> pss;  // the rain
    engine::Ref<Island> island;
    engine::Ref<ThunderManager> thunder_manager;
    bool auto_weather = true;
    float rain_frequency = 1.0f;
    float rain_amplitude = 2.0f;
    float rain_base = -0.5f;
    float wind_frequency = 1.0f;
    float wind_amplitude = 2.0f;
    float wind_base = -0.5f;
    float wind_min = 0.1f;
    // Seconds added to the game time the drift reads, so each scene starts elsewhere in it.
    float time_offset = 0.0f;
    // The current challenge's ranges, asked at every step; empty or nothing: no challenge.
    std::function<std::optional<WeatherRanges>()> currentRanges;

    static WeatherManager* Instance() { return Registered().Get(); }

    // Humidity and windiness at game time t within a challenge's ranges (null: no challenge),
    // as the drift sets them.
    float HumidityAt(float t, const WeatherRanges* ranges) const;
    float WindinessAt(float t, const WeatherRanges* ranges) const;
    // Particles per second of rain at a humidity.
    static float RainRate(float humidity) { return humidity * 500.0f; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // The current world's single instance.
    static engine::Ref<WeatherManager>& Registered();
};

}  // namespace twin
