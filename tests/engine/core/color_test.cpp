/*
 * Checks colour arithmetic, blending, hex text, byte conversion, HSV conversion and grayscale
 * against expected values. Short tables sit in the tests, while the hex and HSV ones come from a
 * JSON file through a shared lookup that gives an empty array for a table it can't find. Tests
 * that loop over such a table first assert that it has entries, since an empty loop would pass
 * without checking anything. Exact equality is used where floats or bytes must match exactly, and
 * a small tolerance where rounding may creep in.
 */
#include "engine/core/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/core/color_near.h"
#include "tests/support/test_data.h"

namespace engine {
namespace {

// The case tables of this file.
const nlohmann::json& Cases(const char* table) {
    // The file is read once, on the first call. Both objects are static so that the returned
    // reference stays valid after the call, and the table is checked for first because indexing a
    // const JSON object needs the key to exist.
    static const nlohmann::json cases = twin_test::ReadCases(TWIN_TEST_DATA "/color_cases.json");
    static const nlohmann::json none = nlohmann::json::array();
    return cases.is_object() && cases.contains(table) ? cases[table] : none;
}

// Reads three channels only, so alpha stays at its default of one.
Color ColorOf(const nlohmann::json& rgb) {
    return Color(twin_test::Float(rgb[0]), twin_test::Float(rgb[1]), twin_test::Float(rgb[2]));
}

using twin_test::ColorNear;

TEST(Color, DefaultIsOpaqueBlackAndAlphaDefaultsToOne) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_EQ(Color32(), Color32(0, 0, 0, 255));
}

// The inputs are sums of powers of two, so the results are exact and can be compared with ==.
// Results outside 0 to 1, such as the alpha of 1.5 and the green of -1.75, must come through
// unclamped.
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

// The end colours differ in each channel, and blue runs downwards, so a channel that is skipped or
// swapped shows up. At t = 2 the clamped form stops at b, while the unclamped one gives twice b
// because a is all zeros.
TEST(Color, LerpClampsTAndBlendsAllChannels) {
    Color a(0, 0, 0, 0), b(1, 0.5f, -1, 1);
    struct Case {
        float t;
        Color clamped;
        Color unclamped;
    };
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
    Color c(0.1f, 0.2f, 0.3f, 0.4f);
    glm::vec4 v = c.ToVec4();
    EXPECT_EQ(v, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Color::FromVec4(v), c);
}

TEST(Color, FromHexParsesBothLengthsAndEitherCase) {
    const nlohmann::json& cases = Cases("hex");
    ASSERT_FALSE(cases.empty());
    for (const nlohmann::json& c : cases) {
        const std::string text = c["text"];
        SCOPED_TRACE(text);
        std::optional<Color> parsed = Color::FromHex(text);
        ASSERT_TRUE(parsed.has_value());
        const nlohmann::json& e = c["rgba"];
        // Compared as bytes, so float error from dividing by 255 can't fail a correct parse.
        EXPECT_EQ(Color32::FromColor(*parsed), Color32(e[0].get<uint8_t>(), e[1].get<uint8_t>(),
                                                       e[2].get<uint8_t>(), e[3].get<uint8_t>()));
    }
}

TEST(Color, FromHexRejectsMalformedText) {
    const nlohmann::json& cases = Cases("hex_rejected");
    ASSERT_FALSE(cases.empty());
    for (const nlohmann::json& c : cases) {
        const std::string text = c;
        SCOPED_TRACE(text);
        EXPECT_FALSE(Color::FromHex(text).has_value());
    }
}

TEST(Color, ToHexRoundsAndClampsAndParsesBack) {
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f).ToHex(), "#FF8000");
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 0.25f).ToHex(true), "#FF800040");
    EXPECT_EQ(Color(2.0f, -1.0f, 0.0f).ToHex(), "#FF0000");
    Color c(0.2f, 0.4f, 0.6f, 0.8f);
    std::optional<Color> back = Color::FromHex(c.ToHex(true));
    ASSERT_TRUE(back.has_value());
    // Rounding to a byte moves a channel by at most half a step, hence this tolerance.
    EXPECT_TRUE(ColorNear(*back, c, 0.5f / 255.0f));
}

