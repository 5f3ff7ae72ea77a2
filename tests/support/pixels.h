// Frames read back from GL, and colour checks on them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace twin_test {

// Plain ints, so that Near can subtract channels and get negative differences.
struct Rgba {
    int r, g, b, a;
};

class Pixels {
public:
    Pixels() = default;
    // Expects four bytes per pixel, rows packed without padding, top row first.
    Pixels(int width, int height, std::vector<uint8_t> rgba)
        : m_width(width), m_height(height), m_rgba(std::move(rgba)) {}
    // Top-left origin, as the image files.
    Rgba At(int x, int y) const {
        // Nothing checks the range, so x and y must lie inside the frame. In a frame 10 wide,
        // At(3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
        const uint8_t* p = m_rgba.data() + (static_cast<size_t>(y) * m_width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    float Brightness(int x, int y) const {
        Rgba c = At(x, y);
        // The weights add up to 1, so the result stays within 0 to 255.
        return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& rgba() const { return m_rgba; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgba;
};

// Alpha is not compared. The tolerance is inclusive and per channel: with 3, 103 matches 100 and
// 104 does not.
inline ::testing::AssertionResult Near(const Rgba& got, const Rgba& want, int tolerance = 3) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b)) {
        return ::testing::AssertionFailure()
               << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
               << ", " << want.g << ", " << want.b << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace twin_test
