/*
 * Rasterises glyphs through FreeType on demand and packs them into one coverage atlas per font,
 * handed out as a white texture with the coverage in alpha. Load keeps each face in a process-wide
 * registry; GetGlyph fills a cache keyed by code point and pixel size, and AtlasTexture rebuilds
 * the texture once the version has moved. Measuring through Advance, Kerning and GetMetrics leaves
 * the atlas alone. The face has one current pixel size, so these methods go through SetSize before
 * asking FreeType for sized data. Fetch the glyphs before the texture, or new ones are absent from
 * it.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// The menu's texts fill about a quarter of this in either face; the atlas doubles when it must.
constexpr int kAtlasStart = 256;
constexpr int kAtlasLimit = 2048;
constexpr int kPadding = 1;
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

// Fonts live for the whole process, and so does FreeType: never torn down, so no face outlives
// the library and no texture is released after the GL context is gone.
struct Registry {
    FT_Library library = nullptr;
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    // Paths whose error is already logged. This silences repeats but does not stop a later Load
    // from trying the file again.
    std::set<std::string, std::less<>> failed;
};

Registry& Fonts() {
    static Registry* registry = [] {
        auto* r = new Registry;
        if (FT_Init_FreeType(&r->library) != 0) {
            Log::Error("Font: FreeType could not start; texts draw nothing");
            r->library = nullptr;
        }
        return r;
    }();
    return *registry;
}

uint64_t GlyphKey(uint32_t codepoint, int pixelSize) {
    // The size fills the high 32 bits and the code point the low ones, so 'A' (65) at 16 pixels is
    // 16 * 2^32 + 65 and no two pairs collide.
    return (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
}

std::shared_ptr<Font> LoadDefault(const char* file) {
    std::string relative = std::string("fonts/") + file;
    if (Resources::Find(relative)) return Font::Load(relative);
    static std::set<std::string> warned;
    if (warned.insert(relative).second) {
        Log::Warning("Font: " + relative +
                     " is not beside the assets (build the content target); using " +
                     kSystemFontDir + file);
    }
    return Font::Load(std::string(kSystemFontDir) + file);
}

}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
};

Font::Font() : m_face(std::make_unique<Face>()) {}

Font::~Font() {
    // The face is null when Load gave up on a font it had already constructed.
    if (m_face->face) FT_Done_Face(m_face->face);
}

std::shared_ptr<Font> Font::Load(std::string_view resourcePath) {
    Registry& reg = Fonts();
    if (auto it = reg.fonts.find(resourcePath); it != reg.fonts.end()) return it->second;
    auto fail = [&](const std::string& why) -> std::shared_ptr<Font> {
        if (reg.failed.insert(std::string(resourcePath)).second) {
            Log::Error("Font: " + std::string(resourcePath) + ": " + why +
                       "; texts in it draw nothing");
        }
        return nullptr;
    };
    if (!reg.library) return fail("FreeType is not running");
    auto path = Resources::Find(resourcePath);
    if (!path) return fail("not found under the resource roots");
    std::error_code ec;
    // On failure file_size returns the largest value, not 0, so ec catches an unreadable file; it
    // is tested second because the call sets it.
    if (std::filesystem::file_size(*path, ec) == 0 || ec) return fail("empty or unreadable");

    std::shared_ptr<Font> font(new Font());
    // FreeType maps the file itself: only the tables and outlines in use become resident.
    if (FT_New_Face(reg.library, path->string().c_str(), 0, &font->m_face->face) != 0) {
        font->m_face->face = nullptr;
        return fail("not a font FreeType reads");
    }
    FT_Select_Charmap(font->m_face->face, FT_ENCODING_UNICODE);
    font->m_path = std::string(resourcePath);
    font->StartOver(kAtlasStart, kAtlasStart);
    reg.fonts.emplace(font->m_path, font);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // The first result is kept for the whole process, a null one included, so a failed default is
    // not looked up again here.
    static std::shared_ptr<Font> font = LoadDefault("DejaVuSans.ttf");
    return font;
}

std::shared_ptr<Font> Font::DefaultBold() {
    static std::shared_ptr<Font> font = LoadDefault("DejaVuSans-Bold.ttf");
    return font;
}

bool Font::SetSize(int pixelSize) {
    if (pixelSize == m_currentSize) return true;
    if (FT_Set_Pixel_Sizes(m_face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    m_currentSize = pixelSize;
    return true;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (auto it = m_metrics.find(pixelSize); it != m_metrics.end()) return it->second;
    Metrics m;
    if (SetSize(pixelSize)) {
        const FT_Size_Metrics& sm = m_face->face->size->metrics;
        // FreeType gives these in 1/64 pixel: 832 becomes 13 pixels.
        m.ascender = static_cast<float>(sm.ascender) / 64.0f;
        m.descender = static_cast<float>(sm.descender) / 64.0f;
        m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    }
    m_metrics.emplace(pixelSize, m);
    return m;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return FT_Get_Char_Index(m_face->face, codepoint) != 0;
}

float Font::Advance(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    uint64_t key = GlyphKey(codepoint, pixelSize);
    // A rasterised glyph already knows its advance; otherwise a separate cache answers, so
    // measuring text takes no atlas space. The load flags match GetGlyph's, which keeps measured
    // and drawn widths equal.
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second.advance;
    if (auto it = m_advances.find(key); it != m_advances.end()) return it->second;
    float advance = 0.0f;
    if (SetSize(pixelSize) && FT_Load_Char(m_face->face, codepoint, FT_LOAD_DEFAULT) == 0) {
        advance = static_cast<float>(m_face->face->glyph->advance.x) / 64.0f;
    }
    m_advances.emplace(key, advance);
    return advance;
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) {
    FT_Face face = m_face->face;
    if (!FT_HAS_KERNING(face) || !SetSize(std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize)))
        return 0.0f;
    FT_Vector delta{0, 0};
    // The offset is in 1/64 pixel at the size just set; -64 pulls the pair one pixel together.
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &delta) != 0) {
        return 0.0f;
    }
    return static_cast<float>(delta.x) / 64.0f;
}

void Font::StartOver(int width, int height) {
    m_atlasWidth = width;
    m_atlasHeight = height;
    m_atlas.assign(static_cast<size_t>(width) * height, 0);
    // The cached places point into the wiped atlas, so they must go with it. Metrics and advances
    // do not depend on the atlas and stay.
    m_glyphs.clear();
    m_shelf = glm::ivec2(0);
    m_shelfHeight = 0;
    ++m_generation;
    ++m_version;
}

bool Font::Pack(glm::ivec2 size, glm::ivec2& at) {
    // The gap on the right and below keeps linear filtering from picking up a neighbour's pixels.
    glm::ivec2 need = size + glm::ivec2(kPadding);
    if (need.x > m_atlasWidth) return false;
    // Glyphs fill shelves from left to right. In a 256 wide atlas with the shelf at x 250, a 10
    // pixel glyph needs 11, reaches 261 and opens a new shelf below the tallest glyph of this one.
    if (m_shelf.x + need.x > m_atlasWidth) {
        m_shelf = glm::ivec2(0, m_shelf.y + m_shelfHeight);
        m_shelfHeight = 0;
    }
    if (m_shelf.y + need.y > m_atlasHeight) return false;
    at = m_shelf;
    m_shelf.x += need.x;
    m_shelfHeight = std::max(m_shelfHeight, need.y);
    return true;
}

// Don't hold the returned reference across another GetGlyph call: that one may start the atlas
// over and clear the cache.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;

    Glyph g;
    FT_Face face = m_face->face;
    if (!SetSize(pixelSize) || FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        // The failure is cached too, so FreeType is not asked again for this glyph until the atlas
        // starts over.
        return m_glyphs.emplace(key, g).first->second;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearing =
        glm::vec2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top));
    g.size = glm::ivec2(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    // A space has an advance but no bitmap, and takes no room in the atlas.
    if (g.size.x > 0 && g.size.y > 0) {
        glm::ivec2 at;
        if (!Pack(g.size, at)) {
            // Grow while we may; past the limit start over with only the glyphs asked from now on.
            if (m_atlasWidth < kAtlasLimit) {
                std::vector<uint8_t> old = std::move(m_atlas);
                int oldWidth = m_atlasWidth, oldHeight = m_atlasHeight;
                m_atlasWidth *= 2;
                m_atlasHeight *= 2;
                m_atlas.assign(static_cast<size_t>(m_atlasWidth) * m_atlasHeight, 0);
                // Rows are copied singly because the stride doubles: going from 256 to 512 wide,
                // row 1 moves from offset 256 to 512.
                for (int y = 0; y < oldHeight; ++y) {
                    std::memcpy(&m_atlas[static_cast<size_t>(y) * m_atlasWidth],
                                &old[static_cast<size_t>(y) * oldWidth],
                                static_cast<size_t>(oldWidth));
                }
                // Old glyphs keep their pixel places; the packer moves on below them.
                m_shelf = glm::ivec2(0, oldHeight);
                m_shelfHeight = 0;
                // Pixel places survive growth but their fractions of the atlas do not: x 64 is
                // 0.25 of 256 and 0.125 of 512. The new generation marks texture coordinates
                // computed earlier as stale.
                ++m_generation;
            } else {
                StartOver(m_atlasWidth, m_atlasHeight);
            }
            if (!Pack(g.size, at)) {
                g.size = glm::ivec2(0);  // larger than the whole atlas: draw nothing
                return m_glyphs.emplace(key, g).first->second;
            }
        }
        g.atlasPosition = at;
        for (int y = 0; y < g.size.y; ++y) {
            // The pitch is the bitmap's stride in bytes and can exceed its width, so the rows
            // cannot be copied as one block.
            const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            std::memcpy(&m_atlas[static_cast<size_t>(at.y + y) * m_atlasWidth + at.x], row,
                        static_cast<size_t>(g.size.x));
        }
        ++m_version;
    }
    return m_glyphs.emplace(key, g).first->second;
}

const std::shared_ptr<Texture>& Font::AtlasTexture() {
    // Many glyphs added between two calls cost a single rebuild.
    if (m_textureVersion == m_version && m_texture) return m_texture;
    std::vector<uint8_t> rgba(m_atlas.size() * 4, 255);
    for (size_t i = 0; i < m_atlas.size(); ++i)
        rgba[i * 4 + 3] = m_atlas[i];
    if (!m_texture) {
        m_texture = Texture::FromRGBA(m_atlasWidth, m_atlasHeight, std::move(rgba));
    } else {
        // Refilling the same object lets those already holding the texture see the new atlas.
        m_texture->SetPixels(m_atlasWidth, m_atlasHeight, std::move(rgba));
    }
    m_texture->filterLinear = true;
    // Glyphs are drawn at the size they were rasterised; smaller levels would only blur them
    // into their neighbours, and the atlas is uploaded again whenever it gains a glyph.
    m_texture->mipmaps = false;
    m_textureVersion = m_version;
    return m_texture;
}

}  // namespace engine
