// `RenderTexture`: an offscreen colour + depth target a camera draws into (card previews,
// screenshots of one view). Its colour is a `Texture` that UI images and materials can show.
// Shared by shared_ptr; it owns its framebuffer, made on first use by the renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

class RenderTexture {
public:
    // Sizes are clamped to 1..8192 (logged).
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    // A new target of the same size (a pool made from a template's texture).
    std::shared_ptr<RenderTexture> Clone() const { return Create(m_width, m_height); }

    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    void SetSize(int width, int height);
    const std::shared_ptr<Texture>& colorTexture() const { return m_color; }

    // What the last camera drew, top row first; false (logged) without a GL context.
    bool ReadPixels(std::vector<uint8_t>& rgba);
    // The colour as an opaque PNG.
    bool SavePng(const std::string& path);

    // Renderer only: the framebuffer, made or remade as needed; 0 without a GL context or
    // when the driver refuses it (logged).
    unsigned Framebuffer();

private:
    RenderTexture() = default;
    void DeleteGl();
    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<Texture> m_color;
    unsigned m_fbo = 0;
    unsigned m_depth = 0;
    unsigned m_attachedColor = 0;
    int m_builtWidth = 0;
    int m_builtHeight = 0;
    uint32_t m_glGeneration = 0;
};

}  // namespace engine
