// `Font`: a TrueType face through FreeType, with one glyph atlas shared by every pixel size.
// Glyphs are rasterised on first use; the atlas grows, and when it is full it starts over
// (its generation changes, so texts lay themselves out again). Fonts are loaded once per path
// and live until the process ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture;

class Font {
public:
    // Through the resources; null (logged once per path) when missing or not a font.
    static std::shared_ptr<Font> Load(std::string_view resourcePath);
    // DejaVu Sans and DejaVu Sans Bold, copied beside the assets at build time.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Metrics {
        float ascender = 0.0f;    // pixels above the baseline
        float descender = 0.0f;   // pixels below it (negative)
        float lineHeight = 0.0f;  // baseline to baseline
    };
    struct Glyph {
        glm::ivec2 atlasPosition{0};  // top left in the atlas
        glm::ivec2 size{0};           // bitmap pixels
        glm::vec2 bearing{0.0f};      // pen to the bitmap's left edge, baseline to its top
        float advance = 0.0f;
    };

    Metrics GetMetrics(int pixelSize);
    // Pen advance of a character without rasterising it.
    float Advance(uint32_t codepoint, int pixelSize);
    float Kerning(uint32_t left, uint32_t right, int pixelSize);
    // Rasterises into the atlas on first use. Characters the face lacks give its missing-glyph box.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    bool HasGlyph(uint32_t codepoint) const;

    int atlasWidth() const { return m_atlasWidth; }
    int atlasHeight() const { return m_atlasHeight; }
    // Coverage, one byte per pixel, rows top down.
    const std::vector<uint8_t>& atlasCoverage() const { return m_atlas; }
    // Changes whenever the atlas starts over; glyphs from an older generation are gone.
    uint32_t atlasGeneration() const { return m_generation; }
    // The atlas as white pixels with coverage as alpha, refreshed when glyphs were added.
    const std::shared_ptr<Texture>& AtlasTexture();

    const std::string& path() const { return m_path; }

    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

private:
    struct Face;
    Font();
    bool SetSize(int pixelSize);
    bool Pack(glm::ivec2 size, glm::ivec2& at);
    void StartOver(int width, int height);

    std::string m_path;
    std::unique_ptr<Face> m_face;
    int m_currentSize = 0;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::unordered_map<uint64_t, float> m_advances;
    std::unordered_map<int, Metrics> m_metrics;

    std::vector<uint8_t> m_atlas;
    int m_atlasWidth = 0;
    int m_atlasHeight = 0;
    glm::ivec2 m_shelf{0};  // pen of the packer: x on the current shelf, the shelf's top
    int m_shelfHeight = 0;
    uint32_t m_generation = 0;
    uint64_t m_version = 1;
    uint64_t m_textureVersion = 0;
    std::shared_ptr<Texture> m_texture;
};

}  // namespace engine
