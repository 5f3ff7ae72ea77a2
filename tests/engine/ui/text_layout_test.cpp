#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"
#include "tests/support/temp_dir.h"

using engine::Font;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;

namespace {

struct TextLayoutTest : ::testing::Test {
    std::shared_ptr<Font> font;
    // A fatal failure here keeps the test body from running, so the tests can dereference font
    // without checking it.
    void SetUp() override {
        font = Font::Default();
        ASSERT_TRUE(font) << "DejaVu Sans did not load";
    }
    // Everything else keeps its default, and the tests lean on that: wrapping and truncation are
    // on, and text starts at the upper left.
    TextSettings Box(float width, float height, int size = 20) {
        TextSettings s;
        s.pixelSize = size;
        s.extents = {width, height};
        return s;
    }
    // The characters of each laid-out line, spaces left out.
    std::vector<std::u32string> Lines(const TextLayout& layout) {
        // Sized by the number of lines, so a line without glyphs stays in the result as an empty
        // string.
        std::vector<std::u32string> out(layout.lines.size());
        for (const auto& g : layout.glyphs)
            out[static_cast<size_t>(g.line)] += static_cast<char32_t>(g.codepoint);
        return out;
    }
};

TEST_F(TextLayoutTest, DefaultFontIsTheCopyBesideTheAssets) {
    EXPECT_EQ(font->path(), "fonts/DejaVuSans.ttf");
    ASSERT_TRUE(Font::DefaultBold());
    EXPECT_NE(Font::DefaultBold().get(), font.get());
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    TextLayout layout = TextLayout::Build(*font, text, Box(150, 1000));
    ASSERT_GE(layout.lines.size(), 3u);
    for (const auto& line : layout.lines)
        EXPECT_LE(line.width, 150.0f);
    // One pixel of slack, because a glyph's ink may reach slightly past the width its line is
    // measured by.
    for (const auto& g : layout.glyphs)
        EXPECT_LE(g.max.x, 151.0f);
    // No word is split: each line is whole words of the text.
    std::u32string joined;
    for (const auto& l : Lines(layout))
        joined += l + U"|";
    EXPECT_EQ(joined.find(U"qu|i"), std::u32string::npos);
    // Joined without separators, the lines must give back every letter once and in order, so
    // nothing is lost or repeated at a break.
    std::u32string all;
    for (const auto& l : Lines(layout))
        all += l;
    EXPECT_EQ(all, U"thequickbrownfoxjumpsoverthelazydog");
    // Lines step down by the line height.
    EXPECT_GT(layout.lines[1].baseline, layout.lines[0].baseline);

    TextSettings wide = Box(150, 1000);
    wide.wrap = false;
    EXPECT_EQ(TextLayout::Build(*font, text, wide).lines.size(), 1u);
}

TEST_F(TextLayoutTest, WordWiderThanTheBoxBreaksBetweenLettersAndNewlinesBreak) {
    TextLayout layout = TextLayout::Build(*font, "Supercalifragilistic\nok", Box(60, 1000));
    // The long word needs at least two lines and the newline starts another.
    ASSERT_GE(layout.lines.size(), 3u);
    for (const auto& line : layout.lines)
        EXPECT_LE(line.width, 60.0f);
    EXPECT_EQ(Lines(layout).back(), U"ok");
}

TEST_F(TextLayoutTest, SpanishLettersHaveTheirOwnGlyphs) {
    const std::u32string letters = U"áéíóúñüÁÉÍÓÚÑÜ¿¡";
    for (char32_t c : letters)
        EXPECT_TRUE(font->HasGlyph(c)) << static_cast<uint32_t>(c);
    // Returns a copy, so two glyphs can be compared in one expression whatever the second lookup
    // does to the font's storage.
    auto glyph = [&](char32_t c) { return font->GetGlyph(c, 40); };
    // Accented letters reach higher than the plain ones; the inverted marks hang below the line.
    EXPECT_GT(glyph(U'á').bearing.y, glyph(U'a').bearing.y + 4);
    EXPECT_GT(glyph(U'ñ').bearing.y, glyph(U'n').bearing.y + 4);
    EXPECT_GT(glyph(U'Ú').bearing.y, glyph(U'U').bearing.y + 4);
    // Bearing minus height is the bottom edge of the ink relative to the baseline; a negative
    // value lies below it.
    EXPECT_LT(glyph(U'¿').bearing.y - glyph(U'¿').size.y,
              glyph(U'?').bearing.y - glyph(U'?').size.y - 4);
    EXPECT_LT(glyph(U'¡').bearing.y - glyph(U'¡').size.y, -4);

    TextLayout layout = TextLayout::Build(*font, "¿Qué año? ¡Sí!", Box(1000, 100));
    std::u32string shown;
    for (const auto& g : layout.glyphs)
        shown += static_cast<char32_t>(g.codepoint);
    EXPECT_EQ(shown, U"¿Quéaño?¡Sí!");
    for (const auto& g : layout.glyphs) {
        EXPECT_GT(g.max.x, g.min.x);
        EXPECT_GT(g.uvMax.x, g.uvMin.x);  // rasterised into the atlas
    }
}

TEST_F(TextLayoutTest, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> code;
    };
    // Each byte that cannot belong to a valid sequence becomes one U+FFFD, and decoding resumes at
    // the very next byte. So \xE2\x82x gives two replacements and still keeps the x.
    const Case cases[] = {
        {"a\xC3", {'a', 0xFFFD}},                    // cut in the middle
        {"\xE2\x82x", {0xFFFD, 0xFFFD, 'x'}},        // a three-byte start without its tail
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong slash
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"ñ€", {0xF1, 0x20AC}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLayout::Decode(c.bytes), c.code) << c.bytes;
    // And laying them out draws the missing-glyph box rather than failing.
    TextLayout layout = TextLayout::Build(*font, "a\xC3", Box(200, 50));
    EXPECT_EQ(layout.glyphs.size(), 2u);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInNinePositions) {
    const float w = 300, h = 200;
    // The upper-left layout is the reference. Measuring shifts against it cancels the first
    // letter's own side bearing and the ascent.
    TextLayout left = TextLayout::Build(*font, "Nivel", Box(w, h));
    float lineWidth = left.lines[0].width;
    float blockHeight = left.size.y;
    struct Case {
        TextAnchor anchor;
        float x, top;  // where the line starts and the block's top
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::UpperCenter, (w - lineWidth) / 2, 0},
        {TextAnchor::MiddleRight, w - lineWidth, (h - blockHeight) / 2},
        {TextAnchor::LowerCenter, (w - lineWidth) / 2, h - blockHeight},
        {TextAnchor::LowerRight, w - lineWidth, h - blockHeight},
    };
    for (const Case& c : cases) {
        TextSettings s = Box(w, h);
        s.alignment = c.anchor;
        TextLayout l = TextLayout::Build(*font, "Nivel", s);
        float shift = l.glyphs[0].min.x - left.glyphs[0].min.x;
        EXPECT_NEAR(shift, c.x, 1.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(l.lines[0].baseline - left.lines[0].baseline, c.top, 1.0f)
            << static_cast<int>(c.anchor);
    }
}

