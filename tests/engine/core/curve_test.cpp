// Animation curves and colour gradients, evaluated and read from data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/gradient.h"
#include "engine/core/log.h"
#include "tests/engine/core/color_near.h"
#include "tests/support/test_data.h"

namespace engine {
namespace {

using nlohmann::json;

// An infinite tangent marks a stepped segment. JSON has no number for it, so the data spells it as
// a string.
constexpr float kInf = std::numeric_limits<float>::infinity();

using twin_test::ColorNear;

// The case tables of this file.
const json& Cases(const char* table) {
    // Read once and kept for the whole run, so references to the tables stay valid. An unknown
    // table gives an empty array, which the tests reject before looping.
    static const json cases = twin_test::ReadCases(TWIN_TEST_DATA "/curve_cases.json");
    static const json none = json::array();
    return cases.is_object() && cases.contains(table) ? cases[table] : none;
}

// Fixture for tests that read curves and gradients from JSON, some of it bad on purpose. Console
// logging is off for the length of a test so the expected warnings don't clutter the output, and
// the capture lets the test inspect them. The destructor always turns the console back on,
// whatever its setting was before.
class AuthoredData : public ::testing::Test {
protected:
    AuthoredData() { Log::SetConsoleEnabled(false); }
    ~AuthoredData() override { Log::SetConsoleEnabled(true); }
    LogCapture log;
};

TEST(AnimationCurve, EmptyAndSingleKey) {
    AnimationCurve empty;
    for (float t : {-1.0f, 0.0f, 3.0f})
        EXPECT_EQ(empty.Evaluate(t), 0.0f);
    // The tangents of 5 would tilt the curve if a lone key were extrapolated; it must give its
    // value at any time.
    AnimationCurve one({{2.0f, 7.0f, 5.0f, 5.0f}});
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f})
        EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideTheKeys) {
    // Steep end tangents would extrapolate wildly if they were used outside the range.
    AnimationCurve c({{1.0f, 2.0f, 50.0f, 50.0f}, {3.0f, 8.0f, -50.0f, -50.0f}});
    EXPECT_EQ(c.Evaluate(-5.0f), 2.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 2.0f);
    EXPECT_EQ(c.Evaluate(3.0f), 8.0f);
    EXPECT_EQ(c.Evaluate(1e9f), 8.0f);
    // NaN compares false with everything, so a plain range check would let it through; the first
    // key's value is expected.
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
}

TEST(AnimationCurve, LinearIsExactlyLinearWhateverTheDuration) {
    struct Case {
        float t0, v0, t1, v1;
    };
    // Only the first case lasts one unit, so tangents that ignore the duration would bend the
    // others. In the second the slope is 2, and halfway, at t = 1, the value must be 2.
    const Case cases[] = {{0, 0, 1, 1}, {0, 0, 2, 4}, {-1, 5, 3, -3}, {10, 1, 10.5f, 2}};
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(c.t0, c.v0, c.t1, c.v1);
        for (int i = 0; i <= 8; ++i) {
            float u = i / 8.0f;
            float t = c.t0 + (c.t1 - c.t0) * u;
            EXPECT_NEAR(curve.Evaluate(t), c.v0 + (c.v1 - c.v0) * u, 1e-5f)
                << c.t0 << ".." << c.t1 << " at " << t;
        }
    }
}

// Flat tangents at both ends reduce the Hermite form to 3u^2 - 2u^3. At u = 0.2 that is 0.12 -
// 0.016 = 0.104, so the curve gives 1.04 at time 0.4.
TEST(AnimationCurve, EaseInOutIsSmoothStep) {
    AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 2, 10);
    for (int i = 0; i <= 10; ++i) {
        float u = i / 10.0f;
        EXPECT_NEAR(c.Evaluate(2 * u), 10 * (3 * u * u - 2 * u * u * u), 1e-5f) << u;
    }
    AnimationCurve flat = AnimationCurve::Constant(-1, 4, 3.5f);
    for (float t : {-2.0f, -1.0f, 0.3f, 4.0f})
        EXPECT_EQ(flat.Evaluate(t), 3.5f);
}

