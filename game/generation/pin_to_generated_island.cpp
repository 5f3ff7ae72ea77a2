/*
 * Follows the last generated island: the generation event sets the island to track, and every
 * update then places the object again from that island's transform.
 */
#include "game/generation/pin_to_generated_island.h"

#include "engine/core/transform.h"
#include "game/data/generated_island.h"

namespace twin {

void PinToGeneratedIsland::OnEnable() {
    GeneratedIsland::OnIslandGenerated.Subscribe(this, &PinToGeneratedIsland::PinToIsland);
}

void PinToGeneratedIsland::OnDisable() {
    GeneratedIsland::OnIslandGenerated.Unsubscribe(this, &PinToGeneratedIsland::PinToIsland);
}

void PinToGeneratedIsland::PinToIsland(const GeneratedIsland& generated) {
    trackedIsland = generated.island;
    // Moved before the events fire, so listeners find the object already in place.
    Follow();
    onPinned.Invoke();
    onPinnedRadius.Invoke(generated.radius * radiusScale);
}

void PinToGeneratedIsland::Update() {
    Follow();
}

void PinToGeneratedIsland::Follow() {
    // With no island to follow, the object stays where it was.
    if (engine::GameObject* island = trackedIsland.Get()) {
        transform().SetPosition(island->transform().TransformPoint(posOffset));
    }
}

}  // namespace twin
