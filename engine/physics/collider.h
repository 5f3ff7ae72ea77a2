// `Collider`: the base of the shapes that take part in overlaps and ray casts. The component
// holds only values (copyable for Instantiate); the physics world owns the collision object,
// made when the collider goes live in a scene and dropped when it is disabled or destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/mesh.h"

namespace engine {

class PhysicsWorld;

enum class ColliderShapeKind { None, Box, ConvexMesh, TriangleMesh };

// What a collider asks the physics world to build, in the collider's local space. Compared
// every step, so it holds the mesh by address and version, never by ownership.
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::None;
    glm::vec3 center{0.0f};  // box
    glm::vec3 size{0.0f};    // box
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;

    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    // Overlap events need at least one trigger in the pair; ray casts hit triggers too.
    bool isTrigger = false;

    // The shape's box in world space, from the current transform (also while disabled).
    virtual Bounds bounds() const = 0;
    virtual ColliderShape Shape() const = 0;
    // The mesh behind a mesh shape; null for other shapes.
    virtual std::shared_ptr<Mesh> ShapeMesh() const { return nullptr; }

    // The physics world holding this collider's collision object; null while not live.
    PhysicsWorld* attachedWorld() const { return m_link.world; }

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

private:
    friend class PhysicsWorld;

    // Runtime state: copies start detached.
    struct Link {
        PhysicsWorld* world = nullptr;
        void* body = nullptr;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };
    Link m_link;
};

// Box of the given local corners' images under the object's matrix; shared by the shapes.
Bounds WorldBoundsOfPoints(const glm::mat4& localToWorld, const glm::vec3* points, size_t count,
                           const glm::vec3& fallbackCenter);

}  // namespace engine
