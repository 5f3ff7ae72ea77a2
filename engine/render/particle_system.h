// `ParticleSystem`: small camera-facing sprites emitted over time and in bursts from a circle
// or from the surface of a mesh renderer, moved by their speed and a world-space force, and
// simulated in world space with game time (rain, sparkles, the found-difference burst). The
// particles belong to this component; the renderer only draws them.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/gradient.h"
#include "engine/core/object.h"
#include "engine/render/drawable.h"

namespace engine {

class MeshRenderer;

// A value drawn between two bounds for every particle.
struct ParticleRange {
    float min = 1.0f;
    float max = 1.0f;
    ParticleRange() = default;
    ParticleRange(float value) : min(value), max(value) {}
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    float Sample() const;
};

enum class ParticleShape {
    Circle,        // a disc of `radius` in the local XZ plane
    Sphere,        // a ball of `radius`
    MeshRenderer,  // the surface of `meshRenderer`, moving out along the face normals
};

enum class ParticleRenderMode {
    Billboard,  // square, facing the camera
    Stretched,  // drawn out along the velocity (rain)
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
    int cycles = 1;         // 0: every cycle of a looping system
    float interval = 0.0f;  // between the cycles of one burst
};

class ParticleSystem : public ComponentOf<ParticleSystem, Drawable> {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };

    float duration = 5.0f;  // one cycle
    bool looping = true;
    bool playOnAwake = true;
    ParticleRange startLifetime{5.0f};
    ParticleRange startSpeed{5.0f};
    ParticleRange startSize{1.0f};
    Color startColor = Color::kWhite;
    Color startColor2 = Color::kWhite;  // each particle takes a random blend of the two
    float gravityModifier = 0.0f;       // times 9.81 down
    int maxParticles = 1000;

    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    ParticleShape shape = ParticleShape::Circle;
    float radius = 1.0f;
    Ref<MeshRenderer> meshRenderer;
    // Start direction in the object's space for circle shapes; blended toward a random one.
    glm::vec3 emitDirection{0.0f, 1.0f, 0.0f};
    float randomizeDirection = 0.0f;  // 0..1

    glm::vec3 force{0.0f};  // world-space acceleration over the whole lifetime
    float drag = 0.0f;      // fraction of speed lost per second
    bool useColorOverLifetime = false;
    Gradient colorOverLifetime;       // multiplies the start colour by age
    AnimationCurve sizeOverLifetime;  // multiplies the start size by age; no keys: 1

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 2.0f;  // stretched: length over width

    // The few settings effects change at run time.
    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value; }
    MeshRenderer* EmittingMesh() const { return meshRenderer.Get(); }
    // Switches the shape to the renderer's surface (or back to the circle for null).
    void SetEmittingMesh(MeshRenderer* renderer);
    float EmissionRate() const { return rateOverTime; }
    void SetEmissionRate(float perSecond) { rateOverTime = perSecond; }
    glm::vec3 Force() const { return force; }
    void SetForce(const glm::vec3& value) { force = value; }

    void Play();
    // Stops emitting; the live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    void Emit(int count);
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_playing && m_emitting; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Advances by dt seconds (Update does this with the frame's game time).
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;
    Bounds bounds() const override;
    void Collect(DrawList& list) override;

private:
    glm::vec3 SpawnPoint(glm::vec3& direction);
    void EmitBursts(float from, float to);
    std::vector<Particle> m_particles;
    float m_time = 0.0f;     // into the current cycle
    float m_pending = 0.0f;  // fractional particles owed by the rate
    bool m_playing = false;
    bool m_emitting = false;
    // Area-weighted triangle pick for the mesh shape, keyed on the mesh version.
    std::vector<float> m_areas;
    const void* m_areasMesh = nullptr;
    uint64_t m_areasVersion = 0;
};

}  // namespace engine
