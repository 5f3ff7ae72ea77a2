// Linear RGBA colours in floats (`Color`) and their 8-bit form (`Color32`), with hex parsing
// for data files and HSV conversion. Plain values; nothing is owned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;  // a default-made colour is opaque black

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static const Color kWhite, kBlack, kClear, kRed, kGreen, kBlue, kYellow, kCyan, kMagenta, kGray;

    // t clamped to [0, 1]; all four channels blend.
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    glm::vec4 ToVec4() const { return glm::vec4(r, g, b, a); }
    static Color FromVec4(const glm::vec4& v) { return Color(v.x, v.y, v.z, v.w); }

    // "#RRGGBB" (opaque) or "#RRGGBBAA", either case; anything else is nullopt.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBB", or "#RRGGBBAA" when withAlpha; channels clamped and rounded to 8 bits.
    std::string ToHex(bool withAlpha = false) const;

    // h wraps into [0, 1); s and v as given. Alpha is not touched.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // h wraps, so 1 is red again; s clamped to [0, 1]; v may exceed 1 for bright colours.
    static Color HSVToRGB(float h, float s, float v);

    // Perceived brightness (Rec. 601 weights), alpha ignored.
    float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    friend constexpr Color operator+(const Color& x, const Color& y) {
        return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
    }
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
    }
    friend constexpr Color operator*(const Color& x, float s) {
        return Color(x.r * s, x.g * s, x.b * s, x.a * s);
    }
    friend constexpr Color operator*(float s, const Color& x) { return x * s; }
    friend constexpr Color operator/(const Color& x, float s) {
        return Color(x.r / s, x.g / s, x.b / s, x.a / s);
    }
    Color& operator+=(const Color& o) { return *this = *this + o; }
    Color& operator-=(const Color& o) { return *this = *this - o; }
    Color& operator*=(const Color& o) { return *this = *this * o; }
    Color& operator*=(float s) { return *this = *this * s; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color Color::kWhite{1, 1, 1, 1};
inline constexpr Color Color::kBlack{0, 0, 0, 1};
inline constexpr Color Color::kClear{0, 0, 0, 0};
inline constexpr Color Color::kRed{1, 0, 0, 1};
inline constexpr Color Color::kGreen{0, 1, 0, 1};
inline constexpr Color Color::kBlue{0, 0, 1, 1};
inline constexpr Color Color::kYellow{1, 0.92f, 0.016f, 1};  // warmer than (1, 1, 0) on screen
inline constexpr Color Color::kCyan{0, 1, 1, 1};
inline constexpr Color Color::kMagenta{1, 0, 1, 1};
inline constexpr Color Color::kGray{0.5f, 0.5f, 0.5f, 1};

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}

    // Channels clamped to [0, 1] and rounded to the nearest of 0..255; NaN gives 0.
    static Color32 FromColor(const Color& c);
    Color ToColor() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
