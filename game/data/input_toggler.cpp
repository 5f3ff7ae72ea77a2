/*
 * Copies one static flag onto the world's UI raycasters, and again after each scene load, when new
 * casters have not yet received it.
 */
#include "game/data/input_toggler.h"

#include "engine/core/world.h"
#include "engine/ui/graphic_raycaster.h"

namespace twin {

bool InputToggler::allow_input = true;

void InputToggler::Allow_input(bool value) {
    if (engine::World* world = engine::World::Current()) {
        // Only casters on active objects: inactive canvases keep whatever state they had.
        for (engine::GraphicRaycaster* caster :
             world->FindObjectsOfType<engine::GraphicRaycaster>()) {
            if (caster->gameObject().CompareTag("NoDisableInput")) continue;
            caster->SetEnabled(value);
        }
    }
    // Stored even when there is no world yet, so the load handler can apply it later.
    allow_input = value;
}

void InputToggler::AddListener() {
    static engine::ScopedConnection connection;
    static engine::World* subscribedTo = nullptr;
    engine::World* world = engine::World::Current();
    // A live connection to the same world makes repeat calls harmless; a different world gets a
    // new subscription.
    if (!world || (connection.Connected() && subscribedTo == world)) return;
    subscribedTo = world;
    connection = world->sceneLoaded.Subscribe([](engine::Scene&) { Allow_input(allow_input); });
}

}  // namespace twin
