/*
 * Gives a rock a random resting place beside the island, tints its mesh, and then each frame lets
 * it lag behind the view's turn and the island's height. Init must run first, since it sets the
 * resting pose and the last seen yaw and height that LateUpdate compares against. Each frame adds
 * the change since the last one to currentRot and yOffset, and a damped spring draws them back to
 * rest.
 */
#include "game/generation/island_satellite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/mesh.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "game/generation/island_color_palette.h"

namespace twin {
namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Critically damped spring toward `target` (no speed limit); never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite for a smoothing time of zero or less.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x without an exponential. With smoothTime 0.5 and dt 0.25, x is 1 and decay
    // about 0.368; a value at rest 8 above its target then moves to about 5.9 above it.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side. Landing on it and dropping
    // the velocity prevents a swing back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// The same along the shorter way round; the result is not wrapped.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // From 350 toward 10 the spring aims at 370, not back through 340 degrees.
    return SmoothDamp(current, current + engine::DeltaAngle(current, target), velocity, smoothTime,
                      dt);
}

}  // namespace

float IslandSatellite::PivotYaw() const {
    const engine::GameObject* pivot = pivot_y.Get();
    return pivot ? pivot->transform().eulerAngles().y : 0.0f;
}

float IslandSatellite::BaseHeight() const {
    const engine::GameObject* base = island_base.Get();
    return base ? base->transform().position().y : 0.0f;
}

void IslandSatellite::Init(float rad, std::shared_ptr<IslandColorPalette> currentPalette,
                           engine::Ref<engine::GameObject> base,
                           engine::Ref<engine::GameObject> pivot) {
    island_base = std::move(base);
    pivot_y = std::move(pivot);
    radius = rad;
    currentRot = myRot = 360.0f * engine::Random::Value();
    // Gives each rock its own lag, 0.425 to 0.575 for the default 0.5. It scales the present
    // value, so a second Init on the same rock would scale it again.
    angleSmoothTime *= engine::Random::Range(1.0f - smoothVariation, 1.0f + smoothVariation);
    verticalSmoothTime *= engine::Random::Range(1.0f - smoothVariation, 1.0f + smoothVariation);
    // An island of radius 5 gets rocks 7 to 8 from its axis, up to 3 below the base height.
    relativePosition = glm::vec3(rad + 2.5f + engine::Random::Range(-0.5f, 0.5f), 0.0f, 0.0f);
    relativePosition.y = engine::Random::Range(-3.0f, 0.0f);
    // The stored offset already includes the resting angle and LateUpdate turns it by currentRot
    // again. With myRot 40 the rock therefore rests at 80 degrees, the same angle as its own
    // rotation there.
    relativePosition = engine::AngleAxis(currentRot, kUp) * relativePosition;
    // Starts far below and rises into place. The followers start from the present pose, so a
    // rock added to a turned or lowered island does not jump by that turn or height first.
    yOffset = -60.0f;
    lastPivotAngle = PivotYaw();
    lastPosY = BaseHeight();
    if (currentPalette) {
        Colorize(*currentPalette);
    } else {
        engine::Log::Warning("IslandSatellite: no palette for '" + gameObject().name() +
                             "'; it keeps its authored colours");
    }
}

engine::Color IslandSatellite::GetColor(const engine::Color& base_color,
                                        const IslandColorPalette& palette) {
    const float s = base_color.r + base_color.g + base_color.b;
    // Weights with no positive sum, NaN included, would make the shares below meaningless.
    if (!(s > 0.0f)) return palette.base_bottom;
    const engine::Color c1 =
        engine::Color::Lerp(palette.base_bottom, palette.base_middle, base_color.r / s);
    return engine::Color::Lerp(c1, palette.tapa_top, base_color.b / s);
}

void IslandSatellite::Colorize(const IslandColorPalette& palette) {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh) return;
    if (!m_ownsMesh) {
        // The template's mesh is shared by every copy: recolour a private one.
        filter->sharedMesh = std::make_shared<engine::Mesh>(*filter->sharedMesh);
        // The authored weights are kept apart because the mesh colours are overwritten below; a
        // later Colorize then starts from the weights and not from an earlier tint.
        m_weights = filter->sharedMesh->colors;
        m_ownsMesh = true;
    }
    engine::Mesh& mesh = *filter->sharedMesh;
    mesh.colors.resize(mesh.vertices.size(), engine::Color::kWhite);
    for (size_t i = 0; i < mesh.colors.size(); ++i) {
        const engine::Color weight = i < m_weights.size() ? m_weights[i] : engine::Color::kWhite;
        mesh.colors[i] = GetColor(weight, palette);
    }
    mesh.MarkChanged();
}

void IslandSatellite::LateUpdate() {
    const float dt = world().time().deltaTime;

    const float yaw = PivotYaw();
    // The signed shorter difference: a yaw going from 359 to 2 counts as 3 degrees, not -357.
    const float d = engine::DeltaAngle(lastPivotAngle, yaw);
    lastPivotAngle = yaw;
    currentRot += negativeRotation ? -d : d;
    // A rock dragged more than 180 degrees from rest goes on round to it instead of turning back.
    // It may settle a full turn away from myRot, which gives the same pose.
    currentRot = SmoothDampAngle(currentRot, myRot, currentAngleVelocity, angleSmoothTime, dt);

    transform().SetLocalPositionAndRotation(engine::AngleAxis(currentRot, kUp) * relativePosition,
                                            engine::AngleAxis(myRot + currentRot, kUp));

    // A base that rises by 1 lowers yOffset by 1, so the rock stays where it was before the spring
    // closes the gap. A fall of 3 from rest would give 3 and is held at 2.
    const float b = BaseHeight();
    // However fast the island falls, the rock never rises more than 2 above its place.
    yOffset = std::min(lastPosY - b + yOffset, 2.0f);
    lastPosY = b;
    yOffset = SmoothDamp(yOffset, 0.0f, currentVerticalVelocity, verticalSmoothTime, dt);

    // Must follow the local placement above, which also writes a height; only x and z are kept
    // from it.
    glm::vec3 p = transform().position();
    p.y = b + relativePosition.y + yOffset;
    transform().SetPosition(p);
}

}  // namespace twin
