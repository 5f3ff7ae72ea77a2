#include "game/generation/world_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "game/generation/mesh_loader_object.h"
#include "game/generation/random_manager.h"

namespace twin {
namespace {

// Normalised linear blend of two rotations, the short way round.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    glm::quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                a.z + (b.z - a.z) * t);
    float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    return len > 0.0f ? glm::quat(q.w / len, q.x / len, q.y / len, q.z / len) : b;
}

}  // namespace

float WorldObject::MeasureRadius() const {
    const engine::Collider* collider = GetComponent<engine::Collider>();
    if (!collider) return radius;
    // A mesh collider before its mesh has loaded has nothing to measure yet.
    if (auto* mc = dynamic_cast<const engine::MeshCollider*>(collider);
        mc && (!mc->sharedMesh || mc->sharedMesh->vertices.empty())) {
        return radius;
    }
    const glm::vec3 e = collider->bounds().extents;
    return std::sqrt(e.x * e.x + e.z * e.z);
}

void WorldObject::OnEnable() {
    radius = MeasureRadius();
}

void WorldObject::LoadMeshFilters() {
    for (MeshLoaderObject* part : gameObject().GetComponentsInChildren<MeshLoaderObject>(true)) {
        part->Load();
    }
    radius = MeasureRadius();
}

void WorldObject::ClearMeshFilters() {
    for (MeshLoaderObject* part : gameObject().GetComponentsInChildren<MeshLoaderObject>(true)) {
        part->Unload();
    }
}

void WorldObject::Start() {
    if (m_setScale) {
        transform().SetLocalScale(glm::vec3(1.0f) * scaleEnforce);
        if (scaleRandom > 0) {
            float r = RandomManager::Range(-scaleRandom, scaleRandom);
            transform().SetLocalScale(transform().localScale() * (1.0f + r));
        }
    }
    if (jumping) {
        float delay = RandomManager::Range(2.0f, 5.0f);
        float period = RandomManager::Range(3.0f, 7.0f);
        StartRoutine(Hops(delay, period));
    }
}

void WorldObject::OnDestroy() {
    ClearMeshFilters();
}

void WorldObject::StartJump() {
    if (startY == -1) startY = transform().localPosition().y;
    StartRoutine(Jump(0.3f));
}

void WorldObject::Ready() {
    m_settled = true;
    initial_rot = transform().rotation();
    wind_cycle_rot = engine::Random::Range(0.0f, 360.0f);
}

engine::Routine WorldObject::Hops(float delay, float period) {
    co_await engine::WaitForSeconds(delay);
    // On a slow device the delay can run out while the island is still being placed: a hop then
    // would turn the copy before it is set down, and the island would follow the frame rate.
    // Border and underground copies are never set down.
    while (!m_settled && !border && !underground)
        co_await engine::NextFrame();
    while (true) {
        StartJump();
        co_await engine::WaitForSeconds(period);
    }
}

engine::Routine WorldObject::Jump(float time) {
    // Presentation only: the yaw comes from the unseeded source.
    const glm::quat target =
        engine::EulerToQuat(glm::vec3(0.0f, 360.0f * engine::Random::Value(), 0.0f));
    const glm::quat start = transform().rotation();
    co_await engine::Tween({.duration = time}, [&](float x) {
        transform().SetRotation(Nlerp(start, target, std::min(x, 1.0f)));
        glm::vec3 p = transform().localPosition();
        transform().SetLocalPosition(glm::vec3(p.x, startY + jumpCurve.Evaluate(x), p.z));
    });
}

}  // namespace twin
