// `WeatherManager`: the scene's humidity and windiness, which the rain, the sky, the wind and
// the thunder read, and the rain effect they act on. The single instance registers itself
// while enabled. Here only the state the clouds, thunder and wind read; the drift comes later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace twin {

class ParticleSystemSetters;

class WeatherManager : public engine::ComponentOf<WeatherManager> {
public:
    float humidty = 0;                       // 0..1
    float windiness = 0;                     // 0..1
    engine::Ref<ParticleSystemSetters> pss;  // the rain effect

    static WeatherManager* Instance() { return engine::WorldInstance<WeatherManager>().Get(); }

    void OnEnable() override { engine::WorldInstance<WeatherManager>() = this; }
    void OnDisable() override {
        if (Instance() == this) engine::WorldInstance<WeatherManager>().Reset();
    }
};

}  // namespace twin
