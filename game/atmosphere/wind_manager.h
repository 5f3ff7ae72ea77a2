// `WindManager`: the weather object's wind. For now it only keeps the islands the wind acts on,
// with the particle effects found on them; it hears each generated island while enabled. The
// lists refer to scene objects owned by their scenes.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace twin {

class ParticleSystemSetters;
struct GeneratedIsland;

class WindManager : public engine::ComponentOf<WindManager> {
public:
    std::vector<engine::Ref<engine::GameObject>> islands;
    std::vector<engine::Ref<ParticleSystemSetters>> island_particles;

    // Adds the island and the particle effect in its hierarchy (when it has one); an island
    // already held only has its effect looked up again.
    void AddIsland(engine::GameObject* island);
    void ClearIslands();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ScopedConnection m_generated;
    void HandleGeneratedIsland(const GeneratedIsland& generated);
};

}  // namespace twin
