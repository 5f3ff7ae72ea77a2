/*
 * Records islands in two parallel lists: each accepted island appends to both, so equal indices
 * belong together, and clearing must empty both.
 */
#include "game/atmosphere/wind_manager.h"

#include "engine/core/game_object.h"
#include "game/atmosphere/particle_system_setters.h"
#include "game/generation/island.h"

namespace twin {

void WindManager::AddIsland(Island* island) {
    if (!island) return;
    islands.emplace_back(island);
    island_particles.emplace_back(island->GetComponentInChildren<ParticleSystemSetters>(true));
}

void WindManager::ClearIslands() {
    islands.clear();
    island_particles.clear();
}

}  // namespace twin
