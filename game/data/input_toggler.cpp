/*
 * Holds one input flag per world and pushes it onto the raycasters found in the scene. Setting the
 * flag updates the casters first and then stores the value; a scene-load subscription replays the
 * stored value, so casters that arrive with a new scene match it.
 */
#include "game/data/input_toggler.h"

#include "engine/core/world.h"
#include "engine/ui/graphic_raycaster.h"

namespace twin {

struct InputToggler::State {
    bool allow_input = true;
    engine::ScopedConnection sceneLoaded;
};

InputToggler::State& InputToggler::state() {
    return engine::WorldState<State>();
}

bool InputToggler::Allow_input() {
    return state().allow_input;
}

void InputToggler::Allow_input(bool value) {
    if (engine::World* world = engine::World::Current()) {
        // Only casters on active objects: inactive canvases keep whatever state they had.
        for (engine::GraphicRaycaster* caster :
             world->FindObjectsOfType<engine::GraphicRaycaster>()) {
            if (caster->gameObject().CompareTag("NoDisableInput")) continue;
            caster->SetEnabled(value);
        }
    }
    state().allow_input = value;
}

void InputToggler::AddListener() {
    engine::World* world = engine::World::Current();
    State& s = state();
    // A live connection means the hook is in place, so a repeat call adds no second subscription.
    if (!world || s.sceneLoaded.Connected()) return;
    s.sceneLoaded =
        world->sceneLoaded.Subscribe([](engine::Scene&) { Allow_input(Allow_input()); });
}

}  // namespace twin
