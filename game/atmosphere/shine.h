// `Shine`: a light shaft laid along the sun's rays, turned toward the camera's side and slid
// by how far the camera's yaw is from `angle_max_intensity`. The sun light and the camera are
// the scene's, looked up before the first frame; the shaft's mesh is the child's.
#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Light;
class Mesh;
}  // namespace engine

namespace twin {

class ShineChild;

class Shine : public engine::ComponentOf<Shine> {
public:
    engine::Ref<engine::Light> directional;  // the light on the object tagged "SunLight"
    engine::Ref<engine::GameObject> lookAt;  // the main camera's object
    engine::Ref<ShineChild> child;
    float angle_max_intensity = 45;  // degrees
    // Over-range white: the channels are 255, not 1.
    engine::Color c1{255.0f, 255.0f, 255.0f, 0.0f};
    engine::Color c2{255.0f, 255.0f, 255.0f, 0.2f};

    // The shaft: 3 wide and 50 long, a faint centre line fading to transparent ends.
    std::shared_ptr<engine::Mesh> CreateMesh() const;

    void Start() override;
    void Update() override;

private:
    void FindSun();
};

}  // namespace twin
