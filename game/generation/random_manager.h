// `RandomManager`: the single seeded random source that decides a level's island. Reseeded
// for every level by `ProgressionManager`; presentation randomness never draws from it (it
// uses engine::Random). The current world owns the one `SubtractiveRandom` in use.
#pragma once

#include <glm/glm.hpp>

namespace twin {

class RandomManager {
public:
    RandomManager() = delete;

    // Replaces the generator with a new one seeded with `seed`.
    static void StartRandomSeeded(int seed = 0);

    // The next unit sample in single precision, [0, 1] (samples within 2^-25 of 1 round to 1).
    static float value();
    // (max - min) * u + min in single precision, u being value().
    static float Range(float min, float max);
    // min + (max - min) * u in single precision, truncated toward zero: in [min, max) for
    // max > min (a u of exactly 1 gives max - 1), min for max == min. With max below min the
    // plain formula holds (Range(5, 2) is 2 for every u above 2/3), except that a u of exactly
    // 1, which lands on max itself, gives max + 1.
    static int Range(int min, int max);
    // Three draws (x, y, z), each less 0.5, scaled to length 1; zero when too short to scale.
    static glm::vec3 onUnitSphere();

    // The next integer sample as it comes (0 to 2147483646), for reproducibility checks.
    static int Next();
    // False until the world's first StartRandomSeeded.
    static bool Seeded();
    // Integer samples taken since the last StartRandomSeeded (every form above takes one per
    // component), for the inspector and the draw-order tests.
    static long long DrawCount();
};

}  // namespace twin
