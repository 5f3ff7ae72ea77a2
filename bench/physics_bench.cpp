// Collision costs at island scale: one explicit step with ~40 convex-hull props standing on a
// triangle-mesh disc (nothing moved, one prop moved as a placement try does, all moved), and
// batches of 1,000 ray casts (settling rays at the ground, taps at the props).
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/trigger_listener.h"

namespace {

constexpr int kGroundLayer = 11;
constexpr int kPropLayer = 14;
constexpr float kRadius = 6.0f;

// Fixed-seed source so every run measures the same island.
struct Lcg {
    uint32_t s = 12345u;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

// A disc of rings and spokes with a gentle bump, like an island top.
std::shared_ptr<engine::Mesh> DiscMesh(int rings, int spokes) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "disc";
    m->vertices.push_back({0, 0.5f, 0});
    for (int r = 1; r <= rings; ++r) {
        float rad = kRadius * r / rings;
        for (int s = 0; s < spokes; ++s) {
            float a = 6.2831853f * s / spokes;
            float y = 0.5f * (1.0f - (rad / kRadius) * (rad / kRadius));
            m->vertices.push_back({rad * std::cos(a), y, rad * std::sin(a)});
        }
    }
    auto at = [spokes](int r, int s) {
        return r == 0 ? 0u : static_cast<uint32_t>(1 + (r - 1) * spokes + (s % spokes));
    };
    for (int s = 0; s < spokes; ++s)
        m->triangles.insert(m->triangles.end(), {0, at(1, s + 1), at(1, s)});
    for (int r = 1; r < rings; ++r) {
        for (int s = 0; s < spokes; ++s) {
            m->triangles.insert(m->triangles.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1),
                                                     at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        }
    }
    return m;
}

// A lumpy low-poly rock: a jittered sphere of 42 points.
std::shared_ptr<engine::Mesh> RockMesh(Lcg& rng) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "rock";
    for (int i = 0; i < 42; ++i) {
        float y = 1.0f - 2.0f * (i + 0.5f) / 42.0f;
        float r = std::sqrt(1.0f - y * y);
        float a = 2.39996f * i;
        float k = 0.35f + 0.1f * rng.Next();
        m->vertices.push_back({r * std::cos(a) * k, y * k + 0.35f, r * std::sin(a) * k});
    }
    return m;
}

class Counter : public engine::ComponentOf<Counter>, public engine::TriggerListener {
public:
    int events = 0;
    void OnTriggerEnter(engine::Collider&) override { ++events; }
    void OnTriggerExit(engine::Collider&) override { ++events; }
};

struct Island {
    engine::World world;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Install(world);
    std::vector<engine::GameObject*> props;
    Lcg rng;

    engine::GameObject* root = nullptr;

    // `groundOverlaps` false: the ground only takes rays (layers 11 and 14 do not meet).
    Island(int propCount, bool groundOverlaps) {
        world.SetAutoSimulation(false);
        if (!groundOverlaps) physics.SetLayerCollision(kGroundLayer, kPropLayer, false);
        root = world.CreateGameObject("island");
        engine::GameObject* ground = world.CreateGameObject("ground", root);
        ground->SetLayer(kGroundLayer);
        ground->AddComponent<engine::MeshCollider>()->sharedMesh = DiscMesh(12, 48);
        std::vector<std::shared_ptr<engine::Mesh>> meshes;
        for (int i = 0; i < 8; ++i)
            meshes.push_back(RockMesh(rng));
        for (int i = 0; i < propCount; ++i) {
            engine::GameObject* p = world.CreateGameObject("prop", root);
            p->SetLayer(kPropLayer);
            auto* c = p->AddComponent<engine::MeshCollider>();
            c->sharedMesh = meshes[i % meshes.size()];
            c->convex = true;
            c->isTrigger = true;
            p->AddComponent<Counter>();
            Place(*p);
            props.push_back(p);
        }
        world.Simulate(0.02f);
    }
    void Place(engine::GameObject& p) {
        float a = 6.2831853f * rng.Next(), d = (kRadius - 0.5f) * std::sqrt(rng.Next());
        p.transform().SetPosition({d * std::cos(a), 0.0f, d * std::sin(a)});
        p.transform().SetRotation(engine::AngleAxis(360.0f * rng.Next(), {0, 1, 0}));
        p.transform().SetLocalScale(glm::vec3(0.8f + 0.4f * rng.Next()));
    }
};

// Arguments: props, and whether props overlap the ground (1) or the ground only takes rays (0).
void BM_SimulateStill(benchmark::State& state) {
    Island island(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        island.world.Simulate(0.02f);
}
BENCHMARK(BM_SimulateStill)->Args({40, 1})->Unit(benchmark::kMicrosecond);

// One placement try: a prop jumps to a new random spot, then one step.
void BM_SimulateOneMoved(benchmark::State& state) {
    Island island(static_cast<int>(state.range(0)), state.range(1) != 0);
    size_t i = 0;
    for (auto _ : state) {
        island.Place(*island.props[i++ % island.props.size()]);
        island.world.Simulate(0.02f);
    }
}
BENCHMARK(BM_SimulateOneMoved)->Args({40, 1})->Args({40, 0})->Unit(benchmark::kMicrosecond);

// The island flying in: ground and props move together, every collider every step.
void BM_SimulateAllMoved(benchmark::State& state) {
    Island island(static_cast<int>(state.range(0)), state.range(1) != 0);
    float y = 0.0f;
    for (auto _ : state) {
        y += 0.01f;
        island.root->transform().SetPosition({0, y, 0});
        island.world.Simulate(0.02f);
    }
}
BENCHMARK(BM_SimulateAllMoved)->Args({40, 1})->Args({40, 0})->Unit(benchmark::kMicrosecond);

// 1,000 settling rays: straight down, unlimited, ground layer only.
void BM_Raycast1000Down(benchmark::State& state) {
    Island island(40, true);
    std::vector<glm::vec3> origins;
    for (int i = 0; i < 1000; ++i) {
        float a = 6.2831853f * island.rng.Next(), d = kRadius * std::sqrt(island.rng.Next());
        origins.push_back({d * std::cos(a), 60.0f, d * std::sin(a)});
    }
    int hits = 0;
    for (auto _ : state) {
        for (const glm::vec3& o : origins) {
            hits += island.physics
                        .Raycast(o, {0, -1, 0}, engine::PhysicsWorld::kInfinity, 1u << kGroundLayer)
                        .has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000Down)->Unit(benchmark::kMicrosecond);

// 1,000 tap rays from a camera position at the props, every layer.
void BM_Raycast1000Taps(benchmark::State& state) {
    Island island(40, true);
    std::vector<glm::vec3> dirs;
    const glm::vec3 eye{0, 12, -14};
    for (int i = 0; i < 1000; ++i) {
        glm::vec3 target{(island.rng.Next() - 0.5f) * 12, 0.3f, (island.rng.Next() - 0.5f) * 12};
        dirs.push_back(target - eye);
    }
    int hits = 0;
    for (auto _ : state) {
        for (const glm::vec3& d : dirs)
            hits += island.physics.Raycast(eye, d).has_value();
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000Taps)->Unit(benchmark::kMicrosecond);

}  // namespace
