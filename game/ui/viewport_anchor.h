// `ViewportAnchor`: holds a UI rectangle's anchor at one point of a camera's viewport, so that a
// decoration stays with its view whether the views sit side by side or one above the other.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}

namespace twin {

class ViewportAnchor : public engine::ComponentOf<ViewportAnchor> {
public:
    engine::Ref<engine::Camera> view;
    glm::vec2 point{0.0f};  // 0..1 across the view's rectangle, from its bottom left

    void LateUpdate() override;
};

}  // namespace twin
