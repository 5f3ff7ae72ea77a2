#include "engine/render/texture.h"

#include <epoxy/gl.h>
#if !defined(__EMSCRIPTEN__)
#include <stb_image_resize.h>
#endif

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/platform/image_io.h"
#include "engine/platform/resources.h"
#include "engine/render/gl_context.h"

namespace engine {
namespace {

// Textures holding a GL name, so the renderer can drop them all before its context goes.
std::unordered_set<Texture*>& Uploaded() {
    static std::unordered_set<Texture*> set;
    return set;
}

// The range tests come first, so a negative size never reaches the cast to size_t. A 2x3 image
// must have exactly 24 bytes.
bool ValidSize(int width, int height, size_t bytes) {
    return width > 0 && height > 0 && width <= 16384 && height <= 16384 &&
           bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

std::string Describe(int width, int height, size_t bytes) {
    return std::to_string(width) + "x" + std::to_string(height) + " with " + std::to_string(bytes) +
           " bytes";
}

// Levels 1 and on of the bound texture from its pixels. On a phone's or a browser's GPU
// glGenerateMipmap is quick; on llvmpipe its first call compiles a blit shader, a sixth of the
// start. The filter is GL's 2x2 box, weighted by alpha so that clear pixels lend no colour to
// an icon's edge.
void UploadSmallerLevels(int width, int height, const std::vector<uint8_t>& rgba, bool repeat) {
#if defined(__EMSCRIPTEN__)
    (void)width, (void)height, (void)rgba, (void)repeat;
    glGenerateMipmap(GL_TEXTURE_2D);
#else
    const stbir_edge edge = repeat ? STBIR_EDGE_WRAP : STBIR_EDGE_CLAMP;
    std::vector<uint8_t> above, level;
    const uint8_t* source = rgba.data();
    for (int mip = 1; width > 1 || height > 1; ++mip) {
        const int w = std::max(1, width / 2);
        const int h = std::max(1, height / 2);
        level.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbir_resize_uint8_generic(source, width, height, 0, level.data(), w, h, 0, 4, 3, 0, edge,
                                   STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
        above.swap(level);
        source = above.data();
        width = w;
        height = h;
    }
#endif
}

}  // namespace

// Never returns null: a bad size or byte count yields the white pixel instead. No upload happens
// here; a new texture starts dirty, so the first GlName sends the pixels.
std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, std::vector<uint8_t> rgba) {
    std::shared_ptr<Texture> texture(new Texture());
    if (!ValidSize(width, height, rgba.size())) {
        Log::Error("Texture::FromRGBA: bad image " + Describe(width, height, rgba.size()) +
                   "; using 1x1 white");
        width = height = 1;
        rgba.assign(4, 255);
    }
    texture->m_width = width;
    texture->m_height = height;
    texture->m_pixels = std::move(rgba);
    return texture;
}

namespace {

// An icon shared by many buttons would otherwise report the same fault for each of them.
void ReportOnce(std::string_view resourcePath, const std::string& message) {
    // The path alone is the key, so a second, different fault for the same path is not logged. The
    // mutex guards the set when several threads load at once.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    if (reported.emplace(resourcePath).second) Log::Error(message);
}

}  // namespace

// Nothing is cached here: each successful call decodes the file again and returns a separate
// texture, so callers wanting to share one must keep the pointer.
std::shared_ptr<Texture> Texture::Load(std::string_view resourcePath) {
    std::optional<std::filesystem::path> path = Resources::Find(resourcePath);
    if (!path) {
        ReportOnce(resourcePath, "Texture::Load: no file '" + std::string(resourcePath) +
                                     "' under the resource roots");
        return nullptr;
    }
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    if (!ReadPng(path->string(), width, height, rgba, error)) {
        ReportOnce(resourcePath, "Texture::Load: " + error);
        return nullptr;
    }
    return FromRGBA(width, height, std::move(rgba));
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = FromRGBA(1, 1, {255, 255, 255, 255});
    return white;
}

Texture::~Texture() {
    DeleteGl();
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (m_renderTarget) {
        Log::Error("Texture::SetPixels: a render texture's colour is drawn by its camera");
        return;
    }
    if (!ValidSize(width, height, rgba.size())) {
        Log::Error("Texture::SetPixels: bad image " + Describe(width, height, rgba.size()) +
                   "; pixels kept");
        return;
    }
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    // No GL call is made here, so pixels can be replaced without a context.
    m_dirty = true;
}

void Texture::DeleteGl() {
    // A name is deleted only in the context generation that created it; in a later one the same
    // number could belong to another texture.
    if (m_gl != 0 && GlContext::Active() && m_glGeneration == GlContext::Generation()) {
        glDeleteTextures(1, &m_gl);
    }
    m_gl = 0;
    Uploaded().erase(this);
}

void Texture::ReleaseGpuCopies() {
    // The set is emptied by the swap before the loop because DeleteGl erases from it, which would
    // invalidate the iterator if the loop ran over the set itself.
    std::unordered_set<Texture*> all;
    all.swap(Uploaded());
    for (Texture* t : all) {
        t->DeleteGl();
        t->m_dirty = true;
    }
}

bool Texture::WantsMipmaps() const {
    // Render targets change every frame; a single pixel has no smaller level.
    return filterLinear && mipmaps && !m_renderTarget && (m_width > 1 || m_height > 1);
}

unsigned Texture::GlName() {
    if (!GlContext::Active()) return 0;
    if (m_gl != 0 && m_glGeneration != GlContext::Generation()) {
        // Made in a context that is gone: the name means nothing now.
        m_gl = 0;
        m_dirty = true;
    }
    bool fresh = m_gl == 0;
    if (fresh) {
        glGenTextures(1, &m_gl);
        m_glGeneration = GlContext::Generation();
        Uploaded().insert(this);
    }
    glBindTexture(GL_TEXTURE_2D, m_gl);
    if (m_dirty || fresh) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_renderTarget || m_pixels.empty() ? nullptr : m_pixels.data());
        m_mipmapped = false;
        if (WantsMipmaps()) {
            UploadSmallerLevels(m_width, m_height, m_pixels, wrapRepeat);
            m_mipmapped = true;
        }
        m_dirty = false;
        fresh = true;
    }
    if (fresh || m_appliedLinear != filterLinear || m_appliedRepeat != wrapRepeat) {
        if (!m_mipmapped && WantsMipmaps()) {
            // Switched to linear after the upload: the mip chain is needed now.
            UploadSmallerLevels(m_width, m_height, m_pixels, wrapRepeat);
            m_mipmapped = true;
        }
        GLint minFilter =
            filterLinear ? (m_mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        filterLinear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = wrapRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        m_appliedLinear = filterLinear;
        m_appliedRepeat = wrapRepeat;
    }
    return m_gl;
}

}  // namespace engine
