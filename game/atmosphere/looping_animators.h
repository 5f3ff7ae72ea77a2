// The small looping animators of the scenes, each acting on its own object with game time:
// `SineBehaviour` (a vertical breathing scale), `SinePosition`, `SineRotation` (a swing about
// the rest pose), `Rotate` and `Move` (steady turns and drifts along the object's own axes).
// Their random phases come from the engine's unseeded source.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace twin {

class SineBehaviour : public engine::ComponentOf<SineBehaviour> {
public:
    float amplitude = 1;
    float speed = 1;
    float offset = 0;  // drawn before the first frame, 0..2 pi

    void Start() override;
    void Update() override;
};

class SinePosition : public engine::ComponentOf<SinePosition> {
public:
    glm::vec3 offset{0.0f};  // the swing's reach
    float speed = 0;
    glm::vec3 initial_pos{0.0f};  // the local position before the first frame

    void Start() override;
    void Update() override;
};

class SineRotation : public engine::ComponentOf<SineRotation> {
public:
    glm::vec3 offset{0.0f};  // degrees
    float speed = 0;
    float cycle_position = 0;                       // the phase, in turns
    glm::quat initial_rot{1.0f, 0.0f, 0.0f, 0.0f};  // the world rotation before the first frame

    void Start() override;
    void Update() override;
};

class Rotate : public engine::ComponentOf<Rotate> {
public:
    glm::vec3 rot{0.0f};  // degrees per second about its own axes

    void Update() override;
};

class Move : public engine::ComponentOf<Move> {
public:
    glm::vec3 moveX{0.0f};  // units per second along its own axes

    void Update() override;
};

}  // namespace twin
