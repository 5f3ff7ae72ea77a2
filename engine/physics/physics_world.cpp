/*
 * Finds trigger overlaps between colliders and answers ray casts, using Bullet for collision
 * detection only. Each registered collider has a `Body` that remembers what Bullet was last told;
 * `Sync` compares it with the collider's present state and applies the difference. `Step` syncs,
 * runs detection, compares the overlapping pairs with those of the step before, and queues exits
 * and enters that `Dispatch` delivers to the listeners. Ray casts sync first as well but leave the
 * pairs alone. A collider's `m_link` leads to its world and body: `Register` sets it, `Unregister`
 * and the destructor clear it.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>
#include <utility>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/mesh_shape_cache.h"
#include "engine/physics/trigger_listener.h"

namespace engine {
namespace {

// Deeper than this counts as overlapping: shapes that only touch, or whose contact Bullet keeps
// within its breaking distance, do not.
constexpr btScalar kPenetration = -1e-4f;
// Scales below this leave no usable shape (and would make GJK divide by nothing).
constexpr float kMinScale = 1e-6f;

// Owns neither side. A `PhysicsWorld` removes its own entry when it is destroyed.
std::vector<std::pair<const World*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const World*, PhysicsWorld*>> registry;
    return registry;
}

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
// Bullet's constructor takes w last, while glm's takes it first, so the parts are passed by name.
btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Layers are bit positions in 32-bit masks, so -1 and 32 are both refused.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error(std::string("PhysicsWorld: ") + what + " " + std::to_string(layer) +
               " is outside 0..31; ignored");
    return false;
}

// The same key whichever way round the ids come: 7 and 3 both ways give 3 in the high half and 7
// in the low. Keys sort by lower id, then by higher, and that fixes the order of events.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

}  // namespace

// One live collider's collision object and the shape it uses.
struct Body {
    Collider* collider = nullptr;
    const GameObject* owner = nullptr;
    // Handed out in rising order by `Register`; pair keys and ties between ray hits rest on it.
    uint32_t id = 0;
    size_t index = 0;  // place in Impl::bodies

    // The description the present shape was built from; a difference from the collider's makes
    // `Sync` rebuild.
    ColliderShape desc;
    bool built = false;
    std::shared_ptr<MeshShapes> meshShapes;  // before `shape`, which may point into it
    std::unique_ptr<btCollisionShape> shape;
    // The scale the shape was last given. A fresh shape starts at 1, so `BuildShape` resets this
    // along with it.
    btVector3 scaling{1, 1, 1};

    glm::mat4 matrix{1.0f};
    // False until the first `Sync`, which makes that one count as a move whatever the matrix.
    bool posed = false;
    bool poseValid = false;
    int layer = 0;
    bool trigger = false;
    // Separate from being registered: a collider without a usable shape or pose keeps its `Body`
    // but stays out of the collision world.
    bool inWorld = false;
    // Its user pointer leads back to this `Body`, which therefore must not change address; bodies
    // are held by `unique_ptr` for that.
    btCollisionObject object;
};

namespace {

Body* BodyOf(const btCollisionObject* o) {
    return static_cast<Body*>(o->getUserPointer());
}

// Pairs are made only between layers that collide, with a trigger among them, on two objects.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // The group is the single bit of a body's layer (layer 3 gives 8), the mask holds the
        // layers it may overlap. Both sides have to agree.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        const Body* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Body* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || a->owner == b->owner) return false;
        return a->trigger || b->trigger;
    }
};

// Rays test the layer of the collider only: a layer that overlaps nothing is still hit.
struct MaskedRay : btCollisionWorld::RayResultCallback {
    explicit MaskedRay(uint32_t mask) : m_mask(mask) {}
    // Bullet's own version would also test the object's mask against the ray's group.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & m_mask) != 0;
    }
    // Bullet says with each result whether the normal is already in world space; if not, the
    // object's rotation takes it there.
    static btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool inWorld) {
        return inWorld ? r.m_hitNormalLocal
                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    }
    uint32_t m_mask;
};

struct ClosestRay : MaskedRay {
    using MaskedRay::MaskedRay;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // An equal fraction goes on and replaces the hit, so a tie goes to the one reported last.
        // The fraction stored below lets Bullet skip whatever lies farther.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = WorldNormal(r, normalInWorld);
        return r.m_hitFraction;
    }
    btVector3 normal{0, 1, 0};
};

struct AllRay : MaskedRay {
    using MaskedRay::MaskedRay;
    struct Hit {
        btScalar fraction;
        btVector3 normal;
    };
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_collisionObject = r.m_collisionObject;
        // One object can report several hits, as a triangle mesh does, and the nearest is kept. A
        // fresh entry has no normal yet, so it is overwritten below in any case.
        auto [it, fresh] = hits.try_emplace(r.m_collisionObject, Hit{r.m_hitFraction, {}});
        if (fresh || r.m_hitFraction < it->second.fraction) {
            it->second = Hit{r.m_hitFraction, WorldNormal(r, normalInWorld)};
        }
        return m_closestHitFraction;  // keep going: every collider along the ray
    }
    std::unordered_map<const btCollisionObject*, Hit> hits;
};

// A pair keeps its algorithm, and the contacts in its manifold, until one of its objects moves
// (moving drops the pair's algorithm): pairs at rest are not measured again every step.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    // `Sync` clears the algorithm of a moved body's pairs through `cleanProxyFromPairs`, which
    // lets them through here again.
    if (pair.m_algorithm) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's default pools hold 4096 contact manifolds and collision algorithms, 4 MB written
// through at start-up. A level overlaps about a hundred pairs; past a pool Bullet takes the heap.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    // `a` is the collider with the lower id, matching the high half of the pair's key;
    // `OverlapsOf` relies on this.
    struct Pair {
        Ref<Collider> a, b;
    };
    // One call still to be made: the listeners beside `self` are told about `other`.
    struct Pending {
        Ref<Collider> self, other;
        bool enter;
    };

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        dispatcher.setNearCallback(NearCallback);
        std::fill(std::begin(layerMasks), std::end(layerMasks), kAllLayers);
    }

    // Each Bullet object is built from those above it and destroyed before them, so the order of
    // these members matters.
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld collisionWorld{&dispatcher, &broadphase, &config};
    PairFilter filter;
    MeshShapeCache cache;
    // After the collision world: bodies leave it before it goes.
    std::vector<std::unique_ptr<Body>> bodies;
    uint32_t nextId = 1;
    // Bit b of entry a says whether layers a and b overlap. `SetLayerCollision` writes both
    // directions, which keeps the table symmetric.
    uint32_t layerMasks[32];
    std::map<uint64_t, Pair> pairs;  // overlapping as of the last step, by body ids
    std::deque<Pending> events;
    bool dispatching = false;

    // Bullet works out the object's bounds and copies its group and mask here. Shape, pose and
    // layer must be set before, and a later change of mask needs the object put in again.
    void AddToWorld(Body& b) {
        collisionWorld.addCollisionObject(&b.object, static_cast<int>(1u << b.layer),
                                          static_cast<int>(layerMasks[b.layer]));
        b.inWorld = true;
    }
    // Does nothing for a body that is outside, so callers need not check. Bullet drops the
    // object's pairs and contacts with it.
    void RemoveFromWorld(Body& b) {
        if (!b.inWorld) return;
        collisionWorld.removeCollisionObject(&b.object);
        b.inWorld = false;
    }

    // The body must be out of the collision world. The old parts are released from the user down:
    // the object's pointer, the shape, then the mesh data the shape may read. Letting go of
    // `meshShapes` before asking the cache also matters: if this was its last holder, the cache
    // can refit the old tree instead of building a new one.
    void BuildShape(Body& b, const ColliderShape& desc) {
        b.object.setCollisionShape(nullptr);
        b.shape.reset();
        b.meshShapes.reset();
        b.scaling = btVector3(1, 1, 1);
        switch (desc.kind) {
            case ColliderShapeKind::Box: {
                // Bullet takes half extents: a size of (2, 4, 6) becomes (1, 2, 3). A negative
                // size counts as positive.
                auto box = std::make_unique<btBoxShape>(ToBt(glm::abs(desc.size) * 0.5f));
                box->setMargin(0.0f);
                b.shape = std::move(box);
                break;
            }
            case ColliderShapeKind::ConvexMesh: {
                b.meshShapes = cache.Get(b.collider->ShapeMesh());
                // `Hull()` also fills `hullPoints`, which the loop below reads.
                if (!b.meshShapes || b.meshShapes->Hull().empty()) break;
                auto hull = std::make_unique<btConvexHullShape>();
                for (const btVector3& p : b.meshShapes->hullPoints)
                    hull->addPoint(p, false);
                // Adding with `false` puts off the bounds, so they are computed once here and not
                // for each point.
                hull->recalcLocalAabb();
                // Bullet would otherwise collide with the hull grown outward by its default
                // margin.
                hull->setMargin(0.0f);
                b.shape = std::move(hull);
                break;
            }
            case ColliderShapeKind::TriangleMesh: {
                b.meshShapes = cache.Get(b.collider->ShapeMesh());
                btBvhTriangleMeshShape* tree = b.meshShapes ? b.meshShapes->Triangles() : nullptr;
                if (!tree) break;
                // A thin wrapper, so bodies with different scales share one tree. It starts at
                // scale 1 and `Pose` sets the real one.
                b.shape = std::make_unique<btScaledBvhTriangleMeshShape>(tree, btVector3(1, 1, 1));
                break;
            }
            case ColliderShapeKind::None:
                break;
        }
        if (b.shape) b.object.setCollisionShape(b.shape.get());
    }

    // The collider's world pose onto the collision object; false when it leaves no shape.
    bool Pose(Body& b) {
        const Transform& t = b.collider->transform();
        glm::vec3 origin = t.position();
        glm::vec3 scale = t.lossyScale();
        const glm::quat rotation = t.rotation();
        // A box may be flat: it fails only if its largest scaled side is below the limit, so (2,
        // 0, 2) passes. A mesh fails as soon as one axis is below it. A negative scale is made
        // positive for a box and kept for a mesh, which it mirrors.
        if (b.desc.kind == ColliderShapeKind::Box) {
            origin = t.TransformPoint(b.desc.center);
            scale = glm::abs(scale);
            glm::vec3 extent = glm::abs(b.desc.size) * scale;
            if (std::max({extent.x, extent.y, extent.z}) < kMinScale) return false;
        } else if (std::min({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}) <
                   kMinScale) {
            return false;
        }
        // NaN compares false against the limits above, so it has to be caught here. One non-finite
        // part is enough to make the rotation's sum non-finite.
        if (!Finite(origin) || !Finite(scale) ||
            !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) {
            return false;
        }
        btVector3 s = ToBt(scale);
        if (b.shape && s != b.scaling) {
            b.shape->setLocalScaling(s);
            b.scaling = s;
        }
        b.object.setWorldTransform(btTransform(ToBt(rotation), ToBt(origin)));
        return true;
    }

    // Brings one body up to date with the least work: a changed description rebuilds the shape, a
    // changed layer or trigger flag puts the object in again, and a changed matrix moves it. An
    // unchanged body returns early.
    void Sync(Body& b) {
        Collider& c = *b.collider;
        const ColliderShape desc = c.Shape();
        const int layer = c.gameObject().layer();
        const bool trigger = c.isTrigger;
        const glm::mat4& matrix = c.transform().localToWorldMatrix();
        const bool rebuild = !b.built || desc != b.desc;
        const bool refilter = layer != b.layer || trigger != b.trigger;
        bool moved = !b.posed || matrix != b.matrix;
        if (!rebuild && !refilter && !moved) return;

        // Done while the old state still stands: `BuildShape` needs the object outside, and pairs
        // made under the old layer or trigger flag have to go.
        if (rebuild || refilter) RemoveFromWorld(b);
        if (rebuild) {
            b.desc = desc;
            b.built = true;
            BuildShape(b, desc);
            // The new shape has scale 1 until `Pose` runs, even if the matrix is the same.
            moved = true;
        }
        b.layer = layer;
        b.trigger = trigger;
        if (moved) {
            b.matrix = matrix;
            b.posed = true;
            b.poseValid = b.shape && Pose(b);
        }
        const bool wanted = b.shape && b.poseValid;
        if (wanted && !b.inWorld) {
            AddToWorld(b);
        } else if (!wanted) {
            RemoveFromWorld(b);
        } else if (moved) {
            // Reached only by a body that stayed in the world; one just added had its bounds
            // computed on the way in.
            collisionWorld.updateSingleAabb(&b.object);
            // Contacts kept from the old pose would be re-measured, not found again: start over.
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                b.object.getBroadphaseHandle(), &dispatcher);
        }
    }

    // A pair gives two events, one for each side, with the lower id told first.
    void Queue(const Pair& p, bool enter) {
        events.push_back({p.a, p.b, enter});
        events.push_back({p.b, p.a, enter});
    }

    // Listeners are collected before the first call, because a callback may add or destroy
    // components. Each is checked again just before its turn, and the rest are skipped once
    // `other` is gone.
    void Deliver(Collider& self, Collider& other, bool enter) {
        std::vector<Ref<Component>> listeners;
        for (Component* c : self.gameObject().GetComponents<Component>()) {
            // A component need not be a listener, so the interface is looked for at run time.
            if (dynamic_cast<TriggerListener*>(c)) listeners.emplace_back(c);
        }
        Ref<Collider> otherRef(&other);
        for (auto& ref : listeners) {
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled() || !otherRef) continue;
            auto* l = dynamic_cast<TriggerListener*>(c);
            if (enter) {
                l->OnTriggerEnter(other);
            } else {
                l->OnTriggerExit(other);
            }
        }
    }

    void Dispatch() {
        // Listeners may disable colliders or step again; their events join this queue.
        if (dispatching) return;
        dispatching = true;
        // Clears the flag when an exception leaves a listener too; otherwise no later event would
        // be delivered.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{dispatching};
        while (!events.empty()) {
            // Taken off the queue before delivery, since a listener may add events to it. Those
            // run in this same loop, after the ones already waiting.
            Pending e = std::move(events.front());
            events.pop_front();
            Collider* self = e.self.Get();
            Collider* other = e.other.Get();
            // An event is dropped if either collider has been destroyed since it was queued.
            if (self && other) Deliver(*self, *other, e.enter);
        }
    }

    std::optional<RaycastHit> Cast(const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance, uint32_t layerMask,
                                   std::vector<RaycastHit>* all);
    glm::vec3 FixNormal(const Body& b, const btVector3& n) const;
};

// Brings a normal into the body's own axes, divides by the scale and turns it back. With scale (2,
// 1, 1) and no rotation, (0.707, 0.707, 0) becomes (0.354, 0.707, 0), and (0.447, 0.894, 0) at
// unit length. The transpose serves as inverse because the basis is a pure rotation.
glm::vec3 PhysicsWorld::Impl::FixNormal(const Body& b, const btVector3& n) const {
    btVector3 out = n;
    // The scaled triangle tree reports normals of the unscaled triangles.
    if (b.desc.kind == ColliderShapeKind::TriangleMesh && b.scaling != btVector3(1, 1, 1)) {
        const btMatrix3x3& basis = b.object.getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * n;
        local = local / b.scaling;
        out = basis * local;
    }
    btScalar len = out.length();
    // A normal without length is reported as straight up.
    return len > 0 ? ToGlm(out / len) : glm::vec3(0, 1, 0);
}

// Works in two ways: with `all` null it returns the nearest hit; otherwise it appends one hit per
// collider, nearest first, and returns nothing. Callers sync the bodies beforehand.
std::optional<RaycastHit> PhysicsWorld::Impl::Cast(const glm::vec3& origin,
                                                   const glm::vec3& direction, float maxDistance,
                                                   uint32_t layerMask,
                                                   std::vector<RaycastHit>* all) {
    // Written as a negated comparison so that a NaN distance is refused too; an infinite one is
    // allowed.
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0.0f) || layerMask == 0) {
        return std::nullopt;
    }
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length)) return std::nullopt;
    const glm::vec3 dir = direction / length;
    if (collisionWorld.getNumCollisionObjects() == 0) return std::nullopt;

    // An unlimited ray ends just past everything there is, which keeps the fractions precise.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // The distance to the farther side of the world's bounds on each axis. With bounds of -10 to
    // 10 and an origin of (0, 5, 0) this is (10, 15, 10), about 20.6 long, so the ray is cut at
    // 21.6.
    glm::vec3 far = glm::max(glm::abs(origin - ToGlm(lo)), glm::abs(origin - ToGlm(hi)));
    const float reach = glm::length(far) + 1.0f;
    float span = std::min(maxDistance, reach);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * span);

    // Reads `span` by reference when called: it must be the length of the ray that gave
    // `fraction`, or the distance comes out wrong.
    auto makeHit = [&](const btCollisionObject* o, btScalar fraction, const btVector3& n) {
        const Body* b = BodyOf(o);
        RaycastHit hit;
        hit.distance = fraction * span;
        hit.point = origin + dir * hit.distance;
        hit.normal = FixNormal(*b, n);
        hit.collider = b->collider;
        return hit;
    };

    if (all) {
        AllRay ray(layerMask);
        collisionWorld.rayTest(from, to, ray);
        // Ties go to the older collider, so the order never depends on addresses.
        std::vector<std::pair<RaycastHit, uint32_t>> found;
        for (auto& [o, h] : ray.hits)
            found.emplace_back(makeHit(o, h.fraction, h.normal), BodyOf(o)->id);
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.first.distance != b.first.distance ? a.first.distance < b.first.distance
                                                        : a.second < b.second;
        });
        for (auto& f : found)
            all->push_back(std::move(f.first));
        return std::nullopt;
    }
    ClosestRay ray(layerMask);
    collisionWorld.rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    if (span < maxDistance) {
        // The reach follows everything in the world and the broadphase's loose boxes, and the
        // hit rounds differently with every length: cast again with a length that depends on
        // the hit alone, so the same ground gives the same point whatever else is there (the
        // settling of an island would otherwise depend on the frame rate).
        const float again = std::exp2(std::ceil(std::log2(ray.m_closestHitFraction * span + 1.0f)));
        // A hit at 5.3 gives 6.3, and the next power of two is 8. The added 1 puts the end well
        // past the hit, and hits anywhere above 3 and up to 7 share the length 8. If `maxDistance`
        // is no longer than that, the first hit stands.
        if (again < maxDistance) {
            ClosestRay exact(layerMask);
            collisionWorld.rayTest(from, ToBt(origin + dir * again), exact);
            if (exact.hasHit()) {
                // Has to change before `makeHit`, since the fraction now belongs to the second
                // ray.
                span = again;
                return makeHit(exact.m_collisionObject, exact.m_closestHitFraction, exact.normal);
            }
        }
    }
    // Also the way out when the second ray misses: the first hit still counts.
    return makeHit(ray.m_collisionObject, ray.m_closestHitFraction, ray.normal);
}

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {}

// Leaves the registry first, so `Of` no longer finds it. Links are cleared through the bodies' raw
// pointers, so registered colliders must still exist here. No exit events are sent.
PhysicsWorld::~PhysicsWorld() {
    auto& registry = Registry();
    std::erase_if(registry, [this](const auto& entry) { return entry.second == this; });
    for (auto& b : m_impl->bodies) {
        m_impl->RemoveFromWorld(*b);
        b->collider->m_link.world = nullptr;
        b->collider->m_link.body = nullptr;
    }
    m_impl->bodies.clear();
}

// A second call for the same world returns the first result. The stepper's lambda holds the owning
// pointer, so the returned reference lasts as long as the world keeps that stepper.
PhysicsWorld& PhysicsWorld::Install(World& world) {
    if (PhysicsWorld* existing = Of(world)) return *existing;
    std::shared_ptr<PhysicsWorld> physics(new PhysicsWorld());
    Registry().emplace_back(&world, physics.get());
    world.SetPhysicsStepper([physics](float step) {
        // Held for the call: a listener could replace the stepper while the step runs.
        std::shared_ptr<PhysicsWorld> keep = physics;
        keep->Step(step);
    });
    // Colliders enabled before the installation are taken in here.
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        if (c->IsActiveAndEnabled()) physics->Register(*c);
    }
    // Captures nothing and looks up the current world at each call, so it can outlive this one.
    Input::Current().SetWorldPicker([](glm::vec2 screenPoint) -> GameObject* {
        PhysicsWorld* current = PhysicsWorld::Current();
        return current ? current->PickObject(screenPoint) : nullptr;
    });
    return *physics;
}

PhysicsWorld* PhysicsWorld::Of(const World& world) {
    for (auto& [w, p] : Registry()) {
        if (w == &world) return p;
    }
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::Current();
    return w ? Of(*w) : nullptr;
}

// Ignored when the collider already belongs to a world. `Sync` runs at once, so a usable collider
// can be hit by rays before the next step.
void PhysicsWorld::Register(Collider& collider) {
    if (collider.m_link.world) return;
    auto body = std::make_unique<Body>();
    body->collider = &collider;
    body->owner = &collider.gameObject();
    body->id = m_impl->nextId++;
    // The place `push_back` will give it at the end; nothing may be added to `bodies` in between.
    body->index = m_impl->bodies.size();
    body->object.setUserPointer(body.get());
    collider.m_link.world = this;
    collider.m_link.body = body.get();
    m_impl->Sync(*body);
    m_impl->bodies.push_back(std::move(body));
}

// Ends the collider's overlaps and drops its body. The link is cleared first, so a second call,
// even from a listener, finds no body and returns.
void PhysicsWorld::Unregister(Collider& collider, bool deliverEvents) {
    Body* b = static_cast<Body*>(collider.m_link.body);
    collider.m_link.world = nullptr;
    collider.m_link.body = nullptr;
    if (!b) return;
    m_impl->RemoveFromWorld(*b);
    for (auto it = m_impl->pairs.begin(); it != m_impl->pairs.end();) {
        uint32_t lo = static_cast<uint32_t>(it->first >> 32), hi = static_cast<uint32_t>(it->first);
        if (lo == b->id || hi == b->id) {
            // Queued events hold their own references, so the pair can be erased right after.
            // Without `deliverEvents` the pairs vanish silently.
            if (deliverEvents) m_impl->Queue(it->second, false);
            it = m_impl->pairs.erase(it);
        } else {
            ++it;
        }
    }
    auto& bodies = m_impl->bodies;
    const size_t index = b->index;
    // Fills the gap with the last body instead of shifting the rest: removing index 1 of 5 moves
    // the body from 4 to 1 and corrects its `index`.
    if (index + 1 != bodies.size()) {
        std::swap(bodies[index], bodies.back());
        bodies[index]->index = index;
    }
    bodies.pop_back();
    // Comes last, when bodies and pairs agree again, because listeners may call back into this
    // world. Inside a running dispatch it returns at once and the outer loop delivers the events.
    if (deliverEvents) m_impl->Dispatch();
}

void PhysicsWorld::SyncTransforms() {
    for (auto& b : m_impl->bodies)
        m_impl->Sync(*b);
}

void PhysicsWorld::Step(float deltaTime) {
    SyncTransforms();
    m_impl->collisionWorld.performDiscreteCollisionDetection();

    // The plain pointers hold because no listener runs, and so no body can go, before `Dispatch`
    // at the end.
    struct Found {
        uint64_t key;
        Body* a;
        Body* b;
    };
    std::vector<Found> found;
    btDispatcher& dispatcher = m_impl->dispatcher;
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        bool overlapping = false;
        for (int j = 0; j < m->getNumContacts() && !overlapping; ++j) {
            // Bullet gives depth as a negative distance: -0.001 overlaps, -0.00005 does not. One
            // contact that deep is enough.
            overlapping = m->getContactPoint(j).getDistance() < kPenetration;
        }
        if (!overlapping) continue;
        Body* a = BodyOf(m->getBody0());
        Body* b = BodyOf(m->getBody1());
        // Puts the lower id first, as `Pair` and its key expect.
        if (a->id > b->id) std::swap(a, b);
        found.push_back({PairKey(a->id, b->id), a, b});
    }
    // Sorted like the map's keys, so the walk below can go through both lists once, side by side.
    std::sort(found.begin(), found.end(),
              [](const Found& x, const Found& y) { return x.key < y.key; });
    // Two bodies can share more than one manifold, but count as one pair.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Found& x, const Found& y) { return x.key == y.key; }),
                found.end());

    // Ends first, then begins, each in pair order, so runs repeat exactly.
    auto& pairs = m_impl->pairs;
    // If the last step had 1-2 and 1-3 and this one finds 1-3 and 2-4, then 1-2 is queued as an
    // exit, 1-3 stays without an event, and 2-4 enters in the loop after.
    size_t f = 0;
    for (auto it = pairs.begin(); it != pairs.end();) {
        while (f < found.size() && found[f].key < it->first)
            ++f;
        if (f < found.size() && found[f].key == it->first) {
            ++it;
        } else {
            m_impl->Queue(it->second, false);
            it = pairs.erase(it);
        }
    }
    for (const Found& x : found) {
        // Leaves a lasting pair untouched, so `fresh` marks exactly those that began in this step.
        auto [it, fresh] = pairs.try_emplace(x.key, Impl::Pair{x.a->collider, x.b->collider});
        if (fresh) m_impl->Queue(it->second, true);
    }
    m_impl->Dispatch();
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA, "layer") || !ValidLayer(layerB, "layer")) return;
    auto set = [&](int a, int b) {
        if (collide) {
            // For layers 3 and 5, the two calls change bit 5 of entry 3 and bit 3 of entry 5.
            m_impl->layerMasks[a] |= 1u << b;
        } else {
            m_impl->layerMasks[a] &= ~(1u << b);
        }
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Pairs are filtered when made: put every object back with its new mask.
    for (auto& b : m_impl->bodies) {
        // Recorded pairs are left alone: the next `Step` ends those that are no longer allowed,
        // while the rest are found again and cause no event.
        if (!b->inWorld) continue;
        m_impl->RemoveFromWorld(*b);
        m_impl->AddToWorld(*b);
    }
}

// Reading one direction is enough because the masks are symmetric. A layer out of range collides
// with nothing and is not logged.
bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (m_impl->layerMasks[layerA] >> layerB) & 1u;
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? m_impl->layerMasks[layer] : 0u;
}

// Synced first, so the ray meets colliders where they are now and not where the last step saw
// them.
std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, uint32_t layerMask) {
    SyncTransforms();
    return m_impl->Cast(origin, direction, maxDistance, layerMask, nullptr);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                uint32_t layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 uint32_t layerMask) {
    SyncTransforms();
    std::vector<RaycastHit> hits;
    m_impl->Cast(origin, direction, maxDistance, layerMask, &hits);
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::RaycastFromScreen(const Camera& camera,
                                                          const glm::vec2& screenPoint,
                                                          uint32_t layerMask, ScreenOrigin origin) {
    Ray ray = camera.ScreenPointToRay(screenPoint, origin);
    // The far clip plane's distance is used as the length along the ray.
    return Raycast(ray, camera.farClipPlane, layerMask);
}

// Asks the cameras from last to first; the first whose ray hits a collider decides. A camera that
// hits nothing passes the point on to the one before it.
GameObject* PhysicsWorld::PickObject(const glm::vec2& screenPoint) {
    std::vector<Camera*> cameras = Camera::allCameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const Camera& camera = **it;
        // Cameras drawing into textures show nothing a finger lands on.
        if (camera.targetTexture || !camera.ContainsScreenPoint(screenPoint)) continue;
        // The culling mask keeps the ray to layers this camera draws.
        if (auto hit = RaycastFromScreen(camera, screenPoint, camera.cullingMask)) {
            if (Collider* c = hit->collider.Get()) return &c->gameObject();
        }
    }
    return nullptr;
}

// Reports the pairs as of the last `Step`, less those ended by `Unregister`; movement since then
// does not show. A collider of another world gets an empty list.
std::vector<Collider*> PhysicsWorld::OverlapsOf(const Collider& collider) const {
    std::vector<Collider*> out;
    const Body* b = static_cast<const Body*>(collider.m_link.body);
    if (!b || collider.m_link.world != this) return out;
    for (auto& [key, pair] : m_impl->pairs) {
        uint32_t lo = static_cast<uint32_t>(key >> 32), hi = static_cast<uint32_t>(key);
        if (lo != b->id && hi != b->id) continue;
        // `a` has the lower id, so a match in the low half of the key means the other collider is
        // `a`.
        Collider* other = lo == b->id ? pair.b.Get() : pair.a.Get();
        if (other) out.push_back(other);
    }
    return out;
}

// Counts what is in the collision world, so registered colliders without a usable shape or pose
// are left out.
int PhysicsWorld::BodyCount() const {
    return m_impl->collisionWorld.getNumCollisionObjects();
}

}  // namespace engine
