// Builds the clouds, the thunder and the wind of a scene in code with their authored values:
// the cloud rings, the lightning with its flash light and bolt template, the wind with its
// breeze template and the weather's sound beds. Everything built belongs to the scene; the
// templates are kept by the weather object.
#pragma once

#include <optional>

namespace engine {
class Camera;
class GameObject;
class Light;
class World;
}  // namespace engine

namespace twin {

class CloudManager;
class ThunderManager;
class WeatherBeds;
class WindManager;

// Weather held still for pictures and checks (`--weather`, `--strike`): humidity and windiness
// written every frame over whatever drift the weather has, and one strike at a frame.
struct ForcedWeather {
    float humidity = 0;
    float windiness = 0;
    int strike_frame = -1;  // -1: none

    // The current world's; set from the command line only.
    static std::optional<ForcedWeather>& current();
};

struct CloudsWindParts {
    engine::GameObject* weather = nullptr;  // the object with the weather, wind and thunder
    CloudManager* clouds = nullptr;
    ThunderManager* thunder = nullptr;
    WindManager* wind = nullptr;
    WeatherBeds* beds = nullptr;
};

// `yawPivot` and `pitchPivot` are the camera's turn and tilt, `view` the camera the lightning
// keeps in sight (each may be null); the weather object is the scene's `WeatherManager`'s, or a
// new one.
CloudsWindParts AddCloudsThunderAndWind(engine::World& world, engine::GameObject* yawPivot,
                                        engine::GameObject* pitchPivot, engine::Camera* view);

}  // namespace twin
