#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "game/generation/random_manager.h"
#include "game/generation/subtractive_random.h"

using twin::RandomManager;
using twin::SubtractiveRandom;

namespace {

std::vector<int32_t> Draws(int32_t seed, int count) {
    SubtractiveRandom r(seed);
    std::vector<int32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(r.Next());
    return out;
}

TEST(SubtractiveRandom, KnownSequencesForSeedsZeroAndOne) {
    EXPECT_EQ(Draws(0, 3), (std::vector<int32_t>{1559595546, 1755192844, 1649316166}));
    EXPECT_EQ(Draws(1, 3), (std::vector<int32_t>{534011718, 237820880, 1002897798}));
}

TEST(SubtractiveRandom, SignOfTheSeedAndTheMostNegativeSeed) {
    // Long runs, so that both indices wrap around the table several times.
    EXPECT_EQ(Draws(-12345, 500), Draws(12345, 500));
    EXPECT_EQ(Draws(INT32_MIN, 500), Draws(INT32_MAX, 500));
    EXPECT_NE(Draws(2, 3), Draws(3, 3));
}

TEST(SubtractiveRandom, SamplesStayInRangeAndUnitSamplesScaleThem) {
    SubtractiveRandom ints(987654), units(987654);
    for (int i = 0; i < 20000; ++i) {
        int32_t n = ints.Next();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 2147483646);
        double u = units.Sample();
        ASSERT_EQ(u, n * (1.0 / 2147483647.0));
        ASSERT_LT(u, 1.0);
    }
}

TEST(RandomManager, RangesAreSinglePrecisionFormsOfTheUnitSample) {
    RandomManager::StartRandomSeeded(42);
    SubtractiveRandom replica(42);
    for (int i = 0; i < 200; ++i) {
        float u = static_cast<float>(replica.Sample());
        float lo = -3.5f, hi = 7.25f;
        ASSERT_EQ(RandomManager::Range(lo, hi), (hi - lo) * u + lo);
        float u2 = static_cast<float>(replica.Sample());
        ASSERT_EQ(RandomManager::Range(-4, 9), static_cast<int>(13.0f * u2 + -4.0f));
    }
}

TEST(RandomManager, ReseedingRestartsTheSequence) {
    RandomManager::StartRandomSeeded(7);
    float a = RandomManager::value();
    int b = RandomManager::Range(0, 100);
    RandomManager::StartRandomSeeded(7);
    EXPECT_EQ(RandomManager::value(), a);
    EXPECT_EQ(RandomManager::Range(0, 100), b);
}

// 24917099 was found by search: its first unit sample rounds to exactly 1.0f in single
// precision, the case where the integer form would otherwise return max itself.
constexpr int kSeedWhoseFirstSampleRoundsToOne = 24917099;

TEST(RandomManager, IntegerRangeNeverReturnsItsExcludedEnd) {
    ASSERT_EQ(static_cast<float>(SubtractiveRandom(kSeedWhoseFirstSampleRoundsToOne).Sample()),
              1.0f);

    struct Case {
        int min, max, expected;
    } cases[] = {
        {0, 3, 2},  // a list of three: the last index, never 3
        {0, 1, 0}, {10, 20, 19},
        {5, 2, 3},  // reversed bounds keep max excluded from the other side
        {0, 0, 0}, {-2147483647 - 1, 2147483647, -2147483647 - 1},  // the difference wraps to -1
    };
    for (const Case& c : cases) {
        RandomManager::StartRandomSeeded(kSeedWhoseFirstSampleRoundsToOne);
        EXPECT_EQ(RandomManager::Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
        // The clamped draw still used exactly one sample.
        SubtractiveRandom replica(kSeedWhoseFirstSampleRoundsToOne);
        replica.Next();
        EXPECT_EQ(RandomManager::Next(), replica.Next());
    }
    RandomManager::StartRandomSeeded(kSeedWhoseFirstSampleRoundsToOne);
    EXPECT_EQ(RandomManager::value(), 1.0f);  // the float forms may reach the top
}

TEST(RandomManager, ReversedBoundsFollowThePlainFormulaBelowTheTopSample) {
    // With max below min and max not negative, truncation gives max itself for the top part of
    // the samples: Range(5, 2) is 2 for every sample above 2/3. Seed 0 starts with 0.726.
    struct Case {
        int min, max;
    } cases[] = {{5, 2}, {1, 0}, {3, -3}, {-2, -5}, {9, 4}};
    for (const Case& c : cases) {
        RandomManager::StartRandomSeeded(0);
        SubtractiveRandom replica(0);
        bool sawMax = false;
        for (int i = 0; i < 300; ++i) {
            const float u = static_cast<float>(replica.Sample());
            ASSERT_LT(u, 1.0f);
            const int expected =
                static_cast<int>(static_cast<float>(c.max - c.min) * u + static_cast<float>(c.min));
            ASSERT_EQ(RandomManager::Range(c.min, c.max), expected)
                << c.min << ".." << c.max << ", sample " << i << " = " << u;
            sawMax = sawMax || expected == c.max;
        }
        EXPECT_EQ(sawMax, c.max >= 0) << c.min << ".." << c.max;
    }
    RandomManager::StartRandomSeeded(0);
    EXPECT_EQ(RandomManager::Range(5, 2), 2);
}

TEST(RandomManager, LargeBoundsStayInsideTheRangeDespiteFloatRounding) {
    RandomManager::StartRandomSeeded(99);
    for (int i = 0; i < 5000; ++i) {
        int v = RandomManager::Range(16777217, 16777220);  // not representable as floats
        ASSERT_GE(v, 16777217);
        ASSERT_LT(v, 16777220);
    }
}

TEST(RandomManager, OnUnitSphereDrawsThreeValuesInOrder) {
    RandomManager::StartRandomSeeded(5);
    SubtractiveRandom replica(5);
    for (int i = 0; i < 100; ++i) {
        float x = static_cast<float>(replica.Sample()) - 0.5f;
        float y = static_cast<float>(replica.Sample()) - 0.5f;
        float z = static_cast<float>(replica.Sample()) - 0.5f;
        float len = std::sqrt(x * x + y * y + z * z);
        glm::vec3 v = RandomManager::onUnitSphere();
        ASSERT_EQ(v, glm::vec3(x / len, y / len, z / len));
        ASSERT_NEAR(glm::length(v), 1.0f, 1e-6f);
    }
}

}  // namespace
