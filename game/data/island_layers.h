// `IslandLayers`: the fixed object layers of a generated island and the collision matrix the
// placement relies on. Plain constants; the physics world of the scene owns the matrix itself.
#pragma once

#include <cstdint>

namespace engine {
class PhysicsWorld;
}

namespace twin {

class IslandLayers {
public:
    IslandLayers() = delete;

    // The two view-exclusive layers of differences: each split view hides one of them.
    static constexpr int kDiffViewA = 9;
    static constexpr int kDiffViewB = 10;
    // The island base's ground: the only layer the settling ray hits.
    static constexpr int kGround = 11;
    // Every placed copy and its direct children.
    static constexpr int kObjects = 14;

    static constexpr uint32_t Mask(int layer) { return 1u << layer; }

    // The ground takes rays only and never pairs for overlaps: a ground overlapping every prop
    // would be measured again on each step of a moving island (about 18 times the cost), and
    // the placement must see copies overlap only each other. Props overlap props. Applied once;
    // later calls cost nothing.
    static void Configure(engine::PhysicsWorld& physics);
    static bool Configured(const engine::PhysicsWorld& physics);
};

}  // namespace twin
