// `WeatherManager`: the scene's humidity and windiness, which the rain, the sky, the wind and
// the thunder read, and the rain effect they act on. The single instance registers itself
// while enabled. Here only the state the clouds, thunder and wind read; the drift comes later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace twin {

class ParticleSystemSetters;

class WeatherManager : public engine::ComponentOf<WeatherManager> {
public:
    float humidty = 0;                       // 0..1
    float windiness = 0;                     // 0..1
    engine::Ref<ParticleSystemSetters> pss;  // the rain effect

    static WeatherManager* Instance() { return m_instance.Get(); }

    void OnEnable() override { m_instance = this; }
    void OnDisable() override {
        if (m_instance.Get() == this) m_instance.Reset();
    }

private:
    inline static engine::Ref<WeatherManager> m_instance;
};

}  // namespace twin
