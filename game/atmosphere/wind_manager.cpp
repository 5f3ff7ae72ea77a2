/*
 * Turns the current windiness into visible motion: swaying objects, drifting breezes, slanted rain
 * and pushed particles. Update reads the weather once and passes that value to each step, and the
 * steps share wind_direction, which is turned only at the end so one frame uses a single
 * direction. Islands arrive through a subscription held between OnEnable and OnDisable. The lists
 * hold references that can go empty when their objects die, so loops test each one before use.
 */
#include "game/atmosphere/wind_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math_util.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/atmosphere/breeze.h"
#include "game/atmosphere/particle_system_setters.h"
#include "game/atmosphere/weather_manager.h"
#include "game/data/generated_island.h"
#include "game/generation/island.h"
#include "game/generation/world_object.h"

namespace twin {

namespace {
constexpr float kWindTurnChance = 0.005f;
constexpr float kWindTurnRate = 0.2f;
}  // namespace

int WindManager::BreezeCount(float windiness, int max_breeze_count) {
    return std::max(0,
                    static_cast<int>(std::floor(windiness * static_cast<float>(max_breeze_count))));
}

glm::vec3 WindManager::RainDirection(const glm::vec3& wind_direction, float windiness,
                                     float rain_angle_mult) {
    // At full wind with the default multiplier 0.4 and wind along x, the result is (0.4, -0.6, 0),
    // so the rain never lies flat unless the product reaches 1.
    const float t = engine::Clamp01(windiness * rain_angle_mult);
    return glm::mix(glm::vec3(0.0f, -1.0f, 0.0f), wind_direction, t);
}

void WindManager::AddIsland(engine::GameObject* island) {
    if (!island) return;
    if (std::find(islands.begin(), islands.end(), engine::Ref<engine::GameObject>(island)) ==
        islands.end())
        islands.emplace_back(island);
    // Looked up even for an island already listed, so an effect added to it later is still picked
    // up. Only the first one found in the hierarchy is kept.
    ParticleSystemSetters* effect = island->GetComponentInChildren<ParticleSystemSetters>(true);
    if (effect && std::find(island_particles.begin(), island_particles.end(),
                            engine::Ref<ParticleSystemSetters>(effect)) == island_particles.end())
        island_particles.emplace_back(effect);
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
    std::erase_if(islands, [](const engine::Ref<engine::GameObject>& i) { return !i; });
    std::erase_if(island_particles, [](const engine::Ref<ParticleSystemSetters>& p) { return !p; });
    AddIsland(generated.island.Get());
}

void WindManager::Update() {
    const WeatherManager* weather = WeatherManager::Instance();
    const float windiness = weather ? engine::Clamp01(weather->windiness) : 0.0f;
    const float dt = world().time().deltaTime;

    Sway(windiness, dt);
    KeepBreezes(windiness);
    // Breezes speed up with the wind but keep moving in a calm: at the defaults, windiness 0.5
    // gives a speed of 8.5.
    const float speed = engine::Lerp(breeze_speed_mult_min, breeze_speed_mult_max, windiness);
    for (const engine::Ref<Breeze>& b : breezes) {
        if (b) b->my_pos += wind_direction * speed * dt;
    }
    if (rain) {
        // The rain falls along its object's down axis.
        rain->transform().SetRotation(
            engine::FromToRotation(glm::vec3(0.0f, -1.0f, 0.0f),
                                   RainDirection(wind_direction, windiness, rain_angle_mult)));
    }
    const glm::vec3 push = wind_direction * windiness * island_particle_mult;
    for (const engine::Ref<ParticleSystemSetters>& p : island_particles) {
        if (p) p->ForceOverLifetime(push.x, push.y, push.z);
    }
    // Rolled once per frame, so a new target heading comes on average every 200 frames.
    if (engine::Random::Value() < kWindTurnChance) wind_to = engine::Random::OnUnitSphere();
    // The blend is small, 0.004 for a 0.02 s frame, so the wind veers gradually instead of
    // snapping to the target.
    glm::vec3 d = glm::mix(wind_direction, wind_to, engine::Clamp01(dt * kWindTurnRate));
    // The target is a point on a sphere and may point up or down. Dropping y and dividing by the
    // length keeps the wind horizontal and of unit length, and the zero check avoids a division by
    // zero when nothing horizontal is left.
    d.y = 0.0f;
    const float length = glm::length(d);
    wind_direction = length > 0.0f ? d / length : glm::vec3(0.0f);
}

void WindManager::Sway(float windiness, float dt) {
    for (const engine::Ref<engine::GameObject>& object : islands) {
        const Island* island = object ? object->GetComponent<Island>() : nullptr;
        if (!island) continue;
        for (const engine::Ref<WorldObject>& ref : island->objects) {
            WorldObject* wo = ref.Get();
            // Objects never set down on the ground keep -1 and never sway.
            if (!wo || wo->rigidity >= 1.0f || wo->wind_cycle_rot == -1.0f) continue;
            const float limp = 1.0f - wo->rigidity;
            // The phase is accumulated rather than computed from the clock, so a change in
            // windiness alters the pace of the sway without making objects jump.
            wo->wind_cycle_position += dt * windiness * windshake_speed * limp;
            // Rigidity 0.25 at windiness 0.5 and amplitude 1 gives a swing of 0.375 either way.
            const float a = windiness * windshake_amp * limp;
            const float s = std::sin(wo->wind_cycle_position) * a;
            // wind_cycle_rot, in radians, sets the axis of the tilt: at 0 all of it goes to z, at
            // a quarter turn all of it to x.
            const glm::vec3 euler(s * std::sin(wo->wind_cycle_rot), 0.0f,
                                  s * std::cos(wo->wind_cycle_rot));
            // Built from the rest rotation each time, so the sway cannot add up into a lasting
            // lean.
            wo->transform().SetLocalRotation(wo->initial_rot * engine::EulerToQuat(euler));
        }
    }
}

void WindManager::KeepBreezes(float windiness) {
    // Dead breezes go first, so the size compared below counts live ones and back() can be
    // dereferenced when trimming.
    std::erase_if(breezes, [](const engine::Ref<Breeze>& b) { return !b; });
    const size_t wanted = static_cast<size_t>(BreezeCount(windiness, max_breeze_count));
    while (breezes.size() < wanted && breeze_prefab) {
        engine::GameObject* copy = world().Instantiate(*breeze_prefab, &gameObject());
        Breeze* b = copy->GetComponent<Breeze>();
        // A template without a Breeze would never grow the list and the loop would not end, so the
        // copy is destroyed and the attempt dropped until the next frame.
        if (!b) {
            world().Destroy(copy);
            return;
        }
        breezes.emplace_back(b);
        b->Reset();
    }
    while (breezes.size() > wanted) {
        world().Destroy(&breezes.back()->gameObject());
        breezes.pop_back();
    }
}

}  // namespace twin
