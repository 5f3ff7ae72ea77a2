// `WorldPointLabel`: holds a screen-space UI rectangle over the point where a camera sees a
// world object, so that a label floats with what it names (the menu island's title).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace twin {

class WorldPointLabel : public engine::ComponentOf<WorldPointLabel> {
public:
    engine::Ref<engine::GameObject> target;  // the world point followed
    engine::Ref<engine::Camera> view;        // the main camera when unset

    void LateUpdate() override;
};

}  // namespace twin