TEST_F(TextLayoutTest, TruncationDropsLinesBelowTheBox) {
    TextSettings s = Box(400, 60);
    TextLayout kept = TextLayout::Build(*font, "one\ntwo\nthree\nfour", s);
    EXPECT_LT(kept.lines.size(), 4u);
    EXPECT_GE(kept.lines.size(), 1u);
    // Half a pixel of slack for fractional line heights.
    EXPECT_LE(kept.size.y, 60.5f);
    s.truncate = false;
    EXPECT_EQ(TextLayout::Build(*font, "one\ntwo\nthree\nfour", s).lines.size(), 4u);
    // Even a box too small for one line shows the first line.
    EXPECT_EQ(TextLayout::Build(*font, "one\ntwo", Box(400, 5)).lines.size(), 1u);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s = Box(200, 60);
    s.bestFit = true;
    s.bestFitMin = 6;
    s.bestFitMax = 80;
    const std::string text = "Ir a la colección";
    TextLayout fit = TextLayout::Build(*font, text, s);
    // Strictly between the limits, so the size was chosen by the box and not by bestFitMin or
    // bestFitMax.
    EXPECT_GT(fit.pixelSize, 6);
    EXPECT_LT(fit.pixelSize, 80);
    EXPECT_LE(fit.size.y, 60.5f);
    // One size up no longer fits.
    TextSettings bigger = s;
    // Fitting and truncation are switched off so that the overflow shows in the measured size
    // instead of being hidden. Wrapping stays on, so the excess may appear in either direction.
    bigger.bestFit = false;
    bigger.truncate = false;
    bigger.pixelSize = fit.pixelSize + 1;
    TextLayout over = TextLayout::Build(*font, text, bigger, false);
    EXPECT_TRUE(over.size.y > 60.5f || over.size.x > 200.5f);
}

