/*
 * Keeps a colour texture and a depth renderbuffer joined in one framebuffer and reads the drawn
 * result back. SetSize only records the wanted size; the framebuffer follows when Framebuffer next
 * runs and compares the size, colour name and context generation it was built with against the
 * current ones. ReadPixels goes through Framebuffer, and SavePng through ReadPixels, so both fail
 * without an active GL context.
 */
#include "engine/render/render_texture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/image_io.h"
#include "engine/render/gl_context.h"

namespace engine {
namespace {

int ClampSize(int value, const char* what) {
    int clamped = std::clamp(value, 1, 8192);
    if (clamped != value) {
        Log::Warning(std::string("RenderTexture: ") + what + " " + std::to_string(value) +
                     " out of 1..8192; using " + std::to_string(clamped));
    }
    return clamped;
}

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    std::shared_ptr<RenderTexture> rt(new RenderTexture());
    rt->m_color = std::shared_ptr<Texture>(new Texture());
    rt->m_color->m_renderTarget = true;
    rt->SetSize(width, height);
    return rt;
}

RenderTexture::~RenderTexture() {
    DeleteGl();
}

void RenderTexture::SetSize(int width, int height) {
    m_width = ClampSize(width, "width");
    m_height = ClampSize(height, "height");
    if (m_color->m_width != m_width || m_color->m_height != m_height) {
        m_color->m_width = m_width;
        m_color->m_height = m_height;
        m_color->m_dirty = true;
    }
}

// Deletes only while the generation that made the names is still current, since in a newer context
// the same numbers could belong to other objects. The names are zeroed either way, so a second
// call does nothing.
void RenderTexture::DeleteGl() {
    if (GlContext::Active() && m_glGeneration == GlContext::Generation()) {
        if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
        if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    }
    m_fbo = m_depth = m_attachedColor = 0;
}

unsigned RenderTexture::Framebuffer() {
    if (!GlContext::Active()) return 0;
    if (m_glGeneration != GlContext::Generation()) {
        m_fbo = m_depth = m_attachedColor = 0;  // names of a context that is gone
        m_glGeneration = GlContext::Generation();
    }
    unsigned color = m_color->GlName();
    // A changed colour name counts like a changed size: the old framebuffer would still be
    // attached to the previous texture.
    if (m_fbo && color == m_attachedColor && m_builtWidth == m_width && m_builtHeight == m_height) {
        return m_fbo;
    }
    DeleteGl();
    m_glGeneration = GlContext::Generation();
    glGenFramebuffers(1, &m_fbo);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m_width, m_height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // A rebuild leaves framebuffer 0 bound, so callers bind their target after this call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderTexture " + std::to_string(m_width) + "x" + std::to_string(m_height) +
                   ": framebuffer incomplete (status " + std::to_string(status) + ")");
        // Zeroing the names here makes the next call try the build again.
        DeleteGl();
        return 0;
    }
    m_attachedColor = color;
    m_builtWidth = m_width;
    m_builtHeight = m_height;
    return m_fbo;
}

bool RenderTexture::ReadPixels(std::vector<uint8_t>& rgba) {
    if (!GlContext::Active()) {
        Log::Error("RenderTexture::ReadPixels: no GL context (headless)");
        return false;
    }
    unsigned fbo = Framebuffer();
    if (!fbo) return false;
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Alignment 1 adds no padding after a row, so rows lie `stride` bytes apart as the copy below
    // assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t stride = static_cast<size_t>(m_width) * 4;
    std::vector<uint8_t> bottomUp(stride * static_cast<size_t>(m_height));
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    rgba.resize(bottomUp.size());
    // GL returns the bottom row first, so rows are mirrored: with a height of 4, output row 0
    // comes from source row 3.
    for (int y = 0; y < m_height; ++y) {
        std::copy_n(bottomUp.data() + static_cast<size_t>(m_height - 1 - y) * stride, stride,
                    rgba.data() + static_cast<size_t>(y) * stride);
    }
    return true;
}

bool RenderTexture::SavePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    if (!ReadPixels(rgba)) return false;
    // Alpha is every fourth byte from index 3 (3, 7, 11); blending may have left it below 255.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    std::string error;
    if (!WritePng(path, m_width, m_height, rgba, error)) {
        Log::Error("RenderTexture::SavePng: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
