// Dresses the weather object that the atmosphere builder made with the clouds, the lightning
// and the wind, with their authored values: the cloud rings on the sky layer, the lightning's
// flash light and bolt template, the wind's breeze template and sway, and the weather's sound
// beds. Everything built belongs to the scene; the templates are kept by the weather object.
#pragma once

namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine

namespace twin {

class CloudManager;
class ThunderManager;
class WeatherBeds;
class WindManager;

struct CloudsWindRig {
    engine::GameObject* weather = nullptr;     // the weather object; made when null
    engine::GameObject* yawPivot = nullptr;    // the camera's turn (the clouds counter it)
    engine::GameObject* pitchPivot = nullptr;  // the camera's tilt (the clouds fade by it)
    engine::Camera* view = nullptr;            // the island view the bolts are kept in
    int strikeFrame = -1;                      // a strike at this frame (pictures); -1: none
};

struct CloudsWindParts {
    CloudManager* clouds = nullptr;
    ThunderManager* thunder = nullptr;
    WindManager* wind = nullptr;
    WeatherBeds* beds = nullptr;
};

// Uses the weather object's `ThunderManager` and `WindManager` when it has them.
CloudsWindParts AddCloudsThunderAndWind(engine::World& world, const CloudsWindRig& rig);

}  // namespace twin