TEST(AnimationCurve, UsesOutTangentOfLeftAndInTangentOfRightScaledByDuration) {
    // With flat values, the midpoint of a Hermite segment is (m0 - m1) * dt / 8.
    struct Case {
        float dt, out0, in1, mid;
    };
    // The second case doubles the duration of the first and so doubles the midpoint: 4 * 2 / 8 =
    // 1. In the last, (8 + 8) * 0.5 / 8 is also 1.
    const Case cases[] = {{1, 4, 0, 0.5f}, {2, 4, 0, 1.0f}, {2, 0, 4, -1.0f}, {0.5f, 8, -8, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dt << " " << c.out0 << " " << c.in1);
        // The unused sides carry values that would show if they were read.
        AnimationCurve curve({{0, 0, 99, c.out0}, {c.dt, 0, c.in1, -99}});
        EXPECT_NEAR(curve.Evaluate(c.dt / 2), c.mid, 1e-5f);
    }
}

// One infinite tangent on either side of a segment, of either sign, is enough to make it a step.
// The left value holds right up to the next key, and the jump happens exactly at that key's time.
TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    for (bool onLeft : {true, false}) {
        SCOPED_TRACE(onLeft ? "left out" : "right in");
        AnimationCurve c(
            {{0, 1, 0, onLeft ? kInf : 0.0f}, {1, 5, onLeft ? 0.0f : -kInf, 0}, {2, 3, 0, 0}});
        EXPECT_EQ(c.Evaluate(0.0f), 1.0f);
        EXPECT_EQ(c.Evaluate(0.5f), 1.0f);
        EXPECT_EQ(c.Evaluate(0.999f), 1.0f);
        EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
        EXPECT_NEAR(c.Evaluate(1.5f), 4.0f, 1e-5f);  // the next segment is smooth again
    }
}

// With flat tangents the middle of a segment is the mean of its two keys. The last segment is two
// units long, so its middle is at t = 3 and gives (0 + 6) / 2 = 3. Times that fall on a key must
// return that key's value exactly.
TEST(AnimationCurve, PicksTheRightSegmentAmongMany) {
    AnimationCurve c({{0, 0, 0, 0}, {1, 10, 0, 0}, {2, 0, 0, 0}, {4, 6, 0, 0}});
    EXPECT_EQ(c.Evaluate(1.0f), 10.0f);
    EXPECT_EQ(c.Evaluate(2.0f), 0.0f);
    EXPECT_NEAR(c.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(3.0f), 3.0f, 1e-5f);
}

TEST(AnimationCurve, KeysStaySortedAndTimesUnique) {
    // Keys are given out of order and with time 1 twice, so the constructor has to sort them and
    // drop one.
    AnimationCurve c({{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}, {1, 99, 0, 0}});
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_EQ(c.Keys()[1].value, 10.0f);  // the first key at a time wins
    EXPECT_EQ(c.Keys()[2].time, 2.0f);

    // AddKey returns the index where the key landed, or -1 if it was refused. With keys at 0, 1
    // and 2, time 1.5 lands at index 2; then -1 goes to the front, and 9 follows five keys at
    // index 5. A time already taken or a NaN is refused and leaves the length unchanged.
    EXPECT_EQ(c.AddKey(1.5f, 15.0f), 2);
    EXPECT_EQ(c.AddKey(-1.0f, -10.0f), 0);
    EXPECT_EQ(c.AddKey(9.0f, 90.0f), 5);
    EXPECT_EQ(c.AddKey(1.0f, 0.0f), -1);
    EXPECT_EQ(c.AddKey(std::numeric_limits<float>::quiet_NaN(), 0.0f), -1);
    ASSERT_EQ(c.Length(), 6);
    // The strict comparison covers both rules at once: sorted order and no repeated time.
    for (int i = 1; i < c.Length(); ++i)
        EXPECT_LT(c.Keys()[i - 1].time, c.Keys()[i].time);
    EXPECT_EQ(c.Evaluate(1.5f), 15.0f);
    EXPECT_EQ(c.Evaluate(-5.0f), -10.0f);
}

