// `CollisionChecker`: on every object part with a collider, the objects whose colliders overlap
// it now, as the physics world reports them (it hears the part's trigger events). Read by the
// placement's collision test.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/trigger_listener.h"

namespace twin {

class CollisionChecker : public engine::ComponentOf<CollisionChecker>,
                         public engine::TriggerListener {
public:
    std::vector<engine::Ref<engine::GameObject>> cols;  // may hold the same object twice

    CollisionChecker() = default;
    // A copy overlaps nothing yet: the physics layer reports its own overlaps.
    CollisionChecker(const CollisionChecker& other) : ComponentOf(other) {}

    // Another object's collider started overlapping this part's.
    void OnOverlapBegin(engine::GameObject* other);
    // An overlap ended: forgets one entry of `other`, then every object destroyed meanwhile.
    void OnOverlapEnd(engine::GameObject* other);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace twin
