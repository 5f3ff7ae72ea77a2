/*
 * Emits particles over time and in bursts, moves them on the CPU and draws them as camera-facing
 * or stretched quads. Update() passes the frame time to Simulate(), which ages and moves the
 * living particles first, then works out how many to add and calls Emit(), which places each one
 * through SpawnPoint(). Positions and velocities are in world space, so moving the object does not
 * drag particles already born. m_emitting says whether new ones are due, while m_playing stays
 * true until the last one has died. Collect() only reads this state.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/mesh.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

float ParticleRange::Sample() const {
    // Equal ends return the value without drawing a random number.
    return min == max ? min : Random::Range(min, max);
}

void ParticleSystem::SetEmittingMesh(MeshRenderer* renderer) {
    meshRenderer = renderer;
    shape = renderer ? ParticleShape::MeshRenderer : ParticleShape::Circle;
}

void ParticleSystem::Play() {
    // Calling Play on a system that is already emitting leaves its clock alone. After a Stop the
    // cycle starts again from 0, while particles still alive carry on.
    if (!m_playing || !m_emitting) {
        m_time = 0.0f;
        m_pending = 0.0f;
    }
    m_playing = true;
    m_emitting = true;
}

void ParticleSystem::Stop(bool clear) {
    m_emitting = false;
    if (clear) m_particles.clear();
    // Without `clear` the living particles finish their lives, and Simulate turns m_playing off
    // once they are gone.
    if (m_particles.empty()) m_playing = false;
}

// Returns a world-space position and writes the particle's direction to `direction`.
glm::vec3 ParticleSystem::SpawnPoint(glm::vec3& direction) {
    const Transform& t = transform();
    auto local = [&](const glm::vec3& p) { return t.TransformPoint(p); };
    glm::vec3 emit =
        glm::length(emitDirection) > 0.0f ? glm::normalize(emitDirection) : glm::vec3(0, 1, 0);
    glm::vec3 position;
    switch (shape) {
        case ParticleShape::Sphere: {
            glm::vec3 offset = Random::InsideUnitSphere() * radius;
            position = local(offset);
            float len = glm::length(offset);
            // A point almost at the centre has no usable outward direction, so the emit direction
            // replaces it.
            direction = t.TransformDirection(len > 1e-6f ? offset / len : emit);
            break;
        }
        case ParticleShape::MeshRenderer: {
            MeshRenderer* r = meshRenderer.Get();
            const std::shared_ptr<Mesh>* mesh = r ? r->mesh() : nullptr;
            if (mesh && !(*mesh)->triangles.empty()) {
                const Mesh& m = **mesh;
                // The running area sums are rebuilt only when the mesh or its version changes.
                // Areas are measured in the mesh's own space, so the object's scale does not
                // affect the weights.
                if (m_areasMesh != &m || m_areasVersion != m.version()) {
                    m_areasMesh = &m;
                    m_areasVersion = m.version();
                    m_areas.clear();
                    float sum = 0.0f;
                    const size_t n = m.vertices.size();
                    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
                        uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
                        float area = 0.0f;
                        if (a < n && b < n && c < n) {
                            area = 0.5f * glm::length(glm::cross(m.vertices[b] - m.vertices[a],
                                                                 m.vertices[c] - m.vertices[a]));
                        }
                        sum += area;
                        // A triangle with a bad index still adds an entry, with area 0, because
                        // the position in m_areas has to match the triangle number.
                        m_areas.push_back(sum);
                    }
                }
                if (!m_areas.empty() && m_areas.back() > 0.0f) {
                    // Picks a triangle in proportion to its area. Areas 1, 0 and 3 give sums 1, 1
                    // and 4; a pick of 2.5 finds the third entry, and the empty second triangle
                    // adds no range of its own.
                    float pick = Random::Value() * m_areas.back();
                    size_t tri = static_cast<size_t>(
                        std::lower_bound(m_areas.begin(), m_areas.end(), pick) - m_areas.begin());
                    tri = std::min(tri, m_areas.size() - 1);
                    const glm::vec3& a = m.vertices[m.triangles[tri * 3]];
                    const glm::vec3& b = m.vertices[m.triangles[tri * 3 + 1]];
                    const glm::vec3& c = m.vertices[m.triangles[tri * 3 + 2]];
                    float u = Random::Value(), v = Random::Value();
                    // u and v cover a parallelogram; the half outside the triangle is folded back
                    // in, which keeps the spread even. (0.8, 0.7) becomes (0.2, 0.3).
                    if (u + v > 1.0f) {
                        u = 1.0f - u;
                        v = 1.0f - v;
                    }
                    const Transform& rt = r->transform();
                    position = rt.TransformPoint(a + (b - a) * u + (c - a) * v);
                    glm::vec3 n = glm::cross(b - a, c - a);
                    direction = glm::length(n) > 0.0f
                                    ? glm::normalize(rt.TransformDirection(glm::normalize(n)))
                                    : glm::vec3(0, 1, 0);
                    break;
                }
            }
            // No surface to emit from: the system's own position.
            position = t.position();
            direction = t.TransformDirection(emit);
            break;
        }
        case ParticleShape::Circle:
        default: {
            glm::vec2 p = Random::InsideUnitCircle() * radius;
            position = local(glm::vec3(p.x, 0.0f, p.y));
            direction = t.TransformDirection(emit);
            break;
        }
    }
    if (randomizeDirection > 0.0f) {
        glm::vec3 mixed = glm::mix(direction, Random::OnUnitSphere(), Clamp01(randomizeDirection));
        // If the blend nearly cancels out, the unmixed direction is kept, since normalizing a zero
        // vector would give NaN.
        if (glm::length(mixed) > 1e-6f) direction = glm::normalize(mixed);
    }
    return position;
}

void ParticleSystem::Emit(int count) {
    if (!gameObject().world()) return;
    // Room can be negative after maxParticles is lowered; the count then goes negative too and
    // nothing is added. With a cap of 100 and 95 alive, Emit(20) makes 5.
    int room = std::max(0, maxParticles) - static_cast<int>(m_particles.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 direction;
        p.position = SpawnPoint(direction);
        p.velocity = direction * startSpeed.Sample();
        p.age = 0.0f;
        // The floor keeps the age / lifetime division in Collect valid.
        p.lifetime = std::max(1e-3f, startLifetime.Sample());
        p.size = std::max(0.0f, startSize.Sample());
        p.color = startColor == startColor2 ? startColor
                                            : Color::Lerp(startColor, startColor2, Random::Value());
        m_particles.push_back(p);
    }
    // Emit by hand sets m_playing but not m_emitting, so these particles live out their time
    // without starting the rate or the bursts.
    if (count > 0) m_playing = true;
}

// Fires the bursts that fall in [from, to). The end is left out so that windows laid end to end do
// not fire one twice: time 0.5, interval 0.25 and 3 cycles give 0.5, 0.75 and 1.0, and the window
// [0.6, 1.0) fires only 0.75.
void ParticleSystem::EmitBursts(float from, float to) {
    for (const ParticleBurst& b : bursts) {
        // Zero or fewer cycles means repeating until the window ends; the large count is only a
        // bound for the loop.
        int cycles = b.cycles > 0 ? b.cycles : 1 << 20;
        for (int k = 0; k < cycles; ++k) {
            float at = b.time + static_cast<float>(k) * std::max(0.0f, b.interval);
            if (at >= to) break;
            if (at >= from) Emit(b.count);
            // Without an interval all repeats would land on the same moment, so the burst fires
            // once.
            if (b.interval <= 0.0f) break;
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    glm::vec3 accel = force + glm::vec3(0.0f, -9.81f * gravityModifier, 0.0f);
    // Clamped so strong drag stops a particle instead of reversing it: drag 5 over 0.3 s would
    // give -0.5.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity = (p.velocity + accel * dt) * keep;
        p.position += p.velocity * dt;
    }
    // The dead go before emission, which frees room under the cap. New particles are added
    // afterwards and first move on the next step.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_playing && m_emitting) {
        const float cycle = std::max(1e-3f, duration);
        const float rate = std::max(0.0f, rateOverTime);
        float from = std::min(m_time, cycle);
        float left = dt;
        // The step ends inside this cycle. Otherwise it is split at the boundary: with duration 1,
        // time 0.75, dt 0.5 and rate 8, 2 particles are owed before the wrap and 2 after it, the
        // same 4 as rate times dt.
        if (left < cycle - from) {
            EmitBursts(from, from + left);
            m_pending += rate * left;
            from += left;
        } else {
            // The end of this cycle, whole cycles in bulk, then the start of the last one.
            EmitBursts(from, cycle);
            m_pending += rate * (cycle - from);
            left -= cycle - from;
            from = cycle;
            if (!looping) {
                // What was owed up to the end of the cycle is still emitted below; the rest of the
                // step adds nothing.
                m_emitting = false;
            } else {
                float whole = std::floor(left / cycle);
                m_pending += rate * whole * cycle;
                // Beyond a few cycles the particle cap is reached anyway.
                for (float k = 0.0f; k < std::min(whole, 16.0f); k += 1.0f)
                    EmitBursts(0.0f, cycle);
                from = std::clamp(left - whole * cycle, 0.0f, cycle);
                EmitBursts(0.0f, from);
                m_pending += rate * from;
            }
        }
        m_time = from;
        // Never owe more than can live at once.
        m_pending = std::min(m_pending, static_cast<float>(std::max(0, maxParticles)) + 1.0f);
        // Only whole particles are emitted and the fraction carries over, so low rates still work:
        // 10 per second at 0.016 s adds 0.16 a step, and the first particle comes on the seventh.
        int whole = static_cast<int>(m_pending);
        m_pending -= static_cast<float>(whole);
        Emit(whole);
    }
    if (!m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    // A system still playing when it is enabled again carries on from where it was.
    if (playOnAwake && !m_playing) Play();
}

void ParticleSystem::Update() {
    Simulate(world().time().deltaTime);
}

Bounds ParticleSystem::bounds() const {
    if (m_particles.empty()) return Bounds(transform().position(), glm::vec3(0.0f));
    glm::vec3 lo = m_particles[0].position, hi = lo;
    float biggest = 0.0f;
    for (const Particle& p : m_particles) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        biggest = std::max(biggest, p.size);
    }
    // A square's corner lies about 0.71 of its size from the centre, so padding by the full size
    // covers it: size 2 reaches 1.41 and is padded by 2. Long stretched quads need the length
    // factor as well.
    float pad =
        biggest * std::max(1.0f, renderMode == ParticleRenderMode::Stretched ? lengthScale : 1.0f);
    Bounds b;
    b.SetMinMax(lo - glm::vec3(pad), hi + glm::vec3(pad));
    return b;
}

void ParticleSystem::Collect(DrawList& list) {
    if (m_particles.empty()) return;
    Bounds box = bounds();
    if (!list.Visible(box)) return;
    const bool ortho = list.camera().orthographic;
    const glm::vec3 right = list.cameraRight();
    const glm::vec3 up = list.cameraUp();
    const bool sized = sizeOverLifetime.Length() > 0;
    // Taken before any quad is added, so that all of them form one index range.
    uint32_t firstIndex = list.IndexCount();
    for (const Particle& p : m_particles) {
        float t = Clamp01(p.age / p.lifetime);
        float size = p.size * (sized ? sizeOverLifetime.Evaluate(t) : 1.0f);
        if (size <= 0.0f) continue;
        Color c = useColorOverLifetime ? p.color * colorOverLifetime.Evaluate(t) : p.color;
        // An orthographic camera looks the same way everywhere; with perspective the direction
        // differs for each particle.
        glm::vec3 toCamera = ortho ? -list.cameraForward() : list.cameraPosition() - p.position;
        glm::vec3 a = right * (size * 0.5f);
        glm::vec3 b = up * (size * 0.5f);
        float speed = glm::length(p.velocity);
        if (renderMode == ParticleRenderMode::Stretched && speed > 1e-5f) {
            glm::vec3 along = p.velocity / speed;
            glm::vec3 side = glm::cross(along, toCamera);
            float len = glm::length(side);
            // A particle flying straight at the camera has no sideways direction on screen, so it
            // keeps the plain square set above.
            if (len > 1e-6f) {
                a = side / len * (size * 0.5f);
                b = along * (size * lengthScale * 0.5f);
            }
        }
        uint32_t base = list.BaseVertex();
        const glm::vec3 corners[4] = {p.position - a - b, p.position + a - b, p.position + a + b,
                                      p.position - a + b};
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        glm::vec3 normal =
            glm::length(toCamera) > 0.0f ? glm::normalize(toCamera) : -list.cameraForward();
        for (int k = 0; k < 4; ++k) {
            GpuVertex v;
            v.position = corners[k];
            v.normal = normal;
            PackColor(c, v.color);
            v.uv = uvs[k];
            list.vertices().push_back(v);
        }
        // Corners run from bottom left through bottom right, top right and top left, so this order
        // winds clockwise as the camera sees the quad, the engine's front side.
        list.indices().insert(list.indices().end(),
                              {base, base + 3, base + 2, base + 2, base + 1, base});
    }
    // Every particle may have been skipped for having no size; an empty range is not added.
    if (list.IndexCount() == firstIndex) return;
    size_t slots = std::max<size_t>(1, sharedMaterials.size());
    uint32_t count = list.IndexCount() - firstIndex;
    for (size_t i = 0; i < slots; ++i) {
        uint32_t from = firstIndex;
        if (i > 0) {
            // Another slot draws the same quads again.
            from = list.IndexCount();
            for (uint32_t k = 0; k < count; ++k)
                list.indices().push_back(list.indices()[firstIndex + k]);
        }
        // The system is one item per slot, placed by the centre of its box; its particles are
        // drawn in list order, not sorted by depth.
        list.AddGeometry(SlotMaterial(i, Material::DefaultParticle()), nullptr, from, box.center,
                         *this, sortingOrder);
    }
}

}  // namespace engine
