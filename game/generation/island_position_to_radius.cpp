#include "game/generation/island_position_to_radius.h"

#include "engine/core/transform.h"
#include "game/generation/pin_to_generated_island.h"

namespace twin {

void IslandPositionToRadius::Awake() {
    Listen();
}

// A pin assigned after creation (scenes built in code) is picked up before the first frame;
// subscribing twice changes nothing.
void IslandPositionToRadius::Start() {
    Listen();
}

void IslandPositionToRadius::OnDestroy() {
    if (PinToGeneratedIsland* p = pin.Get()) {
        p->onPinnedRadius.Unsubscribe(this, &IslandPositionToRadius::SetPosition);
    }
}

void IslandPositionToRadius::Listen() {
    if (PinToGeneratedIsland* p = pin.Get()) {
        p->onPinnedRadius.Subscribe(this, &IslandPositionToRadius::SetPosition);
    }
}

void IslandPositionToRadius::SetPosition(float radius) {
    transform().SetLocalPosition(toPosition * radius);
}

}  // namespace twin
