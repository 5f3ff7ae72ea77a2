/*
 * Passes run-time settings on to the particle system beside it, with every accessor going through
 * one cached lookup. With followIslandRadius set, enabling subscribes to the generated-island
 * event and disabling drops the subscription, so an island's radius is applied only while the
 * component is enabled.
 */
#include "game/atmosphere/particle_system_setters.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/data/generated_island.h"

namespace twin {

engine::ParticleSystem* ParticleSystemSetters::ParticleSystem() {
    // A failed lookup is not remembered, so a particle system added later is found at the next
    // call.
    if (!m_ps) m_ps = GetComponent<engine::ParticleSystem>();
    return m_ps.Get();
}

float ParticleSystemSetters::Radius() {
    engine::ParticleSystem* ps = ParticleSystem();
    return ps ? ps->Radius() : 0.0f;
}

void ParticleSystemSetters::Radius(float value) {
    if (engine::ParticleSystem* ps = ParticleSystem()) ps->SetRadius(value);
}

engine::MeshRenderer* ParticleSystemSetters::MeshRenderer() {
    engine::ParticleSystem* ps = ParticleSystem();
    return ps ? ps->EmittingMesh() : nullptr;
}

void ParticleSystemSetters::MeshRenderer(engine::MeshRenderer* renderer) {
    if (engine::ParticleSystem* ps = ParticleSystem()) ps->SetEmittingMesh(renderer);
}

void ParticleSystemSetters::EmissionRate(float perSecond) {
    if (engine::ParticleSystem* ps = ParticleSystem()) ps->SetEmissionRate(perSecond);
}

void ParticleSystemSetters::ForceOverLifetime(float value_x, float value_y, float value_z) {
    if (engine::ParticleSystem* ps = ParticleSystem()) ps->SetForce({value_x, value_y, value_z});
}

void ParticleSystemSetters::OnEnable() {
    // The flag is read only here: changing it while enabled has no effect until the next enable.
    if (!followIslandRadius) return;
    m_generated = GeneratedIsland::OnIslandGenerated.Subscribe(
        this, &ParticleSystemSetters::HandleGeneratedIsland);
}

void ParticleSystemSetters::OnDisable() {
    // Dropped whatever the flag says now, since it may have been cleared after OnEnable
    // subscribed.
    m_generated.Reset();
}

void ParticleSystemSetters::HandleGeneratedIsland(const GeneratedIsland& generated) {
    Radius(generated.radius);
}

}  // namespace twin
