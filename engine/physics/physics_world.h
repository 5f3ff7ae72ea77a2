// `PhysicsWorld`: overlaps and ray casts for one engine `World`, on the collision module of
// Bullet (no dynamics). Installed as the world's physics stepper, which then owns it; it owns
// every collision object and shape, made for live colliders only, and keeps them in step with
// their transforms before each step and each query.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/render/ray.h"

namespace engine {

class GameObject;
class World;

class PhysicsWorld {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Makes the world's physics (once; later calls return the same one) and picks up the
    // colliders already live in it. The world's stepper owns it from then on.
    static PhysicsWorld& Install(World& world);
    // The physics installed in that world, or null.
    static PhysicsWorld* Of(const World& world);
    static PhysicsWorld* Current();

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One collision step: syncs moved colliders, finds the overlapping pairs and delivers the
    // begin and end events before returning. The world calls it; `World::Simulate` too.
    void Step(float deltaTime);
    // Brings every collision object to its transform now (queries and steps do this first).
    void SyncTransforms();

    // Which layers overlap which (symmetric; all pairs by default). Layers outside 0..31 are
    // logged and ignored. A change applies from the next step.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    // Bit n set: the layer overlaps layer n.
    uint32_t LayerCollisionMask(int layer) const;

    // The nearest collider on a layer of `layerMask` along the ray, triggers included. The
    // direction need not be unit; a zero or non-finite ray hits nothing.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kInfinity,
                                      uint32_t layerMask = kAllLayers);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                      uint32_t layerMask = kAllLayers);
    // One hit per collider met (its nearest), nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = kInfinity,
                                       uint32_t layerMask = kAllLayers);
    // Through a screen pixel of the camera, out to its far plane.
    std::optional<RaycastHit> RaycastFromScreen(const Camera& camera, const glm::vec2& screenPoint,
                                                uint32_t layerMask = kAllLayers,
                                                ScreenOrigin origin = ScreenOrigin::BottomLeft);

    // The object of the collider under a screen point, through the cameras drawing there
    // (the last drawn first, each with its culling mask); null when nothing is hit. Install
    // registers this as the input layer's world picker.
    GameObject* PickObject(const glm::vec2& screenPoint);

    // The colliders overlapping this one as of the last step (live ones only).
    std::vector<Collider*> OverlapsOf(const Collider& collider) const;
    // Collision objects in the Bullet world right now (live colliders with a usable shape).
    int BodyCount() const;

private:
    friend class Collider;
    struct Impl;

    PhysicsWorld();
    void Register(Collider& collider);
    // `deliverEvents` false: the collider is being torn down and can hear nothing any more.
    void Unregister(Collider& collider, bool deliverEvents);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
