/*
 * Converts colours between floats, 8-bit channels, hex text and HSV. Both hex directions pass
 * through Color32, so text carries 8 bits a channel and ToHex gets its clamping and rounding from
 * ToByte. The HSV functions split the hue circle into six sectors, numbered by which channel is
 * largest and which is changing.
 */
#include "engine/core/color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math_util.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    // Adding 0.5 before the floor rounds to nearest: 0.5 becomes 127.5, then 128.
    return static_cast<uint8_t>(std::floor(v * 255.0f + 0.5f));
}

}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                 from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t);
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the seven-character form comes out opaque.
    uint8_t bytes[4] = {0, 0, 0, 255};
    // Runs three times for 7 characters and four times for 9. The digits "80" give 8 * 16 + 0 =
    // 128.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color32(bytes[0], bytes[1], bytes[2], bytes[3]).ToColor();
}

std::string Color::ToHex(bool withAlpha) const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    Color32 c = Color32::FromColor(*this);
    uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    std::string out = "#";
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    float maxC = std::max({rgb.r, rgb.g, rgb.b});
    float minC = std::min({rgb.r, rgb.g, rgb.b});
    float delta = maxC - minC;
    v = maxC;
    // Black has no largest channel to divide by, so its saturation is 0.
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys have no hue; returning 0 also avoids dividing by a zero delta.
    if (!(delta > 0.0f)) {
        h = 0.0f;
        return;
    }
    float sector;
    // The offsets 0, 2 and 4 place red, green and blue a third of the circle apart; the fraction
    // leans towards the second-largest channel.
    if (maxC == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (maxC == rgb.g) {
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    }
    // Colours between red and magenta give a negative sector: (1, 0, 0.5) gives -0.5, which wraps
    // to about 0.917.
    h = Repeat(sector / 6.0f, 1.0f);
}

Color Color::HSVToRGB(float h, float s, float v) {
    s = Clamp01(s);
    float scaled = Repeat(h, 1.0f) * 6.0f;
    int sector = static_cast<int>(std::floor(scaled));
    float f = scaled - static_cast<float>(sector);
    // p is the lowest channel, q the one falling across the sector and t the one rising. For h =
    // 0.25, s = 1, v = 1 the sector is 1 and f is 0.5, so the result is (0.5, 1, 0).
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return Color(v, t, p);
        case 1:
            return Color(q, v, p);
        case 2:
            return Color(p, v, t);
        case 3:
            return Color(p, q, v);
        case 4:
            return Color(t, p, v);
        default:
            return Color(v, p, q);
    }
}

Color32 Color32::FromColor(const Color& c) {
    return Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
}

}  // namespace engine
