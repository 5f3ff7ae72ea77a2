#include "game/atmosphere/wind_manager.h"

#include <algorithm>
#include <cstddef>

#include "game/atmosphere/particle_system_setters.h"
#include "game/data/generated_island.h"

namespace twin {

void WindManager::AddIsland(engine::GameObject* island) {
    if (!island) return;
    auto* particles = island->GetComponentInChildren<ParticleSystemSetters>(true);
    auto held = std::find_if(islands.begin(), islands.end(),
                             [&](const engine::Ref<engine::GameObject>& i) { return i == island; });
    if (held != islands.end()) {
        island_particles[held - islands.begin()] = particles;
        return;
    }
    islands.emplace_back(island);
    island_particles.emplace_back(particles);
}

void WindManager::ClearIslands() {
    islands.clear();
    island_particles.clear();
}

void WindManager::OnEnable() {
    m_generated =
        GeneratedIsland::OnIslandGenerated.Subscribe(this, &WindManager::HandleGeneratedIsland);
}

void WindManager::OnDisable() {
    m_generated.Reset();
}

void WindManager::HandleGeneratedIsland(const GeneratedIsland& generated) {
    // Islands of an earlier scene have died by now; the wind forgets them.
    for (size_t i = islands.size(); i-- > 0;) {
        if (islands[i]) continue;
        islands.erase(islands.begin() + static_cast<std::ptrdiff_t>(i));
        island_particles.erase(island_particles.begin() + static_cast<std::ptrdiff_t>(i));
    }
    AddIsland(generated.island.Get());
}

}  // namespace twin
