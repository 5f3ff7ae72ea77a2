// Smooth two-dimensional gradient noise for relief, wobble and weather. Pure functions of the
// input: the same point gives the same value on every run and build.
#pragma once

namespace engine {

class Noise {
public:
    Noise() = delete;

    // Classic Perlin noise mapped to [0, 1]; 0.5 on every integer lattice point.
    static float Perlin(float x, float y);
};

}  // namespace engine
