// The presentation random source (statistical bounds over many seeded draws) and the noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/noise.h"
#include "engine/core/random.h"

namespace engine {
namespace {

// Large enough that chance stays far inside the bounds. For a share of 0.25 the standard error is
// about 0.001, a tenth of the 0.01 tolerance.
constexpr int kDraws = 200000;

class RandomTest : public ::testing::Test {
protected:
    // A fixed seed before each test makes the statistical checks give the same result on every
    // run, whatever order the tests run in.
    void SetUp() override { Random::SeedForTests(20240611u); }
};

TEST_F(RandomTest, SeedingMakesDrawsReproducible) {
    // Mixes float, integer and vector draws, so all of them must take their randomness from the
    // seeded state. Integers below 1000000 convert to float exactly.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 16; ++i)
            out.push_back(Random::Value());
        out.push_back(static_cast<float>(Random::Range(0, 1000000)));
        out.push_back(Random::OnUnitSphere().x);
        return out;
    };
    Random::SeedForTests(7);
    std::vector<float> a = draw();
    Random::SeedForTests(7);
    EXPECT_EQ(draw(), a);
    Random::SeedForTests(8);
    EXPECT_NE(draw(), a);
}

TEST_F(RandomTest, ValueCoversTheClosedUnitInterval) {
    // The extremes start at the opposite ends, so the first draws replace them.
    float lo = 1, hi = 0;
    double sum = 0;
    int belowTenth = 0;
    for (int i = 0; i < kDraws; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
        if (v < 0.1f) ++belowTenth;
    }
    // About 20 of the 200000 draws should fall below 0.0001, so missing that zone entirely would
    // point to a gap at the end.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    // The mean alone could be right for a lopsided spread, so the share in the lowest tenth is
    // checked as well.
    EXPECT_NEAR(belowTenth / double(kDraws), 0.1, 0.01);
}

TEST_F(RandomTest, FloatRangeStaysWithinBothEnds) {
    struct Case {
        float a, b;
        bool wide;  // many floats between the ends, so both ends are approached
    };
    // The ends may come in either order. Near 1e6 floats are 0.0625 apart, so that range holds few
    // values and rounding could overshoot. For -FLT_MAX to FLT_MAX the width itself overflows to
    // infinity, so the draw cannot simply scale it.
    const Case cases[] = {
        {2, 5, true},
        {-3, -1, true},
        {5, 2, true},
        {0.1f, 0.3f, true},
        {-7, 7, true},
        {-1e-6f, 1e-6f, true},
        {1, 1, false},
        {1e6f, 1e6f + 1, false},
        {0.1f, std::nextafter(0.1f, 1.0f), false},
        {-FLT_MAX, FLT_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " .. " << c.b);
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Starts swapped, so that each value seen can only widen the observed range.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < kDraws / 4; ++i) {
            float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        if (c.wide) {
            // Both ends must be approached to within a thousandth of the width, which is 0.003 for
            // the range 2 to 5.
            const float span = hi - lo;
            EXPECT_LE(seenLo - lo, span * 1e-3f);
            EXPECT_LE(hi - seenHi, span * 1e-3f);
        }
    }
}

TEST_F(RandomTest, IntRangeExcludesTheTopAndCoversTheRest) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 10}, {-5, 5}, {-3, -1}, {3, 4}, {0, 2}, {100, 107}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << " .. " << c.max);
        const int n = c.max - c.min;
        // One counter per allowed value. For -3 to -1 there are two, and v - c.min maps -3 to
        // index 0 and -2 to index 1.
        std::vector<int> counts(n, 0);
        // Scaling by n gives every value the same expected count of 20000, so one tolerance fits
        // all rows. The standard deviation is at most about 141, far below 800.
        const int draws = 20000 * n;
        for (int i = 0; i < draws; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++counts[v - c.min];
        }
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(counts[k], 20000, 800) << c.min + k;
    }
}

