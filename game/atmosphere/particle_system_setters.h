// `ParticleSystemSetters`: the few settings of the particle effect on the same object that the
// game changes at run time. The particle system is the object's; this only forwards to it.
// Setters do nothing when the object has no particle system.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace twin {

class ParticleSystemSetters : public engine::ComponentOf<ParticleSystemSetters> {
public:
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

private:
    engine::Ref<engine::ParticleSystem> m_ps;
};

}  // namespace twin
