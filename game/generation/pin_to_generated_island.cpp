#include "game/generation/pin_to_generated_island.h"

#include "engine/core/transform.h"
#include "game/generation/island.h"
#include "game/generation/island_generator.h"
#include "game/generation/island_properties.h"

namespace twin {

void PinToGeneratedIsland::OnEnable() {
    IslandGenerator::OnIslandGenerated.Subscribe(this, &PinToGeneratedIsland::PinToIsland);
}

void PinToGeneratedIsland::OnDisable() {
    IslandGenerator::OnIslandGenerated.Unsubscribe(this, &PinToGeneratedIsland::PinToIsland);
}

void PinToGeneratedIsland::PinToIsland(IslandGenerator* generator,
                                       const IslandProperties& islandProperties) {
    trackedIsland = generator;
    Follow();
    onPinned.Invoke();
    onPinnedRadius.Invoke(islandProperties.radius * radiusScale);
}

void PinToGeneratedIsland::Update() {
    Follow();
}

void PinToGeneratedIsland::Follow() {
    if (IslandGenerator* island = trackedIsland.Get()) {
        transform().SetPosition(island->transform().TransformPoint(posOffset));
    }
}

}  // namespace twin