TEST_F(RandomTest, IntRangeEdges) {
    for (int i = 0; i < 1000; ++i) {
        // An empty or reversed range has no value below its top, so the first argument is
        // returned.
        ASSERT_EQ(Random::Range(5, 5), 5);
        ASSERT_EQ(Random::Range(7, 3), 7);
        ASSERT_EQ(Random::Range(-2, -1), -2);
        // The width of this range is 2^32 - 1, which does not fit in an int, so it has to be
        // computed in a wider or unsigned type.
        ASSERT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
        ASSERT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
    // A width that overflowed could still give values inside the limits, so seeing both signs
    // shows that the two halves are reached.
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

// Uniform in area or volume: the share within half the radius is 1/4 (disc) or 1/8 (ball).
TEST_F(RandomTest, InsideShapesAreUniform) {
    int discInner = 0, ballInner = 0;
    glm::vec2 discSum(0);
    glm::vec3 ballSum(0);
    for (int i = 0; i < kDraws; ++i) {
        glm::vec2 p = Random::InsideUnitCircle();
        glm::vec3 q = Random::InsideUnitSphere();
        // The small slack allows for rounding when the length is computed.
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(q), 1.0f + 1e-6f);
        discInner += glm::length(p) < 0.5f;
        ballInner += glm::length(q) < 0.5f;
        discSum += p;
        ballSum += q;
    }
    EXPECT_NEAR(discInner / double(kDraws), 0.25, 0.01);
    EXPECT_NEAR(ballInner / double(kDraws), 0.125, 0.01);
    // Uniform points balance around the centre, so a longer average vector would mean that the
    // draws lean to one side.
    EXPECT_LT(glm::length(discSum / float(kDraws)), 0.01f);
    EXPECT_LT(glm::length(ballSum / float(kDraws)), 0.01f);
}

// On a uniform sphere the height is uniform in [-1, 1], so a quarter lies above 0.5.
TEST_F(RandomTest, OnUnitSphereAndRotationUniformCoverTheSphere) {
    int sphereHigh = 0, rotatedHigh = 0, rotatedRight = 0;
    glm::vec3 sum(0);
    for (int i = 0; i < kDraws; ++i) {
        glm::vec3 p = Random::OnUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-6f);
        sphereHigh += p.z > 0.5f;
        sum += p;
        glm::quat q = Random::RotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-6f);
        // Turning a fixed axis by each rotation gives points that must themselves be uniform on
        // the sphere. Two components are measured, because one alone could look right by chance.
        glm::vec3 f = q * glm::vec3(0, 0, 1);
        rotatedHigh += f.y > 0.5f;
        rotatedRight += f.x > 0.5f;
    }
    EXPECT_NEAR(sphereHigh / double(kDraws), 0.25, 0.01);
    EXPECT_NEAR(rotatedHigh / double(kDraws), 0.25, 0.01);
    EXPECT_NEAR(rotatedRight / double(kDraws), 0.25, 0.01);
    EXPECT_LT(glm::length(sum / float(kDraws)), 0.01f);
}

TEST_F(RandomTest, ColorHSVKeepsToItsRanges) {
    for (int i = 0; i < 1000; ++i) {
        Color c = Random::ColorHSV();
        ASSERT_EQ(c.a, 1.0f);
        for (float ch : {c.r, c.g, c.b}) {
            ASSERT_GE(ch, 0.0f);
            ASSERT_LE(ch, 1.0f);
        }
        // The arguments are min and max pairs for hue, saturation, value and alpha. A value of 0
        // gives black whatever the hue, while alpha keeps its own range.
        Color dark = Random::ColorHSV(0, 1, 0, 1, 0, 0, 0.2f, 0.4f);
        ASSERT_EQ(dark.r + dark.g + dark.b, 0.0f);
        ASSERT_GE(dark.a, 0.2f);
        ASSERT_LE(dark.a, 0.4f);
        // Hue 0 at full saturation is pure red, so green and blue must be exactly 0 and red equals
        // the drawn value, at least 0.5.
        Color reddish = Random::ColorHSV(0, 0, 1, 1, 0.5f, 1);
        ASSERT_EQ(reddish.g, 0.0f);
        ASSERT_EQ(reddish.b, 0.0f);
        ASSERT_GE(reddish.r, 0.5f);
    }
}

TEST(Noise, StaysInTheUnitIntervalAndVaries) {
    float lo = 1, hi = 0;
    double sum = 0, sumSq = 0;
    int n = 0;
    // The uneven steps keep most samples off whole coordinates, where the noise is fixed at one
    // half.
    for (float y = -50.0f; y < 50.0f; y += 0.37f) {
        for (float x = -50.0f; x < 50.0f; x += 0.41f) {
            float v = Noise::Perlin(x, y);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
            sumSq += double(v) * v;
            ++n;
        }
    }
    double mean = sum / n;
    EXPECT_NEAR(mean, 0.5, 0.02);
    // This is the standard deviation, from the mean of the squares minus the squared mean. A
    // constant 0.5 would pass the mean check and fail here.
    EXPECT_GT(std::sqrt(sumSq / n - mean * mean), 0.05);
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
}

// At a lattice point the offset to its own corner is zero and the other corners have no weight, so
// the raw noise is 0, which maps to 0.5.
TEST(Noise, LatticePointsAreOneHalf) {
    for (int y = -6; y <= 6; ++y) {
        for (int x = -6; x <= 6; ++x)
            EXPECT_NEAR(Noise::Perlin(x, y), 0.5f, 1e-6f) << x << " " << y;
    }
    EXPECT_NEAR(Noise::Perlin(365, 1000), 0.5f, 1e-6f);
    EXPECT_NEAR(Noise::Perlin(-250, 17), 0.5f, 1e-6f);
}

TEST(Noise, IsContinuousAndRepeatable) {
    const float step = 1e-3f;
    for (float y = -3.0f; y < 3.0f; y += 0.173f) {
        for (float x = -3.0f; x < 3.0f; x += 0.131f) {
            float v = Noise::Perlin(x, y);
            // A change below 0.01 over a step of 0.001 limits the slope to 10, so a jump between
            // cells would show up.
            ASSERT_LT(std::fabs(Noise::Perlin(x + step, y) - v), 0.01f) << x << " " << y;
            ASSERT_LT(std::fabs(Noise::Perlin(x, y + step) - v), 0.01f) << x << " " << y;
            // Exact equality, because the result may depend only on the coordinates and not on
            // earlier calls.
            ASSERT_EQ(Noise::Perlin(x, y), v);
        }
    }
    // Crossing a lattice line is as smooth as anywhere else.
    EXPECT_LT(std::fabs(Noise::Perlin(2.0f - step, 0.5f) - Noise::Perlin(2.0f + step, 0.5f)),
              0.02f);
}

}  // namespace
}  // namespace engine
