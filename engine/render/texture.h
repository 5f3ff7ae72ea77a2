// `Texture`: an RGBA8 image on the CPU with a lazily made GPU copy. Works headless (the GPU
// copy is made on first use by the renderer, never without a GL context). Shared by
// shared_ptr between sprites, materials and UI images.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Texture {
public:
    // Pixels are rows top to bottom, 4 bytes each.
    static std::shared_ptr<Texture> FromRGBA(int width, int height, std::vector<uint8_t> rgba);
    // A PNG through the resource roots; nothing (logged with the path) when missing or bad.
    static std::shared_ptr<Texture> Load(std::string_view resourcePath);
    // A 1x1 white texture.
    static const std::shared_ptr<Texture>& White();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    // Replaces the pixels (same size or new size); the GPU copy follows on next use.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    bool filterLinear = true;
    bool wrapRepeat = false;
    // A mip chain when filtered linearly; off for images drawn at their own size (glyphs).
    bool mipmaps = true;

    // Renderer only: the GL name, uploading first if needed. 0 without a GL context.
    unsigned GlName();
    // True for a render texture's colour: its GPU rows run bottom-up, so samplers flip v.
    bool bottomUp() const { return m_renderTarget; }
    // Renderer only: forgets every GL copy (the context is going away).
    static void ReleaseGpuCopies();

private:
    friend class RenderTexture;
    Texture() = default;
    void DeleteGl();
    bool WantsMipmaps() const;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    unsigned m_gl = 0;
    bool m_dirty = true;
    bool m_renderTarget = false;  // GPU-only storage, written by a camera
    uint32_t m_glGeneration = 0;
    bool m_appliedLinear = false;
    bool m_appliedRepeat = false;
    bool m_mipmapped = false;
};

}  // namespace engine
