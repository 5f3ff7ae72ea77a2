// `WeatherBeds`: the rain and wind beds, two loops started with the scene whose volumes follow
// humidity and windiness (eased, so a gust swells rather than jumps). The loop sources belong to
// the audio player's pool; this stops them when it goes.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace twin {

class WeatherBeds : public engine::ComponentOf<WeatherBeds> {
public:
    std::string rain_audio;  // loop entry ids; empty: that bed stays silent
    std::string wind_audio;
    float ease = 1.5f;  // how fast the volumes follow, per second

    // The volume of a bed of authored `volume` at a weather value: silent at 0, full at 1.
    static float BedVolume(float volume, float weather);

    void OnEnable() override { m_pending = true; }
    void Update() override;
    void OnDisable() override;

private:
    struct Bed {
        engine::Ref<engine::AudioSource> source;
        const engine::AudioClip* clip =
            nullptr;     // a source the pool gave to another sound is let go
        float full = 1;  // the entry's own volume
        float level = 0;
    };
    void Follow(Bed& bed, float weather, float dt) const;
    void StartBeds();
    Bed m_rain, m_wind;
    // The loops start on the first frame after enabling, once the builder has set the ids.
    bool m_pending = false;
};

}  // namespace twin
