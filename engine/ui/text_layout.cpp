/*
 * Turns UTF-8 into positioned glyph boxes in pixels, with y running down from the top left of the
 * box. Build decodes the bytes, picks a size, has Measure break the text into lines with Breaker,
 * fills the font atlas and only then places glyphs, so that texture coordinates match the final
 * atlas. Best fit repeats Measure at several sizes, as line breaks depend on the size. Widths add
 * up advances and kerning for the same character sequence that placement later walks.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}

// One line's characters, before placement.
struct RawLine {
    std::vector<uint32_t> chars;
    float width = 0.0f;
};

// Splits text into lines in one pass of Run. `lines` starts with one empty line, so even empty
// text has a line, and words go onto the last one.
struct Breaker {
    Font& font;
    int size;
    bool wrap;
    float maxWidth;
    std::vector<RawLine> lines{RawLine{}};

    float Advance(uint32_t c) {
        // A tab is as wide as four spaces; placement in Build uses the same rule.
        return c == '\t' ? 4.0f * font.Advance(' ', size) : font.Advance(c, size);
    }

    float WidthOf(const std::vector<uint32_t>& chars) {
        float w = 0.0f;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (i > 0) w += font.Kerning(chars[i - 1], chars[i], size);
            w += Advance(chars[i]);
        }
        return w;
    }

    // Width without trailing spaces: alignment and wrapping ignore them.
    float VisibleWidth(const std::vector<uint32_t>& chars) {
        size_t n = chars.size();
        while (n > 0 && IsSpace(chars[n - 1]))
            --n;
        return WidthOf(
            std::vector<uint32_t>(chars.begin(), chars.begin() + static_cast<ptrdiff_t>(n)));
    }

    void NewLine() { lines.emplace_back(); }

    // Adds a word with the spaces that follow it. Those spaces stay on the word's line even when
    // they stick out past maxWidth.
    void AddWord(const std::vector<uint32_t>& word, const std::vector<uint32_t>& spaces) {
        RawLine& line = lines.back();
        if (!wrap) {
            line.chars.insert(line.chars.end(), word.begin(), word.end());
            line.chars.insert(line.chars.end(), spaces.begin(), spaces.end());
            return;
        }
        std::vector<uint32_t> trial = line.chars;
        trial.insert(trial.end(), word.begin(), word.end());
        // An empty line never wraps here, so the recursive call below cannot repeat.
        if (!line.chars.empty() && VisibleWidth(trial) > maxWidth) {
            // Growing `lines` may move its elements and invalidate `line`, hence the immediate
            // return, and the use of lines.back() in the letter loop further down.
            NewLine();
            AddWord(word, spaces);
            return;
        }
        if (line.chars.empty() && WidthOf(word) > maxWidth) {
            // Longer than the whole line: break between letters, at least one per line.
            std::vector<uint32_t> piece;
            for (uint32_t c : word) {
                std::vector<uint32_t> next = piece;
                next.push_back(c);
                // With letters 10 wide, no kerning and a maxWidth of 25, "abcde" becomes "ab",
                // "cd" and "e". The last piece stays open for following words.
                if (!piece.empty() && WidthOf(next) > maxWidth) {
                    lines.back().chars = piece;
                    NewLine();
                    piece = {c};
                } else {
                    piece = std::move(next);
                }
            }
            lines.back().chars = piece;
            lines.back().chars.insert(lines.back().chars.end(), spaces.begin(), spaces.end());
            return;
        }
        line.chars = std::move(trial);
        line.chars.insert(line.chars.end(), spaces.begin(), spaces.end());
    }

    void Run(const std::vector<uint32_t>& text) {
        std::vector<uint32_t> word, spaces;
        auto flush = [&] {
            if (!word.empty() || !spaces.empty()) AddWord(word, spaces);
            word.clear();
            spaces.clear();
        };
        for (uint32_t c : text) {
            // Dropped so that a CR LF pair makes one line break.
            if (c == '\r') continue;
            if (c == '\n') {
                flush();
                // A newline at the end of the text leaves an empty last line, which counts toward
                // the height.
                NewLine();
            } else if (IsSpace(c)) {
                spaces.push_back(c);
            } else {
                // A letter after spaces completes the previous word. Spaces that open a line are
                // flushed with an empty word and so remain as indentation.
                if (!spaces.empty()) flush();
                word.push_back(c);
            }
        }
        flush();
        for (RawLine& l : lines)
            l.width = VisibleWidth(l.chars);
    }
};

struct Measured {
    std::vector<RawLine> lines;
    size_t kept = 0;
    float height = 0.0f;
    float width = 0.0f;
    bool fits = true;
};

// Breaks the text at one size and reports how many lines are kept, their extent and whether
// everything fits the box. Half a pixel of tolerance absorbs rounding.
Measured Measure(Font& font, const std::vector<uint32_t>& text, const TextSettings& s, int size) {
    Breaker b{font, size, s.wrap, std::max(s.extents.x, 0.0f)};
    b.Run(text);
    Font::Metrics m = font.GetMetrics(size);
    float lineHeight = m.lineHeight * s.lineSpacing;
    float firstHeight = m.ascender - m.descender;
    Measured out;
    out.lines = std::move(b.lines);
    out.kept = out.lines.size();
    if (s.truncate) {
        size_t fit = 0;
        while (fit < out.lines.size() &&
               firstHeight + static_cast<float>(fit) * lineHeight <= s.extents.y + 0.5f)
            ++fit;
        out.fits = fit == out.lines.size();
        // At least one line is kept even when the box is too short for it; `fits` is already false
        // then.
        out.kept = std::max<size_t>(1, fit);
    }
    out.kept = std::min(out.kept, out.lines.size());
    out.height = out.kept > 0 ? firstHeight + static_cast<float>(out.kept - 1) * lineHeight : 0.0f;
    for (size_t i = 0; i < out.kept; ++i)
        out.width = std::max(out.width, out.lines[i].width);
    if (out.height > s.extents.y + 0.5f) out.fits = false;
    if (out.width > s.extents.x + 0.5f) out.fits = false;
    return out;
}

}  // namespace

std::vector<uint32_t> TextLayout::Decode(std::string_view s) {
    // Smallest code point allowed for each count of continuation bytes, used to reject overlong
    // forms.
    static constexpr uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<uint8_t>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        size_t extra;
        uint32_t c;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1Fu;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0Fu;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07u;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Checked before the loop so that a sequence cut off at the end never reads past the
        // string.
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto cont = static_cast<uint8_t>(s[i + k]);
            ok = (cont & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
            c = (c << 6) | (cont & 0x3Fu);
        }
        if (!ok || c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Only the lead byte is skipped, so decoding picks up again at the next valid
            // character. The overlong pair C0 80 therefore yields two replacements.
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

TextLayout TextLayout::Build(Font& font, std::string_view utf8, const TextSettings& settings,
                             bool rasterise) {
    std::vector<uint32_t> text = Decode(utf8);
    int size = std::clamp(settings.pixelSize, Font::kMinPixelSize, Font::kMaxPixelSize);
    if (settings.bestFit) {
        int lo = std::clamp(std::min(settings.bestFitMin, settings.bestFitMax), Font::kMinPixelSize,
                            Font::kMaxPixelSize);
        int hi = std::clamp(std::max(settings.bestFitMin, settings.bestFitMax), Font::kMinPixelSize,
                            Font::kMaxPixelSize);
        // The smallest size is the fallback when nothing fits. Otherwise a binary search finds the
        // largest: for 10..40 with 27 as the limit it tries 25, 33, 29, 27 and 28. It assumes that
        // a size above a failing one fails too.
        size = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (Measure(font, text, settings, mid).fits) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    Measured m = Measure(font, text, settings, size);
    Font::Metrics metrics = font.GetMetrics(size);
    float lineHeight = metrics.lineHeight * settings.lineSpacing;

    TextLayout out;
    out.pixelSize = size;
    out.size = glm::vec2(m.width, m.height);
    // Alignment values run row by row in threes, so 5 means column 2 and row 1: right and middle.
    int column = static_cast<int>(settings.alignment) % 3;
    int row = static_cast<int>(settings.alignment) / 3;
    // Text taller than the box gives a negative top when centred or bottom aligned, so it spills
    // over the upper edge.
    float top = row == 0   ? 0.0f
                : row == 1 ? (settings.extents.y - m.height) * 0.5f
                           : settings.extents.y - m.height;
    top = std::round(top);

    // Rasterise first: the atlas may start over while glyphs are added, and UVs must match the
    // atlas the last glyph went into.
    if (rasterise) {
        uint32_t generation;
        // If the generation changed during a pass, glyphs added earlier may be gone, so the pass
        // repeats until one completes with the generation unchanged.
        do {
            generation = font.atlasGeneration();
            for (size_t li = 0; li < m.kept; ++li) {
                for (uint32_t c : m.lines[li].chars) {
                    if (!IsSpace(c)) font.GetGlyph(c, size);
                }
            }
        } while (generation != font.atlasGeneration());
    }
    float invW = 1.0f / static_cast<float>(std::max(font.atlasWidth(), 1));
    float invH = 1.0f / static_cast<float>(std::max(font.atlasHeight(), 1));
    out.atlasGeneration = font.atlasGeneration();

    for (size_t li = 0; li < m.kept; ++li) {
        const RawLine& line = m.lines[li];
        LaidLine laid;
        laid.width = line.width;
        // Baselines are rounded to whole pixels, each from the unrounded sum, so rounding errors
        // don't add up over many lines.
        laid.baseline = top + std::round(metrics.ascender + static_cast<float>(li) * lineHeight);
        laid.firstGlyph = static_cast<int>(out.glyphs.size());
        float x = column == 0   ? 0.0f
                  : column == 1 ? (settings.extents.x - line.width) * 0.5f
                                : settings.extents.x - line.width;
        x = std::round(x);
        for (size_t i = 0; i < line.chars.size(); ++i) {
            uint32_t c = line.chars[i];
            if (i > 0) x += font.Kerning(line.chars[i - 1], c, size);
            if (c == '\t') {
                x += 4.0f * font.Advance(' ', size);
                continue;
            }
            // Spaces and tabs advance x without a glyph, so glyph indices don't match character
            // indices.
            if (IsSpace(c)) {
                x += font.Advance(c, size);
                continue;
            }
            LaidGlyph g;
            g.codepoint = c;
            g.line = static_cast<int>(li);
            if (rasterise) {
                Font::Glyph glyph = font.GetGlyph(c, size);
                // Only the drawn position is rounded; x keeps its fraction, which stops spacing
                // errors from building up along the line.
                float gx = std::round(x) + glyph.bearing.x;
                float gy = laid.baseline - glyph.bearing.y;
                g.min = glm::vec2(gx, gy);
                g.max = glm::vec2(gx + static_cast<float>(glyph.size.x),
                                  gy + static_cast<float>(glyph.size.y));
                g.uvMin = glm::vec2(static_cast<float>(glyph.atlasPosition.x) * invW,
                                    static_cast<float>(glyph.atlasPosition.y) * invH);
                g.uvMax =
                    glm::vec2(static_cast<float>(glyph.atlasPosition.x + glyph.size.x) * invW,
                              static_cast<float>(glyph.atlasPosition.y + glyph.size.y) * invH);
                x += glyph.advance;
            } else {
                // When only measuring, the box spans the advance and the full ascender to
                // descender height, and no texture coordinates are set.
                g.min = glm::vec2(x, laid.baseline - metrics.ascender);
                x += font.Advance(c, size);
                g.max = glm::vec2(x, laid.baseline - metrics.descender);
            }
            out.glyphs.push_back(g);
        }
        laid.glyphCount = static_cast<int>(out.glyphs.size()) - laid.firstGlyph;
        out.lines.push_back(laid);
    }
    return out;
}

}  // namespace engine
