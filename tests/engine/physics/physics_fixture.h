// Shared pieces of the physics tests: a world with physics installed, meshes built in code,
// and a listener that writes the overlap events it hears to a journal.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/trigger_listener.h"

namespace twin_test {

// An axis-aligned box mesh centred on the origin, flat-shaded like the baked props.
inline std::shared_ptr<engine::Mesh> BoxMesh(glm::vec3 size, std::string name = "box") {
    auto m = std::make_shared<engine::Mesh>();
    m->name = std::move(name);
    const glm::vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 (binary 101) gives (+x, -y, +z).
        // The face table below relies on this numbering.
        m->vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    }
    // Corners run counter-clockwise seen from outside, so the normals point outwards. The order is
    // -z, +z, -y, +y, -x, +x.
    const uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (auto& f : faces) {
        // Splits the quad along its first diagonal: {0, 2, 3, 1} becomes 0, 2, 3 and 0, 3, 1.
        m->triangles.insert(m->triangles.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    }
    m->RecalculateBounds();
    return m;
}

// A square grid in the XZ plane (y = height(x, z)), `cells` per side over [-half, half].
template <class F>
std::shared_ptr<engine::Mesh> GridMesh(float half, int cells, F height, std::string name = "grid") {
    auto m = std::make_shared<engine::Mesh>();
    m->name = std::move(name);
    // Inclusive bounds: n cells need n + 1 vertices per side.
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            // half is a float, so the division is not an integer one. cells must be at least 1, as
            // zero would divide by zero.
            float x = -half + 2 * half * i / cells, z = -half + 2 * half * j / cells;
            m->vertices.push_back({x, height(x, z), z});
        }
    }
    // Row by row along x: with 8 cells, at(1, 2) is 2 * 9 + 1 = 19.
    auto at = [cells](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // Wound so that a flat grid faces +y. Both triangles share the diagonal from (i, j) to
            // (i + 1, j + 1), so six triangles meet at an inner vertex.
            m->triangles.insert(m->triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1),
                                                     at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    }
    m->RecalculateBounds();
    return m;
}

inline std::shared_ptr<engine::Mesh> FlatGround(float half = 10.0f) {
    return GridMesh(
        half, 8, [](float, float) { return 0.0f; }, "ground");
}

// Compares axis by axis, so the tolerance bounds each component and not the distance; a failure
// names its axis and the test goes on.
inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected,
                       float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

struct EventLog {
    std::vector<std::string> lines;
    // Moves the lines out and leaves an empty vector, so a second take without new events returns
    // nothing.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Writes "<own name> enter <other name>" and "... exit ..." lines.
class TriggerLog : public engine::ComponentOf<TriggerLog>, public engine::TriggerListener {
public:
    // Not owned, and must outlive the listener. While null, events are heard but not written.
    EventLog* log = nullptr;
    void OnTriggerEnter(engine::Collider& other) override { Write("enter", other); }
    void OnTriggerExit(engine::Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, engine::Collider& other) {
        if (log) log->lines.push_back(name() + " " + what + " " + other.name());
    }
};

struct PhysicsTest : ::testing::Test {
    EventLog log;  // first: the world's teardown still reports ends to it
    engine::World world;
    // Declared after world because members are initialised in that order and Install needs a
    // constructed world.
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Install(world);

    // A trigger unless told otherwise, so two default boxes form a reporting pair; pass false for
    // a solid.
    engine::GameObject* Box(const std::string& name, glm::vec3 position,
                            glm::vec3 size = glm::vec3(1), bool trigger = true) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->transform().SetPosition(position);
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        o->AddComponent<TriggerLog>()->log = &log;
        return o;
    }
    engine::GameObject* Hull(const std::string& name, glm::vec3 position,
                             std::shared_ptr<engine::Mesh> mesh, bool trigger = true) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->transform().SetPosition(position);
        auto* c = o->AddComponent<engine::MeshCollider>();
        c->sharedMesh = std::move(mesh);
        // Set after the component is added, like the mesh and the trigger flag, so call this
        // before the step that should see the shape.
        c->convex = true;
        c->isTrigger = trigger;
        o->AddComponent<TriggerLog>()->log = &log;
        return o;
    }
    // Takes no position and leaves convex and isTrigger at their defaults. Callers place it
    // through its transform, and it still gets a journal listener.
    engine::GameObject* Ground(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                               int layer = 0) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->SetLayer(layer);
        auto* c = o->AddComponent<engine::MeshCollider>();
        c->sharedMesh = std::move(mesh);
        o->AddComponent<TriggerLog>()->log = &log;
        return o;
    }
    // One step of the world's own fixed length, without running a frame; its events are in the
    // journal on return.
    void Step() { world.Simulate(world.time().fixedDeltaTime); }
};

}  // namespace twin_test
