/*
 * Pins down the colour arithmetic, the hex and byte conversions and the HSV conversions of Color
 * and Color32. Results that are exact in binary are compared with EXPECT_EQ, while rounded ones go
 * through ColorNear with a tolerance. One table of RGB and HSV pairs drives both conversion
 * directions, so its rows have to hold either way. Float colours may leave the range 0 to 1;
 * clamping is expected at the conversion to bytes or hex.
 */
#include "engine/core/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace engine {
namespace {

::testing::AssertionResult ColorNear(const Color& actual, const Color& expected, float tol) {
    // A NaN channel makes its comparison false, so it is reported as a failure and never passes as
    // near.
    if (std::fabs(actual.r - expected.r) <= tol && std::fabs(actual.g - expected.g) <= tol &&
        std::fabs(actual.b - expected.b) <= tol && std::fabs(actual.a - expected.a) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
           << ") vs expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
           << expected.a << ")";
}

TEST(Color, DefaultIsOpaqueBlackAndAlphaDefaultsToOne) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_EQ(Color32(), Color32(0, 0, 0, 255));
}

// The operands are sums of powers of two, so exact comparison is fair. Results are not clamped
// (2.25 and -1.75 stay), and alpha is computed like the other channels.
TEST(Color, ArithmeticIsPerChannel) {
    Color x(0.5f, 0.25f, 1.0f, 0.5f);
    Color y(0.5f, 2.0f, 0.0f, 1.0f);
    EXPECT_EQ(x + y, Color(1.0f, 2.25f, 1.0f, 1.5f));
    EXPECT_EQ(x - y, Color(0.0f, -1.75f, 1.0f, -0.5f));
    EXPECT_EQ(x * y, Color(0.25f, 0.5f, 0.0f, 0.5f));
    EXPECT_EQ(x * 2.0f, Color(1.0f, 0.5f, 2.0f, 1.0f));
    EXPECT_EQ(2.0f * x, x * 2.0f);
    EXPECT_EQ(x / 2.0f, Color(0.25f, 0.125f, 0.5f, 0.25f));
    Color z = x;
    z *= y;
    EXPECT_EQ(z, x * y);
}

TEST(Color, LerpClampsTAndBlendsAllChannels) {
    Color a(0, 0, 0, 0), b(1, 0.5f, -1, 1);
    struct Case {
        float t;
        Color clamped;
        Color unclamped;
    };
    // As a is all zeros, the unclamped result is simply b times t: t = 2 gives (2, 1, -2, 2) and t
    // = -1 gives b negated. The clamped form stops at a and b.
    const Case cases[] = {
        {-1.0f, a, Color(-1, -0.5f, 1, -1)},
        {0.0f, a, a},
        {0.25f, Color(0.25f, 0.125f, -0.25f, 0.25f), Color(0.25f, 0.125f, -0.25f, 0.25f)},
        {1.0f, b, b},
        {2.0f, b, Color(2, 1, -2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_TRUE(ColorNear(Color::Lerp(a, b, c.t), c.clamped, 1e-6f));
        EXPECT_TRUE(ColorNear(Color::LerpUnclamped(a, b, c.t), c.unclamped, 1e-6f));
    }
}

TEST(Color, Vec4KeepsChannelOrder) {
    // Four different values, so any swapped pair of channels shows up.
    Color c(0.1f, 0.2f, 0.3f, 0.4f);
    glm::vec4 v = c.ToVec4();
    EXPECT_EQ(v, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Color::FromVec4(v), c);
}

TEST(Color, FromHexParsesBothLengthsAndEitherCase) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Six digits imply an alpha of 255; with eight digits the last pair is alpha, so #12345678 has
    // alpha 0x78.
    const Case cases[] = {
        {"#FF8000", {255, 128, 0, 255}},         {"#ff8000", {255, 128, 0, 255}},
        {"#0a0B0c", {10, 11, 12, 255}},          {"#00000000", {0, 0, 0, 0}},
        {"#12345678", {0x12, 0x34, 0x56, 0x78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Color> parsed = Color::FromHex(c.text);
        ASSERT_TRUE(parsed.has_value());
        // Compared as bytes, which keeps float rounding in the parsed colour out of the result.
        EXPECT_EQ(Color32::FromColor(*parsed), c.expected);
    }
}

TEST(Color, FromHexRejectsMalformedText) {
    // The whole text must be a '#' followed by exactly six or eight hex digits. The sign and blank
    // cases matter because number parsers such as strtol accept a leading '+' or space.
    for (const char* text :
         {"", "#", "FF8000", "FF800080", "#FF800", "#FF8000F", "#FF80000", "#GG0000", "#FF 000",
          " #FF8000", "#FF8000 ", "#+F8000", "#FF8000\n", "#FF80008000"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Color::FromHex(text).has_value());
    }
}

TEST(Color, ToHexRoundsAndClampsAndParsesBack) {
    // 0.5 * 255 is 127.5 and rounds up to 128, or 80 in hex. Alpha is left out unless ToHex is
    // given true.
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f).ToHex(), "#FF8000");
    // An alpha of 0.25 gives 63.75, which rounds to 64, or 40 in hex.
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 0.25f).ToHex(true), "#FF800040");
    EXPECT_EQ(Color(2.0f, -1.0f, 0.0f).ToHex(), "#FF0000");
    Color c(0.2f, 0.4f, 0.6f, 0.8f);
    std::optional<Color> back = Color::FromHex(c.ToHex(true));
    ASSERT_TRUE(back.has_value());
    // Rounding to a byte can move a channel by at most half a step, which is the tolerance here.
    EXPECT_TRUE(ColorNear(*back, c, 0.5f / 255.0f));
}

