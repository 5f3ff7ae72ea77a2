// `TextLayout`: places the characters of a UTF-8 string in a box, in pixels: line breaks at
// spaces (a word wider than the box breaks between letters), hard breaks at '\n', alignment in
// nine positions, lines that do not fit dropped when truncating, and an optional best fit that
// picks the largest size that fits. Pure values; the font's atlas holds the glyph pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    int pixelSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      // break lines at the box's width
    bool truncate = true;  // drop lines below the box (the first line always stays)
    bool bestFit = false;
    int bestFitMin = 10;  // pixels
    int bestFitMax = 40;
    glm::vec2 extents{0.0f};  // the box in pixels
};

struct LaidGlyph {
    uint32_t codepoint = 0;
    int line = 0;
    glm::vec2 min{0.0f}, max{0.0f};      // pixels from the box's top left, y down
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the font's atlas
};

struct LaidLine {
    float width = 0.0f;     // without trailing spaces
    float baseline = 0.0f;  // from the box's top, y down
    int firstGlyph = 0;
    int glyphCount = 0;
};

class TextLayout {
public:
    std::vector<LaidGlyph> glyphs;  // visible characters only (no spaces or breaks)
    std::vector<LaidLine> lines;
    int pixelSize = 0;             // the size used (best fit may change it)
    glm::vec2 size{0.0f};          // the laid-out block: widest line, height of the lines kept
    uint32_t atlasGeneration = 0;  // the font atlas these UVs refer to

    // With `rasterise` false, only measures (nothing goes into the atlas and UVs stay zero).
    static TextLayout Build(Font& font, std::string_view utf8, const TextSettings& settings,
                            bool rasterise = true);
    // Code points of a UTF-8 string; a malformed byte becomes U+FFFD.
    static std::vector<uint32_t> Decode(std::string_view utf8);
};

}  // namespace engine
