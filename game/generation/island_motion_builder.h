// `IslandMotionBuilder`: gives an island object its motion in and out and its satellite rocks,
// with the authored curve, heights, sounds and rock templates (low-poly rocks made in code whose
// vertex colours are palette weights). The templates are shared with the satellite manager.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"

namespace twin {

class IslandMovement;
class IslandSatelliteManager;

struct IslandMotionParts {
    IslandMovement* movement = nullptr;
    IslandSatelliteManager* satellites = nullptr;
};

class IslandMotionBuilder {
public:
    // On `island` (the object with the Island record); the rocks follow `island_base`'s height
    // and `pivot_y`'s turn (the camera rig's yaw pivot in the game scene).
    static IslandMotionParts Add(engine::GameObject& island, engine::GameObject* island_base,
                                 engine::GameObject* pivot_y);
    // Three rock shapes for each biome.
    static std::vector<std::shared_ptr<const engine::GameObject>> BuildRockTemplates();
};

}  // namespace twin