TEST(Color32, FromColorRoundsToNearestAndClamps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in;
        uint8_t out;
    };
    // Values around 126.5 / 255 separate rounding from truncation: 126.6 must give 127. Negative,
    // too large and NaN inputs need handling before the cast, because converting an out-of-range
    // float to an integer is undefined in C++.
    const Case cases[] = {
        {0.0f, 0},           {0.001f, 0},         {0.0021f, 1},  // 0.5355 rounds up
        {0.5f, 128},         {126.4f / 255, 126}, {126.6f / 255, 127}, {1.0f, 255},
        {254.4f / 255, 254}, {-0.5f, 0},          {1.5f, 255},         {nan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Color32::FromColor(Color(c.in, c.in, c.in, c.in)),
                  Color32(c.out, c.out, c.out, c.out));
    }
}

TEST(Color32, EveryByteSurvivesARoundTripThroughFloat) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int i = 0; i < 256; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        // Neighbouring channels run in opposite directions, so mixing up red and green or blue and
        // alpha is caught as well.
        Color32 c(b, static_cast<uint8_t>(255 - i), b, static_cast<uint8_t>(255 - i));
        EXPECT_EQ(Color32::FromColor(c.ToColor()), c) << i;
    }
}

// Hue is a fraction of a full turn, not degrees, so one sixth is 60 degrees. Value is the largest
// channel and may exceed 1.
struct HsvCase {
    const char* name;
    Color rgb;
    float h, s, v;
};

const HsvCase kHsvCases[] = {
    {"red", {1, 0, 0}, 0.0f, 1, 1},
    {"yellow", {1, 1, 0}, 1.0f / 6, 1, 1},
    {"green", {0, 1, 0}, 2.0f / 6, 1, 1},
    {"cyan", {0, 1, 1}, 3.0f / 6, 1, 1},
    {"blue", {0, 0, 1}, 4.0f / 6, 1, 1},
    {"magenta", {1, 0, 1}, 5.0f / 6, 1, 1},
    {"orange", {1, 0.5f, 0}, 1.0f / 12, 1, 1},
    {"rose", {1, 0, 0.5f}, 11.0f / 12, 1, 1},
    {"dark teal", {0, 0.5f, 0.25f}, 5.0f / 12, 1, 0.5f},
    {"pale", {0.8f, 0.4f, 0.4f}, 0.0f, 0.5f, 0.8f},
    {"gray", {0.5f, 0.5f, 0.5f}, 0.0f, 0, 0.5f},
    {"black", {0, 0, 0}, 0.0f, 0, 0},
    {"bright", {2, 1, 1}, 0.0f, 0.5f, 2},
};

TEST(Color, RGBToHSVMatchesKnownColours) {
    for (const HsvCase& c : kHsvCases) {
        SCOPED_TRACE(c.name);
        // No row expects -1, so an output that is left unwritten fails.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6f);
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
    }
}

TEST(Color, HSVToRGBMatchesKnownColours) {
    for (const HsvCase& c : kHsvCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ColorNear(Color::HSVToRGB(c.h, c.s, c.v), c.rgb, 1e-6f));
    }
}

// Hue keeps only its fractional part: 1 becomes 0 (red), -1/3 becomes 2/3 (blue) and 7/3 becomes
// 1/3 (green). Saturation is limited to 0 to 1, so -1 yields plain gray. A NaN hue falls back to
// red.
TEST(Color, HSVHueWrapsAndSaturationClamps) {
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(1.0f, 1, 1), Color::kRed, 1e-6f));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(-1.0f / 3, 1, 1), Color::kBlue, 1e-6f));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(7.0f / 3, 1, 1), Color::kGreen, 1e-6f));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(0.0f, 2.0f, 1), Color::kRed, 1e-6f));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(0.5f, -1.0f, 0.5f), Color::kGray, 1e-6f));
    Color fromNan = Color::HSVToRGB(std::numeric_limits<float>::quiet_NaN(), 1, 1);
    EXPECT_TRUE(ColorNear(fromNan, Color::kRed, 1e-6f));
}

// Covers 9 * 9 * 9 = 729 colours in steps of 1/8, which floats hold exactly, so any error comes
// from the conversions.
TEST(Color, HSVRoundTripOverAGrid) {
    for (int ri = 0; ri <= 8; ++ri) {
        for (int gi = 0; gi <= 8; ++gi) {
            for (int bi = 0; bi <= 8; ++bi) {
                Color c(ri / 8.0f, gi / 8.0f, bi / 8.0f);
                float h, s, v;
                Color::RGBToHSV(c, h, s, v);
                ASSERT_GE(h, 0.0f);
                // Hue must stay below 1, since 1 would be a second name for red.
                ASSERT_LT(h, 1.0f);
                ASSERT_TRUE(ColorNear(Color::HSVToRGB(h, s, v), c, 1e-5f))
                    << ri << " " << gi << " " << bi;
            }
        }
    }
}

TEST(Color, GrayscaleWeighsGreenMostAndKeepsWhiteAtOne) {
    // The three weights have to add up to one, within float rounding.
    EXPECT_NEAR(Color::kWhite.Grayscale(), 1.0f, 1e-6f);
    EXPECT_EQ(Color::kBlack.Grayscale(), 0.0f);
    EXPECT_GT(Color::kGreen.Grayscale(), Color::kRed.Grayscale());
    EXPECT_GT(Color::kRed.Grayscale(), Color::kBlue.Grayscale());
    // Alpha plays no part in the brightness: 0 and 1 give the same result.
    EXPECT_EQ(Color(0.3f, 0.3f, 0.3f, 0.0f).Grayscale(), Color(0.3f, 0.3f, 0.3f).Grayscale());
}

}  // namespace
}  // namespace engine
