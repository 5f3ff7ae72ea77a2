/*
 * Creates the rings in Start and steers them in Update from two pivots: the yaw change since the
 * last frame becomes a counter-turn and the pitch becomes a fade. Start reads the yaw once, so the
 * first Update measures from the real angle and not from zero.
 */
#include "game/atmosphere/cloud_manager.h"

#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/atmosphere/cloud_controller.h"

namespace twin {

namespace {

// Euler angles come in [0, 360); a camera looking slightly up reads as a small negative pitch.
float Signed(float degrees) {
    // 350 becomes -10, while 180 stays as it is.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

float CloudManager::CamFactor(float pitch) {
    // Not clamped: a pitch of -10 gives about 1.32, so looking up brightens the rims beyond their
    // set values.
    return ((pitch - 5.0f) / -35.0f + 1.0f) * 0.75f + 0.25f;
}

float CloudManager::RotSpeed(float deltaYaw) {
    // This also absorbs the wrap of the yaw: a turn from 359 to 1 reads as -358 and gives no turn
    // for that frame.
    return std::fabs(deltaYaw) > 10.0f ? 0.0f : -deltaYaw;
}

void CloudManager::Start() {
    for (int i = 0; i < cant; ++i) {
        engine::GameObject* ring =
            world().CreateGameObject("cloud" + std::to_string(i), &gameObject());
        ring->AddComponent<engine::MeshFilter>();
        ring->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
        auto* c = ring->AddComponent<CloudController>();
        const float f = static_cast<float>(i);
        c->sides = 4 * i + 10;
        // Divided by `cant`, so the outermost ring stays short of `maxRadius`: 6 rings from 30 to
        // 90 get 30, 40 and so on up to 80.
        c->radius = minRadius + (maxRadius - minRadius) * f / static_cast<float>(cant);
        c->speed = static_cast<float>(cant - i + 1);
        c->opacity1 = opacity1 - f / 30.0f;
        c->color1 = color1;
        c->color2 = color2;
        // Must follow the settings above, since the mesh is built from the sides and radius and
        // coloured at once.
        c->GenerateMesh();
        nubes.emplace_back(c);
    }
    transform().SetPosition({0.0f, -10.0f, 0.0f});
    if (pivot_y) last_ry = curr_ry = pivot_y->transform().eulerAngles().y;
}

void CloudManager::Update() {
    last_ry = curr_ry;
    if (pivot_y) curr_ry = pivot_y->transform().eulerAngles().y;
    const float p = pivot_x ? Signed(pivot_x->transform().eulerAngles().x) : 0.0f;
    const float camFactor = CamFactor(p);
    const float rotSpeed = RotSpeed(curr_ry - last_ry);
    for (const engine::Ref<CloudController>& ring : nubes) {
        if (!ring) continue;
        ring->camFactor = camFactor;
        ring->rotSpeed = rotSpeed;
        ring->MyUpdate();
    }
}

}  // namespace twin
