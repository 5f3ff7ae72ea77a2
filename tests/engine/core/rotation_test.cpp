// The helpers of math_util.h: scalar interpolation and rounding, then rotations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/math_util.h"
#include "tests/support/test_data.h"

namespace engine {
namespace {

// The case tables of this file.
const nlohmann::json& Cases(const char* table) {
    // Both objects are function statics: the file is read once, on the first call, and the
    // references handed out stay valid for every later test.
    static const nlohmann::json cases = twin_test::ReadCases(TWIN_TEST_DATA "/rotation_cases.json");
    static const nlohmann::json none = nlohmann::json::array();
    // A const json may not be indexed with a key it lacks, so the key is looked up first. A
    // missing file or table thus yields the empty array, and the callers assert that their table
    // is not empty, since a loop over no cases would pass without testing anything.
    return cases.is_object() && cases.contains(table) ? cases[table] : none;
}

// Unit axes that fix the conventions used below: x is right, y is up, z is forward, and right is
// the cross product of up and forward.
const glm::vec3 kRight(1, 0, 0), kUp(0, 1, 0), kForward(0, 0, 1);

::testing::AssertionResult VecNear(const glm::vec3& actual, const glm::vec3& expected, float tol) {
    // The tolerance bounds the length of the whole difference, not each component. A NaN in either
    // vector makes the comparison false, so it is reported as a failure.
    if (glm::length(actual - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs expected ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected,
                                        float tolDeg) {
    // The angle between two orientations ignores the sign of the quaternions, so q and -q pass as
    // the same rotation, which a comparison by component would reject.
    float angle = Angle(actual, expected);
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

TEST(MathScalar, LerpFamily) {
    struct Case {
        float a, b, t, lerp, unclamped;
    };
    // The two results differ only when t leaves 0 to 1: from 0 to 10 with t = 1.5, the clamped
    // form stops at 10 while the other runs on to 15.
    const Case cases[] = {
        {0, 10, 0.25f, 2.5f, 2.5f}, {0, 10, -0.5f, 0, -5}, {0, 10, 1.5f, 10, 15},
        {10, 0, 0.25f, 7.5f, 7.5f}, {-2, 2, 0.5f, 0, 0},   {3, 3, 0.7f, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.t);
        EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.lerp);
        EXPECT_FLOAT_EQ(LerpUnclamped(c.a, c.b, c.t), c.unclamped);
    }
    EXPECT_FLOAT_EQ(InverseLerp(0, 10, 2.5f), 0.25f);
    // With the ends reversed the fraction still counts from the first argument: (2.5 - 10) / (0 -
    // 10) = 0.75.
    EXPECT_FLOAT_EQ(InverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_EQ(InverseLerp(0, 10, -5), 0.0f);
    EXPECT_EQ(InverseLerp(0, 10, 50), 1.0f);
    // Equal ends leave a range of zero to divide by; the expected answer is 0 rather than NaN.
    EXPECT_EQ(InverseLerp(4, 4, 4), 0.0f);
    EXPECT_EQ(Clamp01(-0.1f), 0.0f);
    EXPECT_EQ(Clamp01(1.1f), 1.0f);
    EXPECT_EQ(Clamp01(0.3f), 0.3f);
}

TEST(MathScalar, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(MoveTowards(10, 0, 3), 7);
    // Only 1 is left and the step is 3, so the target itself comes back. The exact comparison
    // matters, because callers may test for arrival with ==.
    EXPECT_EQ(MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(MoveTowards(-9.5f, -10, 3), -10.0f);
    EXPECT_EQ(MoveTowards(5, 5, 1), 5.0f);
    // Three steps give about 0.9. The fourth has less than 0.3 to go and lands on exactly 1,
    // whatever rounding built up before, and the other six must stay there.
    float x = 0;
    for (int i = 0; i < 10; ++i)
        x = MoveTowards(x, 1, 0.3f);
    EXPECT_EQ(x, 1.0f);
}

TEST(MathScalar, SmoothStepEasesBetweenClampedEnds) {
    EXPECT_EQ(SmoothStep(2, 6, 0), 2.0f);
    EXPECT_EQ(SmoothStep(2, 6, 1), 6.0f);
    EXPECT_FLOAT_EQ(SmoothStep(2, 6, 0.5f), 4);
    // Values of t outside 0 to 1 are clamped first; the cubic itself would swing far past the
    // ends.
    EXPECT_EQ(SmoothStep(2, 6, -3), 2.0f);
    EXPECT_EQ(SmoothStep(2, 6, 3), 6.0f);
    // Flat at both ends: a tenth of the way in, far less than a tenth of the change.
    EXPECT_FLOAT_EQ(SmoothStep(0, 1, 0.1f), 0.028f);
    // The curve is 3t² - 2t³: at 0.1 that is 0.03 - 0.002 = 0.028, and at 0.9 it is 2.43 - 1.458 =
    // 0.972, the mirror image.
    EXPECT_FLOAT_EQ(SmoothStep(0, 1, 0.9f), 0.972f);
}

TEST(MathScalar, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat wraps into a range that includes 0 but not the length, while PingPong folds over
    // twice the length and does reach it. For t = 4 and length 3, Repeat gives 4 - 3 = 1 and
    // PingPong 6 - 4 = 2; for t = -1, Repeat gives 2, and PingPong wraps to 5 and folds back to 1.
    const Case cases[] = {
        {0, 3, 0, 0}, {1, 3, 1, 1},  {3, 3, 0, 3},  {4, 3, 1, 2},          {5, 3, 2, 1},
        {6, 3, 0, 0}, {-1, 3, 2, 1}, {-3, 3, 0, 3}, {7.5f, 3, 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.t << " " << c.length);
        EXPECT_FLOAT_EQ(Repeat(c.t, c.length), c.repeat);
        EXPECT_FLOAT_EQ(PingPong(c.t, c.length), c.pingPong);
    }
    // A tiny negative would round up to the length itself.
    EXPECT_EQ(Repeat(-1e-6f, 360), 0.0f);
    // Here 359.999 can be told from 360 in a float, so the wrapped value must stay strictly below
    // the length.
    EXPECT_LT(Repeat(-1e-3f, 360), 360.0f);
    // NaN, infinity and a zero length have no meaningful remainder; the contract is 0, so that no
    // NaN spreads into later arithmetic.
    EXPECT_EQ(Repeat(std::numeric_limits<float>::quiet_NaN(), 360), 0.0f);
    EXPECT_EQ(Repeat(std::numeric_limits<float>::infinity(), 360), 0.0f);
    EXPECT_EQ(Repeat(5, 0), 0.0f);
}

TEST(MathScalar, AnglesTakeTheShortWayRound) {
    struct Case {
        float current, target, delta;
    };
    // The result lies above -180 and up to 180 inclusive, so a half turn is reported as +180 from
    // either side: both 0 to 180 and 0 to -180 give 180, while 0 to 181 gives -179. Whole turns
    // drop out, as in -720 to 45, which leaves 45.
    const Case cases[] = {
        {10, 350, -20}, {350, 10, 20},  {0, 180, 180}, {0, -180, 180}, {0, 181, -179},
        {0, 540, 180},  {-720, 45, 45}, {90, 90, 0},   {0, -90, -90},  {1080, 1090, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
    // The blend adds a share of the short difference to the start and does not wrap the result:
    // 350 + 0.5 * 20 = 360, not 0.
    EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(LerpAngle(10, 350, 0.5f), 0, 1e-4f);
    // With t clamped to 1 the result is 10 - 20 = -10; an unclamped blend would reach -30.
    EXPECT_NEAR(LerpAngle(10, 350, 2.0f), -10, 1e-4f);
    EXPECT_NEAR(LerpAngle(0, 90, 0.5f), 45, 1e-4f);
}

TEST(MathScalar, RoundToEvenSendsHalvesToTheEvenNeighbour) {
    // [in, out]; out of the int range saturates.
    const nlohmann::json& cases = Cases("round_to_even");
    // Stops here if the table could not be read, as the loop would otherwise check nothing and
    // pass.
    ASSERT_FALSE(cases.empty());
    for (const nlohmann::json& c : cases) {
        const float in = twin_test::Float(c[0]);
        SCOPED_TRACE(in);
        EXPECT_EQ(RoundToEven(in), c[1].get<int>());
    }
}

TEST(MathScalar, RoundToEvenIgnoresTheFpuRoundingMode) {
    // The rounding mode is state of the whole thread, so it is saved here and put back after each
    // group of calls.
    const int saved = std::fegetround();
    // Volatile makes the compiler load these at run time. With plain constants it could work out
    // the results under the default mode, and the test would show nothing.
    volatile float half = 0.5f, oneAndHalf = 1.5f, minusHalf = -2.5f;
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        int a = RoundToEven(half), b = RoundToEven(oneAndHalf), c = RoundToEven(minusHalf);
        // Restored before the expectations, so that the test framework and a failing check run in
        // the ordinary mode.
        std::fesetround(saved);
        // A version that followed the current mode would give 1 here under FE_UPWARD, and 1
        // instead of 2 for 1.5 under FE_DOWNWARD.
        EXPECT_EQ(a, 0) << mode;
        EXPECT_EQ(b, 2) << mode;
        EXPECT_EQ(c, -2) << mode;
    }
}

TEST(MathScalar, Approximately) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Approximately(0.0f, 1e-7f));
    // The tolerance grows with the size of the values: at a million a difference of 0.5 is
    // accepted and 4 is not. Near zero a small absolute tolerance takes over, which accepts 1e-7
    // and rejects 1e-5.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Approximately(-3.0f, -3.0f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Approximately(0.0f, 1e-5f));
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 4.0f));
    EXPECT_FALSE(Approximately(1.0f, -1.0f));
}

TEST(Rotation, AxesFollowTheEngineConventions) {
    struct Case {
        const char* what;
        glm::vec3 euler, in, out;
    };
    // Each order case picks an input for which swapping the two turns changes the answer. With
    // pitch and yaw of 90, pitch first sends forward to down, and the yaw about the vertical
    // leaves it there; yaw first would send forward to the right, and the pitch about that same
    // axis would leave it there.
    const Case cases[] = {
        {"yaw 90 turns forward to the right", {0, 90, 0}, kForward, kRight},
        {"positive pitch looks down", {90, 0, 0}, kForward, -kUp},
        {"roll 90 lifts right to up", {0, 0, 90}, kRight, kUp},
        {"yaw -90 turns forward to the left", {0, -90, 0}, kForward, -kRight},
        // These three only hold for the order Z, then X, then Y.
        {"pitch before yaw", {90, 90, 0}, kForward, -kUp},
        {"roll before pitch", {90, 0, 90}, kRight, kForward},
        {"roll before yaw", {0, 90, 90}, kRight, kUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(VecNear(EulerToQuat(c.euler) * c.in, c.out, 1e-6f));
    }
    EXPECT_TRUE(VecNear(AngleAxis(90, kUp) * kForward, kRight, 1e-6f));
}

TEST(Rotation, EulerRoundTrips) {
    // "out": the canonical angles, where they are unique.
    const nlohmann::json& cases = Cases("euler_round_trips");
    ASSERT_FALSE(cases.empty());
    for (const nlohmann::json& c : cases) {
        const glm::vec3 in = twin_test::Vec3(c["in"]);
        SCOPED_TRACE(::testing::Message() << in.x << ", " << in.y << ", " << in.z);
        glm::quat q = EulerToQuat(in);
        glm::vec3 e = QuatToEuler(q);
        for (int i = 0; i < 3; ++i) {
            // Angles come back from 0 up to but not including 360, so a pitch of -30 is expected
            // as 330.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // Compares rotations and not angles, because different triples can describe the same
        // orientation.
        EXPECT_TRUE(SameRotation(EulerToQuat(e), q, 0.01f));
        // With pitch at 90 or -90, yaw and roll turn about the same line, so there is no single
        // right triple to compare with; a null entry leaves just the round trip to check.
        if (!c["out"].is_null()) {
            // Compared through DeltaAngle below, so that 359.999 and 0 count as close.
            const glm::vec3 out = twin_test::Vec3(c["out"]);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(DeltaAngle(e[i], out[i]), 0, 2e-3f) << i;
        }
    }
}

TEST(Rotation, EulerSweepReproducesEveryRotation) {
    // The 15 degree steps land exactly on pitches of -90 and 90, where splitting yaw from roll is
    // hardest. The ranges also go beyond a half turn, so the angles returned often differ from
    // those put in.
    for (int p = -180; p <= 180; p += 15) {
        for (int y = -180; y <= 360; y += 30) {
            for (int r = -180; r <= 180; r += 45) {
                glm::quat q = EulerToQuat(glm::vec3(p, y, r));
                glm::vec3 e = QuatToEuler(q);
                // ASSERT rather than EXPECT ends the sweep at the first bad triple instead of
                // printing thousands.
                ASSERT_TRUE(SameRotation(EulerToQuat(e), q, 0.01f)) << p << " " << y << " " << r;
                // The sign of a quaternion and its scale do not change the rotation.
                glm::vec3 negated = QuatToEuler(-q * 2.0f);
                ASSERT_TRUE(SameRotation(EulerToQuat(negated), q, 0.01f))
                    << p << " " << y << " " << r;
                for (int i = 0; i < 3; ++i) {
                    ASSERT_GE(e[i], 0.0f);
                    ASSERT_LT(e[i], 360.0f);
                }
            }
        }
    }
}

TEST(Rotation, LookRotationAimsForwardAndKeepsUpUp) {
    struct Case {
        glm::vec3 forward, up;
    };
    // The inputs need not be of unit length, nor the up perpendicular to the forward. In the pair
    // of forward and right, the requested up is the right axis, so the rotated right has to point
    // down.
    const Case cases[] = {
        {kForward, kUp},    {kRight, kUp},          {-kForward, kUp},
        {{1, 1, 0}, kUp},   {{0, -2, 3}, kUp},      {{-1, 0.5f, -4}, kUp},
        {kForward, kRight}, {{3, 0, 3}, {0, 2, 0}}, {kUp, kForward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
        glm::quat q = LookRotation(c.forward, c.up);
        glm::vec3 f = glm::normalize(c.forward);
        // Rebuilds the expected right axis independently of the function. It needs an up that is
        // not parallel to the forward, or the cross product would be zero; all the pairs above
        // meet that.
        glm::vec3 right = glm::normalize(glm::cross(c.up, f));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        EXPECT_TRUE(VecNear(q * kForward, f, 1e-5f));
        EXPECT_TRUE(VecNear(q * kRight, right, 1e-5f));
        // The rotated up leans toward the requested up.
        EXPECT_GT(glm::dot(q * kUp, glm::normalize(c.up)), 0.0f);
    }
    // With one argument the default up applies, and looking forward is then no rotation at all.
    // The quaternion constructor takes w first, so 1, 0, 0, 0 is the identity.
    EXPECT_TRUE(SameRotation(LookRotation(kForward), glm::quat(1, 0, 0, 0), 1e-4f));
    EXPECT_TRUE(SameRotation(LookRotation(kRight), EulerToQuat({0, 90, 0}), 1e-3f));
    EXPECT_TRUE(SameRotation(LookRotation(-kForward), EulerToQuat({0, 180, 0}), 1e-3f));
}

TEST(Rotation, LookRotationInvertsEulerAngles) {
    const glm::vec3 eulers[] = {{0, 0, 0}, {30, 45, 0}, {-60, 200, 10}, {80, 10, -170}, {5, 5, 5}};
    for (const glm::vec3& e : eulers) {
        glm::quat q = EulerToQuat(e);
        // Forward alone would leave the roll about it open. Passing the rotated up as well fixes
        // the whole orientation, which matters for the triples with a roll of 10 or -170.
        EXPECT_TRUE(SameRotation(LookRotation(q * kForward, q * kUp), q, 0.01f))
            << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Rotation, LookRotationDegenerateInputs) {
    // No direction to look in, or no up, gives exactly the identity instead of a quaternion full
    // of NaN from normalising zero.
    EXPECT_EQ(LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(LookRotation(kForward, glm::vec3(0)), glm::quat(1, 0, 0, 0));
    // Straight down or up: the same as pitching there from looking forward.
    EXPECT_TRUE(SameRotation(LookRotation(-kUp), EulerToQuat({90, 0, 0}), 1e-3f));
    EXPECT_TRUE(SameRotation(LookRotation(kUp * 5.0f), EulerToQuat({-90, 0, 0}), 1e-3f));
    // Up and forward lie on one line here, so the roll is arbitrary; only the direction aimed at
    // is checked.
    EXPECT_TRUE(VecNear(LookRotation(-kForward, kForward) * kForward, -kForward, 1e-5f));
}

TEST(Rotation, AngleAxisNormalisesTheAxis) {
    EXPECT_TRUE(SameRotation(AngleAxis(40, {0, 5, 0}), AngleAxis(40, kUp), 1e-4f));
    // A zero axis cannot be normalised, so the answer is the identity whatever the angle.
    EXPECT_EQ(AngleAxis(40, glm::vec3(0)), glm::quat(1, 0, 0, 0));
    // Agrees with the pitch convention: +90 about the right axis looks down, so -90 looks up.
    EXPECT_TRUE(VecNear(AngleAxis(-90, kRight) * kForward, kUp, 1e-6f));
}

TEST(Rotation, FromToRotationTakesTheShortestTurn) {
    struct Case {
        glm::vec3 from, to;
    };
    const Case cases[] = {
        {kForward, kRight},
        {kForward, {0, 0, 7}},
        {{2, 0, 0}, {0, 3, 0}},
        {kForward, {1, 0, 1}},
        {kForward, -kForward},
        {kRight, -kRight},
        {kUp, -kUp},
        {{1, 2, 3}, {-1, -2, -3}},
        {{1, 2, 3}, {3, -1, 0.5f}},
        // Nearly opposite, where the cross product is mostly rounding.
        {kForward, {1e-4f, 0, -1}},
        {{1, 2, 3}, {-1, -2, -3.001f}},
        {{1, 2, 3}, {-1, -2.0001f, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z
                                          << " -> " << c.to.x << "," << c.to.y << "," << c.to.z);
        // Exactly opposite directions have no unique axis, as any perpendicular one serves. The
        // checks therefore cover where the turned direction lands and how far it turned, not which
        // axis was used.
        glm::quat q = FromToRotation(c.from, c.to);
        glm::vec3 a = glm::normalize(c.from), b = glm::normalize(c.to);
        EXPECT_TRUE(VecNear(q * a, b, 1e-5f));
        // Shortest: the turn is exactly the angle between the directions.
        glm::dvec3 da = glm::normalize(glm::dvec3(c.from)), db = glm::normalize(glm::dvec3(c.to));
        // Worked out in double, since an acos near -1 or 1 magnifies rounding. The clamp keeps a
        // dot product such as 1.0000000000000002 from giving NaN.
        double expected = glm::degrees(std::acos(std::clamp(glm::dot(da, db), -1.0, 1.0)));
        EXPECT_NEAR(Angle(glm::quat(1, 0, 0, 0), q), expected, 0.01);
    }
    // A zero vector has no direction, so either end being zero means no turn.
    EXPECT_EQ(FromToRotation(glm::vec3(0), kUp), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(FromToRotation(kUp, glm::vec3(0)), glm::quat(1, 0, 0, 0));
}

TEST(Rotation, AngleBetweenOrientations) {
    const glm::quat id(1, 0, 0, 0);
    EXPECT_NEAR(Angle(id, AngleAxis(30, {1, 1, 0})), 30, 1e-3f);
    // A turn of 350 degrees is the same orientation as -10, and the angle is reported without sign
    // as the short way: 10.
    EXPECT_NEAR(Angle(id, AngleAxis(350, kUp)), 10, 1e-3f);
    EXPECT_NEAR(Angle(AngleAxis(20, kUp), AngleAxis(-20, kUp)), 40, 1e-3f);
    glm::quat q = EulerToQuat({12, 34, 56});
    EXPECT_NEAR(Angle(q, -q), 0, 1e-3f);
    EXPECT_NEAR(Angle(q, q), 0, 1e-3f);
    // Multiplying by a half turn on the right moves any orientation by exactly 180 degrees, the
    // largest angle there can be.
    EXPECT_NEAR(Angle(q, q * AngleAxis(180, kRight)), 180, 1e-3f);
    // Small angles stay precise (an acos of the dot product would read 0 here).
    EXPECT_NEAR(Angle(id, AngleAxis(0.01f, kUp)), 0.01f, 1e-4f);
}

TEST(Rotation, RotateTowardsStepsByAtMostTheLimit) {
    const glm::quat from = EulerToQuat({0, 10, 0});
    const glm::quat to = EulerToQuat({0, 100, 0});
    // From yaw 10 with a limit of 30 the step ends at yaw 40, leaving 60 of the 90 degrees.
    glm::quat step = RotateTowards(from, to, 30);
    EXPECT_NEAR(Angle(from, step), 30, 1e-3f);
    EXPECT_NEAR(Angle(step, to), 60, 1e-3f);
    EXPECT_TRUE(SameRotation(step, EulerToQuat({0, 40, 0}), 1e-3f));
    // Once the limit covers what is left, the target itself is returned, equal in every component;
    // the loop below relies on that to finish.
    EXPECT_EQ(RotateTowards(from, to, 90), to);
    EXPECT_EQ(RotateTowards(from, to, 500), to);
    EXPECT_EQ(RotateTowards(from, to, 0), from);
    // A negative limit is treated like zero: the rotation stays put and does not turn away from
    // the target.
    EXPECT_EQ(RotateTowards(from, to, -10), from);
    // The other sign of the target is the same orientation: still the short way.
    EXPECT_TRUE(SameRotation(RotateTowards(from, -to, 30), step, 1e-3f));

    glm::quat q = from;
    int steps = 0;
    // Exact comparison works because the last step returns the target unchanged. The bound of 100
    // makes a version that stops just short fail on the count instead of looping forever.
    while (!(q == to) && steps < 100) {
        q = RotateTowards(q, to, 7);
        ++steps;
    }
    EXPECT_EQ(steps, 13);  // 90 degrees in steps of 7: 12 full steps and a remainder
}

TEST(Rotation, SlerpQuaternionsClampsAndTakesTheShortWay) {
    const glm::quat a = AngleAxis(0, kUp), b = AngleAxis(90, kUp);
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), AngleAxis(45, kUp), 1e-3f));
    EXPECT_TRUE(SameRotation(Slerp(a, b, -1), a, 1e-3f));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 2), b, 1e-3f));
    // -b is the same orientation as b with the opposite sign. Blending toward it without flipping
    // the sign would go the long way and arrive at -135 degrees instead of 45.
    EXPECT_TRUE(SameRotation(Slerp(a, -b, 0.5f), AngleAxis(45, kUp), 1e-3f));
    EXPECT_NEAR(glm::length(Slerp(a, b, 0.3f)), 1.0f, 1e-6f);
}

TEST(Rotation, SlerpDirectionsTurnAndBlendLengths) {
    EXPECT_TRUE(VecNear(Slerp(kRight, kForward, 0.5f), glm::normalize(glm::vec3(1, 0, 1)), 1e-5f));
    // Direction and length are blended separately: a turn of 45 degrees and a length of (2 + 4) /
    // 2 = 3. A straight blend would give (1, 0, 2), which has the wrong direction and a length of
    // about 2.24.
    glm::vec3 mid = Slerp(glm::vec3(2, 0, 0), glm::vec3(0, 0, 4), 0.5f);
    EXPECT_NEAR(glm::length(mid), 3.0f, 1e-5f);
    EXPECT_TRUE(VecNear(glm::normalize(mid), glm::normalize(glm::vec3(1, 0, 1)), 1e-5f));
    EXPECT_TRUE(VecNear(Slerp(kRight, kForward, -1), kRight, 1e-6f));
    EXPECT_TRUE(VecNear(Slerp(kRight, kForward, 2), kForward, 1e-6f));
    // With equal directions there is nothing to turn, and just the length moves, from 1 to 3 by
    // way of 2.
    EXPECT_TRUE(VecNear(Slerp(kUp, kUp * 3.0f, 0.5f), kUp * 2.0f, 1e-5f));

    // Opposite directions: halfway is some perpendicular, of unit length.
    glm::vec3 half = Slerp(kForward, -kForward, 0.5f);
    // A straight blend of the two would be the zero vector here. Which perpendicular is chosen is
    // left open.
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(half, kForward), 0.0f, 1e-5f);
    // A zero end cannot be turned: plain linear blend.
    EXPECT_TRUE(VecNear(Slerp(glm::vec3(0), kUp * 2.0f, 0.25f), kUp * 0.5f, 1e-6f));
}

}  // namespace
}  // namespace engine
