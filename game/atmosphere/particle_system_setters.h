// `ParticleSystemSetters`: the few settings of the particle effect on the same object that the
// game changes at run time. The particle system is the object's; this only forwards to it.
// Setters do nothing when the object has no particle system. An island-wide effect hears each
// generated island while enabled.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace twin {

struct GeneratedIsland;

class ParticleSystemSetters : public engine::ComponentOf<ParticleSystemSetters> {
public:
    // An island-wide effect: its emission radius follows each generated island's radius.
    bool followIslandRadius = false;

    // The particle system on the same object, looked up on first use; null when there is none.
    engine::ParticleSystem* ParticleSystem();
    // The emission shape's radius; 0 without a particle system.
    float Radius();
    void Radius(float value);
    // The renderer whose surface the particles come out of; null: the plain shape.
    engine::MeshRenderer* MeshRenderer();
    void MeshRenderer(engine::MeshRenderer* renderer);
    // A constant emission rate over time, particles per second.
    void EmissionRate(float perSecond);
    // The world-space force over each particle's lifetime.
    void ForceOverLifetime(float value_x, float value_y, float value_z);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::ParticleSystem> m_ps;
    engine::ScopedConnection m_generated;
    void HandleGeneratedIsland(const GeneratedIsland& generated);
};

}  // namespace twin
