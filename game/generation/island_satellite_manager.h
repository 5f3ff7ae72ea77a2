// `IslandSatelliteManager`: puts two to four satellite rocks of the level's biome around the
// island and takes them away again. On the island object beside its `Island` record; it shares
// the rock templates and refers to the copies, which live under `container` in the scene.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/data/biome.h"

namespace twin {

class IslandSatellite;

class IslandSatelliteManager : public engine::ComponentOf<IslandSatelliteManager> {
public:
    // Rock templates (inactive hierarchies with an IslandSatellite), shared with their maker.
    std::vector<std::shared_ptr<const engine::GameObject>> islaRocas;
    std::vector<engine::Ref<IslandSatellite>> currentRocas;  // the rocks shown now
    engine::Ref<engine::GameObject> island_base;
    engine::Ref<engine::GameObject> pivot_y;
    engine::Ref<engine::GameObject> container;  // parent of the rocks; this object when empty
    bool negativeRotation = false;              // copied into each rock

    // Replaces the rocks by new ones of exactly this biome (engine randomness, never the seed).
    void AddSatellites(Biome biome);
    // Destroys the rocks still alive; the list keeps its entries until the next AddSatellites.
    void ClearSatellites();
};

}  // namespace twin