TEST(Color32, FromColorRoundsToNearestAndClamps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in;
        uint8_t out;
    };
    // The pairs around 126.5 tell rounding from truncation: 126.4 goes to 126 and 126.6 to 127.
    // NaN has to be handled before the cast, as converting it to an integer is undefined in C++;
    // the expected result is 0.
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
    for (int i = 0; i < 256; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        // Neighbouring channels run in opposite directions, so swapping red with green, for
        // instance, would be noticed.
        Color32 c(b, static_cast<uint8_t>(255 - i), b, static_cast<uint8_t>(255 - i));
        EXPECT_EQ(Color32::FromColor(c.ToColor()), c) << i;
    }
}

// Named colours with their hue, saturation and value.
struct HsvCase {
    std::string name;
    Color rgb;
    float h, s, v;
};

std::vector<HsvCase> HsvCases() {
    std::vector<HsvCase> out;
    for (const nlohmann::json& c : Cases("hsv")) {
        const nlohmann::json& hsv = c["hsv"];
        out.push_back({c["name"], ColorOf(c["rgb"]), twin_test::Float(hsv[0]),
                       twin_test::Float(hsv[1]), twin_test::Float(hsv[2])});
    }
    return out;
}

TEST(Color, RGBToHSVMatchesKnownColours) {
    const std::vector<HsvCase> cases = HsvCases();
    ASSERT_FALSE(cases.empty());
    for (const HsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        // These start values lie outside the valid range, so an output that is left unwritten
        // fails the checks.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6f);
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
    }
}

TEST(Color, HSVToRGBMatchesKnownColours) {
    const std::vector<HsvCase> cases = HsvCases();
    ASSERT_FALSE(cases.empty());
    for (const HsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ColorNear(Color::HSVToRGB(c.h, c.s, c.v), c.rgb, 1e-6f));
    }
}

// Only the fraction of the hue counts: 7/3 wraps to 1/3, which is green, and -1/3 wraps to 2/3,
// which is blue. A saturation of -1 clamps to 0 and leaves a gray of the given value, and a NaN
// hue counts as 0, which is red.
TEST(Color, HSVHueWrapsAndSaturationClamps) {
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(1.0f, 1, 1), Color::kRed, 1e-6f));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(-1.0f / 3, 1, 1), Color::kBlue, 1e-6f));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(7.0f / 3, 1, 1), Color::kGreen, 1e-6f));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(0.0f, 2.0f, 1), Color::kRed, 1e-6f));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(0.5f, -1.0f, 0.5f), Color::kGray, 1e-6f));
    Color fromNan = Color::HSVToRGB(std::numeric_limits<float>::quiet_NaN(), 1, 1);
    EXPECT_TRUE(ColorNear(fromNan, Color::kRed, 1e-6f));
}

// Nine steps per channel give 729 colours, including the grays, whose hue is arbitrary but must
// still lie in [0, 1). A hue of exactly 1 is refused because it is the same as 0.
TEST(Color, HSVRoundTripOverAGrid) {
    for (int ri = 0; ri <= 8; ++ri) {
        for (int gi = 0; gi <= 8; ++gi) {
            for (int bi = 0; bi <= 8; ++bi) {
                Color c(ri / 8.0f, gi / 8.0f, bi / 8.0f);
                float h, s, v;
                Color::RGBToHSV(c, h, s, v);
                ASSERT_GE(h, 0.0f);
                ASSERT_LT(h, 1.0f);
                ASSERT_TRUE(ColorNear(Color::HSVToRGB(h, s, v), c, 1e-5f))
                    << ri << " " << gi << " " << bi;
            }
        }
    }
}

TEST(Color, GrayscaleWeighsGreenMostAndKeepsWhiteAtOne) {
    EXPECT_NEAR(Color::kWhite.Grayscale(), 1.0f, 1e-6f);
    EXPECT_EQ(Color::kBlack.Grayscale(), 0.0f);
    EXPECT_GT(Color::kGreen.Grayscale(), Color::kRed.Grayscale());
    EXPECT_GT(Color::kRed.Grayscale(), Color::kBlue.Grayscale());
    // Alpha must not affect the result.
    EXPECT_EQ(Color(0.3f, 0.3f, 0.3f, 0.0f).Grayscale(), Color(0.3f, 0.3f, 0.3f).Grayscale());
}

}  // namespace
}  // namespace engine
