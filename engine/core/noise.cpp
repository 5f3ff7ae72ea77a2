/*
 * Maps glm's Perlin noise from about [-1, 1] to [0, 1], clamping overshoot.
 */
#include "engine/core/noise.h"

#include <algorithm>

#include <glm/gtc/noise.hpp>

namespace engine {

float Noise::Perlin(float x, float y) {
    float v = glm::perlin(glm::vec2(x, y));
    return std::clamp((v + 1.0f) * 0.5f, 0.0f, 1.0f);
}

}  // namespace engine
