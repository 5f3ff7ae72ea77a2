// `MenuCameraFit`: moves the main menu camera's mount so that the island fills the free part of
// the screen at any shape: beside the menu column on a wide screen, above the buttons on a tall
// one. The camera's own pose (which glides for the settings) is left alone.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}

namespace twin {

class Island;

class MenuCameraFit : public engine::ComponentOf<MenuCameraFit> {
public:
    engine::Ref<engine::Camera> cam;    // a perspective camera under this object
    engine::Ref<Island> island;         // its radius, once generated; the scene's when unset
    glm::vec3 lookAt{0.0f};             // the island's centre in this object's space
    float fitRadius = 1.7f;             // island radii that must stay in view across (rocks)
    float fitHeight = 8.0f;             // world units that must stay in view above and below lookAt
    float defaultRadius = 5.0f;         // before the island is measured
    glm::vec2 wideCentre{0.36f, 0.5f};  // where the island sits on a wide screen (viewport)
    glm::vec2 tallCentre{0.5f, 0.6f};   // and on a tall one

    void LateUpdate() override;
};

}  // namespace twin
