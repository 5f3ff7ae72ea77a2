// `AtmosphereBuilder`: puts the atmosphere of a scene together: the sun on its two pivots, the
// sky camera with the backdrop, the stars and the aurora on the sky layer, the day-night cycle,
// and the weather object with the rain, the lightning, the clouds and the wind. The island views
// draw over the sky.
// Scenes call `Build` once they have their camera rig; every object is the scene's.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "game/atmosphere/color_palette.h"
#include "game/atmosphere/weather_manager.h"

namespace engine {
class Camera;
class GameObject;
class Light;
class World;
}  // namespace engine

namespace twin {

class Aurora;
class DayNightCycle;
class GradientMesh;
class Island;
class ParticleSystemSetters;
class StarManager;
class ThunderManager;

// What the scene gives the atmosphere.
struct AtmosphereRig {
    engine::GameObject* yawPivot = nullptr;  // the camera rig whose turn the stars follow
    engine::GameObject* pitchPivot = nullptr;  // its tilt, which fades the clouds; optional
    std::vector<engine::Camera*> views;      // cameras that draw the world over the sky
    engine::Ref<Island> island;
    // The current challenge's weather ranges; empty: no challenge.
    std::function<std::optional<WeatherRanges>()> ranges;
};

// Overrides from the command line, for pictures and recordings.
struct AtmosphereLaunch {
    bool enabled = true;
    std::optional<float> hour;         // hold the sky at this hour (0..24; 12 is noon)
    std::optional<glm::vec2> weather;  // hold humidity and windiness (0..1 each)
    int strikeFrame = -1;              // a lightning strike at this frame; -1: none
};

struct AtmosphereParts {
    DayNightCycle* sky = nullptr;
    WeatherManager* weather = nullptr;
    engine::Light* sun = nullptr;
    engine::Camera* skyCamera = nullptr;
    GradientMesh* gradient = nullptr;
    StarManager* stars = nullptr;
    Aurora* aurora = nullptr;
    ParticleSystemSetters* rain = nullptr;
    ThunderManager* thunder = nullptr;
    engine::GameObject* weatherObject = nullptr;  // "Weather": the weather, wind and lightning
};

class AtmosphereBuilder {
public:
    // The sky's own layer: only the sky camera draws it.
    static constexpr int kSkyLayer = 12;

    static inline AtmosphereLaunch launch;

    // Without `launch.enabled`, only the sun and an empty weather object (as before the sky).
    static AtmosphereParts Build(engine::World& world, const AtmosphereRig& rig);

    // The authored cycle: day, dusk, night, dawn.
    static std::vector<ColorPalette> DayPalettes();
    static ColorPalette RainPalette();
    static ColorPalette SpacePalette();
    static ColorPalette ThunderPalette();

    // The scene's sky camera, or null.
    static engine::Camera* SkyCamera(engine::World& world);
};

}  // namespace twin
