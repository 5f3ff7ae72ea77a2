#include "game/generation/random_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/generation/subtractive_random.h"

namespace twin {
namespace {

// The current world's: a new world has drawn nothing and is not seeded.
struct RandomState {
    std::optional<SubtractiveRandom> random;
    long long draws = 0;
};

RandomState& State() {
    return engine::WorldState<RandomState>();
}

// Drawing before any level was set up is a caller's mistake; it gets seed 0, not a crash. Counts
// the draw it is asked for.
SubtractiveRandom& Draw() {
    RandomState& state = State();
    if (!state.random) {
        engine::Log::Error("RandomManager: drawn from before StartRandomSeeded; seeding with 0");
        state.random.emplace(0);
    }
    ++state.draws;
    return *state.random;
}

float Unit() {
    return static_cast<float>(Draw().Sample());
}

// Truncation toward zero that stays defined outside the int range.
int Truncate(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(v);
}

}  // namespace

void RandomManager::StartRandomSeeded(int seed) {
    RandomState& state = State();
    state.random.emplace(seed);
    state.draws = 0;
}

long long RandomManager::DrawCount() {
    return State().draws;
}

bool RandomManager::Seeded() {
    return State().random.has_value();
}

float RandomManager::value() {
    return Unit();
}

float RandomManager::Range(float min, float max) {
    float u = Unit();
    return (max - min) * u + min;
}

int RandomManager::Range(int min, int max) {
    float u = Unit();
    int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min));
    int result = Truncate(static_cast<float>(diff) * u + static_cast<float>(min));
    // A unit sample above 1 - 2^-25 becomes 1.0f in single precision, and then the sum lands on
    // max itself. Callers index lists with this, so that one sample gives the value next to max
    // on the side of min (one draw is still used, so later draws do not change). Every other
    // sample keeps the plain formula: with max below min, max is a result like any other.
    if (u == 1.0f && result == max) {
        if (max > min) result = max - 1;
        if (max < min) result = max + 1;
    }
    // Past 2^24 the float sum may round beyond either end.
    if (max > min) result = std::clamp(result, min, max - 1);
    if (max < min) result = std::clamp(result, max, min);
    return result;
}

glm::vec3 RandomManager::onUnitSphere() {
    float x = Unit();
    float y = Unit();
    float z = Unit();
    glm::vec3 v(x - 0.5f, y - 0.5f, z - 0.5f);
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 1e-5f) return glm::vec3(v.x / length, v.y / length, v.z / length);
    return glm::vec3(0.0f);
}

int RandomManager::Next() {
    return Draw().Next();
}

}  // namespace twin
