// `CloudManager`: the layered cloud rings around the island. Before its first frame it makes
// `cant` rings under itself, wider and slower outward; every frame it hands each ring the
// camera's turn (to counter) and pitch (to fade by). The rings are its children; the pivots
// and the material are the scene's.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Material;
}

namespace twin {

class CloudController;

class CloudManager : public engine::ComponentOf<CloudManager> {
public:
    int cant = 6;  // rings
    float minRadius = 30;
    float maxRadius = 90;
    engine::Ref<engine::GameObject> pivot_y;  // its world yaw is the camera's
    engine::Ref<engine::GameObject> pivot_x;  // its world pitch is the camera's
    float last_ry = 0;
    float curr_ry = 0;
    std::vector<engine::Ref<CloudController>> nubes;
    std::shared_ptr<engine::Material> mat;
    engine::Color color1 = engine::Color::kWhite;
    engine::Color color2 = engine::Color::kWhite;
    // The innermost ring's rim opacity (a ring's own default); each ring outward 1/30 less.
    float opacity1 = 0.2f;

    // The fade of the rings at a camera pitch (degrees, positive looking down): 1 at 5 degrees,
    // 0.25 at 40.
    static float CamFactor(float pitch);
    // The rings' turn for a camera yaw step of `deltaYaw` degrees: against it, none for a jump
    // of more than 10 degrees.
    static float RotSpeed(float deltaYaw);

    void Start() override;
    void Update() override;
};

}  // namespace twin
