// `IslandPositionToRadius`: moves its object to a point that scales with the island's radius
// whenever its pin reports one. Refers to the pin; owns nothing.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace twin {

class PinToGeneratedIsland;

class IslandPositionToRadius : public engine::ComponentOf<IslandPositionToRadius> {
public:
    glm::vec3 toPosition{0.0f};  // the local position for a radius of 1
    engine::Ref<PinToGeneratedIsland> pin;

    void SetPosition(float radius);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Listen();
};

}  // namespace twin
