// `CameraFixer`: draws its camera into the left half of the screen for the first frame only,
// then puts the authored viewport back and removes itself. On a camera's object; it refers to
// that camera and owns nothing.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Camera;
}

namespace twin {

class CameraFixer : public engine::ComponentOf<CameraFixer> {
public:
    void Start() override;

private:
    void OnCameraRendered(engine::Camera& camera);

    glm::vec4 orRect{0.0f, 0.0f, 1.0f, 1.0f};
    engine::ScopedConnection m_rendered;
};

}  // namespace twin
