/*
 * Keeps the list of objects touching a part in step with its trigger events: entering appends an
 * entry, leaving removes one.
 */
#include "game/generation/collision_checker.h"

#include <algorithm>

#include "engine/physics/collider.h"

namespace twin {

void CollisionChecker::OnOverlapBegin(engine::GameObject* other) {
    if (other) cols.emplace_back(other);
}

void CollisionChecker::OnOverlapEnd(engine::GameObject* other) {
    if (other) {
        auto it =
            std::find_if(cols.begin(), cols.end(),
                         [other](const engine::Ref<engine::GameObject>& r) { return r == other; });
        // Removes a single match, so an object listed by two enters is still listed once after the
        // first exit.
        if (it != cols.end()) cols.erase(it);
    }
    std::erase_if(cols, [](const engine::Ref<engine::GameObject>& r) { return !r; });
}

void CollisionChecker::OnTriggerEnter(engine::Collider& other) {
    OnOverlapBegin(&other.gameObject());
}

void CollisionChecker::OnTriggerExit(engine::Collider& other) {
    OnOverlapEnd(&other.gameObject());
}

}  // namespace twin
