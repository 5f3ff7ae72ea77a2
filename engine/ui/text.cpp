/*
 * Populate asks Layout for glyph boxes in screen pixels and converts them to quads in canvas
 * units. Layout caches its result under a key of everything it depends on, including the font's
 * atlas generation, because stored texture coordinates go stale when the atlas starts over.
 * PreferredSize bypasses that cache and only measures.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/ui/font.h"

namespace engine {

bool Text::Key::operator==(const Key& o) const {
    const TextSettings &a = settings, &b = o.settings;
    return text == o.text && font == o.font && generation == o.generation &&
           a.pixelSize == b.pixelSize && a.lineSpacing == b.lineSpacing &&
           a.alignment == b.alignment && a.wrap == b.wrap && a.truncate == b.truncate &&
           a.bestFit == b.bestFit && a.bestFitMin == b.bestFitMin && a.bestFitMax == b.bestFitMax &&
           a.extents == b.extents;
}

std::shared_ptr<Font> Text::ResolvedFont() const {
    if (font) return font;
    return fontStyle == FontStyle::Bold ? Font::DefaultBold() : Font::Default();
}

const TextLayout& Text::Layout(const UiRect& rect, float pixelsPerUnit) {
    std::shared_ptr<Font> f = ResolvedFont();
    if (!f) {
        m_layout = TextLayout{};
        // Forgetting the cached layout forces a rebuild once a font resolves again.
        m_hasLayout = false;
        return m_layout;
    }
    float ppu = pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 1.0f;
    Key key;
    key.text = text;
    key.font = f.get();
    key.generation = f->atlasGeneration();
    TextSettings& s = key.settings;
    // Sizes and the box are scaled to whole pixels: a font size of 14 at 1.5 pixels per unit
    // becomes 21. A change of scale therefore changes the key.
    s.pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * ppu));
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.bestFit = resizeTextForBestFit;
    s.bestFitMin = static_cast<int>(std::lround(static_cast<float>(resizeTextMinSize) * ppu));
    s.bestFitMax = static_cast<int>(std::lround(static_cast<float>(resizeTextMaxSize) * ppu));
    s.extents = glm::round(rect.size() * ppu);
    if (!m_hasLayout || !(key == m_key)) {
        m_layout = TextLayout::Build(*f, text, s);
        // Building can itself advance the generation. Keeping the earlier value would make the
        // next call miss the cache and build again.
        key.generation = m_layout.atlasGeneration;
        m_key = std::move(key);
        m_hasLayout = true;
    }
    return m_layout;
}

void Text::Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) {
    if (text.empty()) return;
    float ppu = pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 1.0f;
    const TextLayout& layout = Layout(rect, ppu);
    std::shared_ptr<Font> f = ResolvedFont();
    if (!f || layout.glyphs.empty()) return;
    // Fetched after Layout, which may have added glyphs to the atlas.
    mesh.texture = f->AtlasTexture();
    // Pixels from the box's top left, y down, to the rectangle's own space, y up.
    glm::vec2 topLeft(rect.x, rect.y + rect.height);
    float inv = 1.0f / ppu;
    for (const LaidGlyph& g : layout.glyphs) {
        if (g.max.x <= g.min.x || g.max.y <= g.min.y) continue;
        // The y axis flips, so a glyph's max.y becomes the low edge. In a box 100 high at y 0 and
        // 2 pixels per unit, glyph rows 10..30 become 85..95.
        glm::vec2 lo(topLeft.x + g.min.x * inv, topLeft.y - g.max.y * inv);
        glm::vec2 hi(topLeft.x + g.max.x * inv, topLeft.y - g.min.y * inv);
        mesh.AddRect(lo, hi, g.uvMin, g.uvMax, color);
    }
}

glm::vec2 Text::PreferredSize() {
    std::shared_ptr<Font> f = ResolvedFont();
    if (!f) return glm::vec2(0.0f);
    TextSettings s;
    s.pixelSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.wrap = false;
    s.truncate = false;
    // The trailing false below skips rasterising, so measuring adds no glyphs to the atlas.
    s.extents = glm::vec2(1e6f);
    return TextLayout::Build(*f, text, s, false).size;
}

}  // namespace engine
