// `WindManager`: the wind on the weather object. Every frame it sways the islands' world
// objects about their rest pose (by their transforms), keeps floor(windiness * max) breezes
// and carries them along the wind, tilts the rain, pushes the islands' particle effects and
// lets the wind's direction drift, always horizontal. It learns each island from the
// generator's announcement (or from `AddIsland`); the breezes are its children, the islands and
// effects the scene's.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace twin {

class Breeze;
class ParticleSystemSetters;
struct GeneratedIsland;

class WindManager : public engine::ComponentOf<WindManager> {
public:
    float windshake_speed = 15;
    float windshake_amp = 1;  // degrees of sway at full wind for a limp object
    std::vector<engine::Ref<engine::GameObject>> islands;  // objects with an `Island`
    float breeze_speed_mult_min = 2;
    float breeze_speed_mult_max = 15;
    engine::Ref<engine::GameObject> breeze_prefab;  // a template with `Breeze`
    int max_breeze_count = 10;
    std::vector<engine::Ref<Breeze>> breezes;
    engine::Ref<ParticleSystemSetters> rain;  // falls along its object's down axis
    glm::vec3 wind_direction{1.0f, 0.0f, 0.0f};
    glm::vec3 wind_to{0.0f};
    float rain_angle_mult = 0.4f;
    std::vector<engine::Ref<ParticleSystemSetters>> island_particles;
    float island_particle_mult = 1;

    // Breezes wanted at a windiness: floor(windiness * max_breeze_count), never negative.
    static int BreezeCount(float windiness, int max_breeze_count);
    // Where the rain falls (not normalised): from straight down toward the wind by windiness *
    // rain_angle_mult, clamped.
    static glm::vec3 RainDirection(const glm::vec3& wind_direction, float windiness,
                                   float rain_angle_mult);

    // Adds the island (once) and the particle effect in its hierarchy, when it has one; an
    // island already held only has its effect looked up again.
    void AddIsland(engine::GameObject* island);
    void ClearIslands();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::ScopedConnection m_generated;
    void HandleGeneratedIsland(const GeneratedIsland& generated);
    void Sway(float windiness, float dt);
    void KeepBreezes(float windiness);
};

}  // namespace twin
