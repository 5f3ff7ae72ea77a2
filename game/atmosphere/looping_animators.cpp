/*
 * Drives transforms from game time. The sine animators work out each pose afresh from a base value
 * and the clock, so no error builds up, while Rotate and Move add a step scaled by the frame's
 * length.
 */
#include "game/atmosphere/looping_animators.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/math_util.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace twin {

namespace {

float GameTime(const engine::Component& c) {
    return static_cast<float>(c.world().time().time);
}

}  // namespace

void SineBehaviour::Start() {
    offset = engine::Random::Value() * 2.0f * glm::pi<float>();
}

void SineBehaviour::Update() {
    // With amplitude 1 the y scale swings between 0 and 2; x and z are set back to 1 each frame.
    transform().SetLocalScale(
        {1.0f, std::sin(offset + GameTime(*this) * speed) * amplitude + 1.0f, 1.0f});
}

void SinePosition::Start() {
    initial_pos = transform().localPosition();
}

void SinePosition::Update() {
    transform().SetLocalPosition(initial_pos + offset * std::sin(GameTime(*this) * speed));
}

void SineRotation::Start() {
    initial_rot = transform().rotation();
}

void SineRotation::Update() {
    // A cycle_position of 0.25 gives a sine of 1 at time 0, so the swing begins at its full
    // offset.
    const float s = std::sin(cycle_position * 2.0f * glm::pi<float>() + GameTime(*this) * speed);
    transform().SetRotation(initial_rot * engine::EulerToQuat(offset * s));
}

void Rotate::Update() {
    transform().Rotate(rot * world().time().deltaTime);
}

void Move::Update() {
    transform().Translate(moveX * world().time().deltaTime);
}

}  // namespace twin
