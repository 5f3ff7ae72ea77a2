/*
 * Sets the child's whole local position each frame from its intensity and a sine bob with a random
 * phase.
 */
#include "game/atmosphere/shine_child.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace twin {

void ShineChild::Start() {
    t_offset = engine::Random::Range(0.0f, 100.0f);
}

void ShineChild::Update() {
    const float t = static_cast<float>(world().time().time);
    // An intensity of 0.5 with amp 1 keeps the height between 14 and 16.
    transform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f) *
                                 (intensity * 30.0f + std::sin(t * freq + t_offset) * amp));
}

}  // namespace twin
