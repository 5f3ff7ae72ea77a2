#include "engine/core/random.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <utility>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717959f;

std::mt19937& Generator() {
    static std::optional<std::mt19937> generator;
    if (!generator) {
        std::random_device device;
        generator.emplace(device());
    }
    return *generator;
}

}  // namespace

void Random::SeedForTests(uint32_t seed) {
    Generator().seed(seed);
}

float Random::Value() {
    // 24 bits are all a float in [0, 1] can hold evenly; dividing by 2^24 - 1 reaches 1.
    uint32_t bits = Generator()() >> 8;
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    float v = Value();
    // Blend form so that huge ranges cannot overflow; the clamp absorbs rounding at the ends.
    return std::clamp(min * (1.0f - v) + max * v, min, max);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(dist(Generator()));
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float length = glm::length(p);
        // Points near the centre would amplify rounding in their direction.
        if (length > 1e-3f) return p / length;
    }
}

glm::quat Random::RotationUniform() {
    // Shoemake's subgroup algorithm: uniform over the unit 3-sphere of quaternions.
    float u1 = Value(), u2 = Value() * kTwoPi, u3 = Value() * kTwoPi;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(
        glm::quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                       float valueMin, float valueMax, float alphaMin, float alphaMax) {
    float h = Range(hueMin, hueMax);
    float s = Range(saturationMin, saturationMax);
    float v = Range(valueMin, valueMax);
    Color c = Color::HSVToRGB(h, s, v);
    c.a = Range(alphaMin, alphaMax);
    return c;
}

}  // namespace engine