TEST_F(AuthoredData, CurveReadsAuthoredJson) {
    // The keys are out of order, and some leave out tangents, which then read as 0.
    json j = json::parse(R"([
        {"time": 1, "value": 3},
        {"time": 0, "value": 1, "inTangent": 0.5, "outTangent": 2},
        {"time": 2, "value": 0, "inTangent": "-Infinity"}
    ])");
    AnimationCurve c = j.get<AnimationCurve>();
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Keys()[0], (Keyframe{0, 1, 0.5f, 2}));
    EXPECT_EQ(c.Keys()[1], (Keyframe{1, 3, 0, 0}));
    EXPECT_EQ(c.Keys()[2], (Keyframe{2, 0, -kInf, 0}));
    // Omitted tangents and the infinity string are valid input, so neither may cause a warning.
    EXPECT_TRUE(log.Records().empty());

    // Writing and reading again must give an equal curve, including the infinite tangent, which
    // goes out as a string.
    json back = c;
    EXPECT_EQ(back.get<AnimationCurve>(), c);
    EXPECT_EQ(back[2]["inTangent"], "-Infinity");
}

TEST_F(AuthoredData, CurveJsonFallsBackOnBadData) {
    // Each case: the input, the keys that survive and a fragment of the warning.
    const json& cases = Cases("curve_bad_data");
    ASSERT_FALSE(cases.empty());
    for (const json& c : cases) {
        SCOPED_TRACE(c["input"].dump());
        // Cleared for each case, so a warning left by an earlier one can't satisfy the checks
        // below.
        log.Clear();
        // The second argument names the source of the data, and the warning must repeat it so that
        // the faulty entry can be found.
        AnimationCurve curve = AnimationCurve::FromJson(c["input"], "fx.json: fade");
        EXPECT_EQ(curve.Length(), c["keys"].get<int>());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "fx.json: fade"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c["message"].get<std::string>()));
    }
    // A bad tangent reads as 0 but keeps its key.
    AnimationCurve c = AnimationCurve::FromJson(
        json::parse(R"([{"time": 0, "value": 1, "outTangent": "steep"}])"), "fx.json: fade");
    ASSERT_EQ(c.Length(), 1);
    EXPECT_EQ(c.Keys()[0].outTangent, 0.0f);
    // Reading through nlohmann's get never throws on a bad curve.
    EXPECT_NO_THROW(json(false).get<AnimationCurve>());
}

TEST(Gradient, NoKeysIsOpaqueWhite) {
    Gradient g;
    for (float t : {-1.0f, 0.0f, 0.5f, 2.0f})
        EXPECT_EQ(g.Evaluate(t), Color::kWhite);
}

// Colour and alpha each look up their own neighbouring keys. At t = 0.25 the colour is a quarter
// of the way to blue while alpha sits on its key of 0. At 0.5 alpha is halfway between the keys at
// 0.25 and 0.75, so it is 0.5, and at 0.875 it holds the last key's 1.
TEST(Gradient, BlendsColourAndAlphaKeysIndependently) {
    Gradient g({{Color::kRed, 0.0f}, {Color::kBlue, 1.0f}},
               {{1.0f, 0.0f}, {0.0f, 0.25f}, {1.0f, 0.75f}});
    EXPECT_TRUE(ColorNear(g.Evaluate(0.0f), Color(1, 0, 0, 1), 1e-6f));
    EXPECT_TRUE(ColorNear(g.Evaluate(0.25f), Color(0.75f, 0, 0.25f, 0), 1e-6f));
    EXPECT_TRUE(ColorNear(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f), 1e-6f));
    EXPECT_TRUE(ColorNear(g.Evaluate(0.875f), Color(0.125f, 0, 0.875f, 1), 1e-6f));
    EXPECT_TRUE(ColorNear(g.Evaluate(1.0f), Color(0, 0, 1, 1), 1e-6f));
}

TEST(Gradient, HoldsTheEndKeysAndClampsT) {
    // The only alpha key applies at all times. Between the colour keys, 0.375 is halfway from 0.25
    // to 0.5, which gives equal red and green.
    Gradient g({{Color::kGreen, 0.25f}, {Color::kRed, 0.5f}}, {{0.5f, 0.6f}});
    EXPECT_TRUE(ColorNear(g.Evaluate(-3.0f), Color(0, 1, 0, 0.5f), 1e-6f));
    EXPECT_TRUE(ColorNear(g.Evaluate(0.1f), Color(0, 1, 0, 0.5f), 1e-6f));
    EXPECT_TRUE(ColorNear(g.Evaluate(0.375f), Color(0.5f, 0.5f, 0, 0.5f), 1e-6f));
    EXPECT_TRUE(ColorNear(g.Evaluate(0.9f), Color(1, 0, 0, 0.5f), 1e-6f));
    EXPECT_TRUE(ColorNear(g.Evaluate(7.0f), Color(1, 0, 0, 0.5f), 1e-6f));
}

