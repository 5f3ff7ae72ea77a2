// The unseeded random source for presentation (effects, idle motion, sounds); never for
// anything that decides an island. One process-wide generator, seeded from the device on
// first use; main thread only.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/color.h"

namespace engine {

class Random {
public:
    Random() = delete;

    // Makes the following draws reproducible.
    static void SeedForTests(uint32_t seed);

    // In [0, 1], both ends included.
    static float Value();
    // In [min, max], both ends included; the bounds are swapped when min > max.
    static float Range(float min, float max);
    // In [min, max); min when max <= min.
    static int Range(int min, int max);

    // Uniform over the disc / ball of radius 1.
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 InsideUnitSphere();
    // Uniform over the sphere, length 1.
    static glm::vec3 OnUnitSphere();
    // Uniform over all orientations.
    static glm::quat RotationUniform();
    // Hue, saturation, value and alpha each drawn from its range (hue wraps at 1).
    static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                          float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                          float alphaMin = 1.0f, float alphaMax = 1.0f);
};

}  // namespace engine