// A face that cannot load gives null and one message naming it and why, however often it is
// asked for. The fonts remember a failed path for the whole process, so each run asks for paths
// of its own: a repeated or reshuffled run would otherwise find them remembered and log nothing.
TEST(FontTest, MissingFontIsLoggedOnceAndGivesNothing) {
    twin_test::TempDir dir("font-test");
    std::ofstream(dir.Path() / "empty.ttf").close();
    std::ofstream(dir.Path() / "text.ttf") << "not a font";
    const std::string missing = "fonts/NoSuchFace-" + dir.Path().filename().string() + ".ttf";
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {missing, "not found under the resource roots"},
        {dir.File("NoSuchFace.ttf"), "not found under the resource roots"},
        {dir.File("empty.ttf"), "empty or unreadable"},
        {dir.File("text.ttf"), "not a font FreeType reads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        engine::LogCapture log;
        EXPECT_FALSE(Font::Load(c.path));
        EXPECT_FALSE(Font::Load(c.path));
        std::vector<std::string> mentions;
        for (const auto& r : log.Records()) {
            if (r.text.find(c.path) != std::string::npos) mentions.push_back(r.text);
        }
        ASSERT_EQ(mentions.size(), 1u);
        EXPECT_NE(mentions.front().find(c.why), std::string::npos) << mentions.front();
    }
}

TEST(FontTest, AtlasGrowsAndStartsOverWithoutLosingTheGlyphsAskedForNow) {
    // An absolute path outside the asset folder: the test needs this face installed on the
    // machine.
    auto font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(font);
    uint32_t generation = font->atlasGeneration();
    // Big glyphs in many sizes overflow the atlas more than once.
    for (int size = 100; size < 200; size += 7) {
        for (char32_t c = U'A'; c <= U'Z'; ++c)
            font->GetGlyph(c, size);
    }
    EXPECT_NE(font->atlasGeneration(), generation);
    // Requested after the overflow, so it must be present in the atlas as it is now. No other
    // glyph is looked up while its position is in use.
    const Font::Glyph& g = font->GetGlyph(U'Ñ', 150);
    ASSERT_GT(g.size.x, 0);
    // Its pixels are in the atlas where the glyph says.
    int ink = 0;
    for (int y = 0; y < g.size.y; ++y) {
        for (int x = 0; x < g.size.x; ++x) {
            // Coverage is stored row by row, atlasWidth() values to a row. Each comparison adds 1
            // for a pixel more than about half covered.
            ink += font->atlasCoverage()[static_cast<size_t>(g.atlasPosition.y + y) *
                                             font->atlasWidth() +
                                         g.atlasPosition.x + x] > 128;
        }
    }
    // More than a fifth of the glyph's box must be inked, so a blank or wrongly placed area fails:
    // a 100x140 box needs over 2800 such pixels.
    EXPECT_GT(ink, g.size.x * g.size.y / 5);
}

}  // namespace