TEST(Gradient, SortsKeysClampsTimesAndIgnoresKeyAlpha) {
    // Times 3 and -1 clamp to 1 and 0, which puts red first. Both colours carry an alpha of 0, yet
    // the result is opaque, because alpha comes from the alpha keys alone and is 1 when there are
    // none.
    Gradient g({{Color(0, 0, 1, 0), 3.0f}, {Color(1, 0, 0, 0), -1.0f}}, {});
    ASSERT_EQ(g.ColorKeys().size(), 2u);
    EXPECT_EQ(g.ColorKeys()[0].time, 0.0f);
    EXPECT_EQ(g.ColorKeys()[1].time, 1.0f);
    EXPECT_TRUE(ColorNear(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 1), 1e-6f));
}

TEST(Gradient, FixedModeShowsBands) {
    Gradient g({{Color::kRed, 0.3f}, {Color::kGreen, 0.6f}, {Color::kBlue, 1.0f}},
               {{0.2f, 0.5f}, {0.8f, 1.0f}}, GradientMode::Fixed);
    const json& cases = Cases("gradient_fixed_bands");
    ASSERT_FALSE(cases.empty());
    for (const json& c : cases) {
        const float t = twin_test::Float(c["t"]);
        SCOPED_TRACE(t);
        const json& e = c["expected"];
        // Fixed mode returns key values without blending, so they can be compared exactly.
        EXPECT_EQ(g.Evaluate(t), Color(twin_test::Float(e[0]), twin_test::Float(e[1]),
                                       twin_test::Float(e[2]), twin_test::Float(e[3])));
    }
}

TEST_F(AuthoredData, GradientReadsAuthoredJsonAndWritesItBack) {
    json j = json::parse(R"({
        "mode": "Fixed",
        "colorKeys": [{"color": "#0000FF", "time": 1}, {"color": "#FF0000", "time": 0}],
        "alphaKeys": [{"alpha": 0.5, "time": 0.5}]
    })");
    Gradient g = j.get<Gradient>();
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(g.Mode(), GradientMode::Fixed);
    ASSERT_EQ(g.ColorKeys().size(), 2u);
    EXPECT_EQ(g.ColorKeys()[0].color, Color::kRed);
    EXPECT_EQ(g.ColorKeys()[1].color, Color::kBlue);
    ASSERT_EQ(g.AlphaKeys().size(), 1u);
    // In Fixed mode a time between two keys takes the later key's colour: 0.5 lies between red at
    // 0 and blue at 1, so it gives blue.
    EXPECT_EQ(g.Evaluate(0.5f), Color(0, 0, 1, 0.5f));

    json back = g;
    Gradient again = back.get<Gradient>();
    EXPECT_EQ(again.Mode(), g.Mode());
    // Compares by evaluating at the ends and in between, so the keys and the mode must both
    // survive the trip.
    for (float t : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f})
        EXPECT_EQ(again.Evaluate(t), g.Evaluate(t));
    // Keys are written in sorted order, so red comes first although it was authored second.
    EXPECT_EQ(back["colorKeys"][0]["color"], "#FF0000");
}

TEST_F(AuthoredData, GradientJsonFallsBackOnBadData) {
    // Each case: the input, the colour and alpha keys that survive and a fragment of the warning.
    const json& cases = Cases("gradient_bad_data");
    ASSERT_FALSE(cases.empty());
    for (const json& c : cases) {
        SCOPED_TRACE(c["input"].dump());
        log.Clear();
        Gradient g = Gradient::FromJson(c["input"], "sky.json: aurora");
        EXPECT_EQ(g.ColorKeys().size(), c["colorKeys"].get<size_t>());
        EXPECT_EQ(g.AlphaKeys().size(), c["alphaKeys"].get<size_t>());
        // Whatever is wrong with the input, the mode must end up as Blend.
        EXPECT_EQ(g.Mode(), GradientMode::Blend);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "sky.json: aurora"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c["message"].get<std::string>()));
    }
    // A string in place of an object must still produce a gradient rather than throw.
    EXPECT_NO_THROW(json("nope").get<Gradient>());
}

}  // namespace
}  // namespace engine
