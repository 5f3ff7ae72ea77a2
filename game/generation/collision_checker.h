// `CollisionChecker`: on every object part with a collider, the objects whose colliders overlap
// it now, as the physics layer reports them. Read by the placement's collision test.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace twin {

class CollisionChecker : public engine::ComponentOf<CollisionChecker> {
public:
    std::vector<engine::Ref<engine::GameObject>> cols;  // may hold the same object twice

    CollisionChecker() = default;
    // A copy overlaps nothing yet: the physics layer reports its own overlaps.
    CollisionChecker(const CollisionChecker& other) : ComponentOf(other) {}

    // Called by the physics layer when another object's collider starts overlapping this one.
    void OnOverlapBegin(engine::GameObject* other);
    // Called when an overlap ends: forgets one entry of `other`, then every destroyed object.
    void OnOverlapEnd(engine::GameObject* other);
};

}  // namespace twin
