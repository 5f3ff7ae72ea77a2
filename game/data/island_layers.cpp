#include "game/data/island_layers.h"

#include "engine/physics/physics_world.h"

namespace twin {

bool IslandLayers::Configured(const engine::PhysicsWorld& physics) {
    return physics.LayerCollisionMask(kGround) == 0;
}

void IslandLayers::Configure(engine::PhysicsWorld& physics) {
    // Each change re-files every collision object, so skip it when it is already in place.
    if (Configured(physics)) return;
    for (int layer = 0; layer < 32; ++layer) {
        if (physics.LayersCollide(kGround, layer)) physics.SetLayerCollision(kGround, layer, false);
    }
}

}  // namespace twin
