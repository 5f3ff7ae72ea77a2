// `BoxCollider`: an oriented box in its object's local space (centre and size, scaled with the
// object). Plain values; the physics world builds and owns the collision shape.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    Bounds bounds() const override;
    ColliderShape Shape() const override;
};

}  // namespace engine
