// `WindManager`: the weather object's wind. For now it only keeps the islands the wind acts on,
// with the particle effects found on them; the level loop clears and adds its island. The lists
// refer to scene components owned by their objects.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace twin {

class Island;
class ParticleSystemSetters;

class WindManager : public engine::ComponentOf<WindManager> {
public:
    std::vector<engine::Ref<Island>> islands;
    std::vector<engine::Ref<ParticleSystemSetters>> island_particles;

    // Adds the island and the particle effect in its hierarchy (when it has one).
    void AddIsland(Island* island);
    void ClearIslands();
};

}  // namespace twin
