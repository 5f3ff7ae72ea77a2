/*
 * Creates materials, edits them by property name and holds the built-in defaults. Each setter maps
 * a known name to a public field and sends anything else to one warning helper, leaving the
 * material unchanged. The defaults are built on first use and then shared for the rest of the
 * process, so an edit to one reaches every renderer drawing with it; Copy() gives one that can be
 * changed alone.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

void Unknown(std::string_view what, std::string_view property) {
    Log::Warning("Material::" + std::string(what) + ": no property '" + std::string(property) +
                 "'; ignored");
}

// A soft round dot, so particles are not squares.
std::shared_ptr<Texture> MakeDot() {
    const int size = 32;
    std::vector<uint8_t> rgba(size * size * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Texel centres map into -1..1, which keeps the dot symmetric: x = 0 gives -0.96875
            // and x = 31 gives 0.96875.
            float dx = (x + 0.5f) / size * 2.0f - 1.0f;
            float dy = (y + 0.5f) / size * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Smoothstep eases the fade at both the centre and the rim: a = 0.5 stays 0.5 and is
            // stored as 128, while a = 0.25 drops to 0.15625.
            a = a * a * (3.0f - 2.0f * a);
            // Only alpha changes; red, green and blue stay 255, so the rim fades out without
            // darkening.
            rgba[(y * size + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    return Texture::FromRGBA(size, size, std::move(rgba));
}

}  // namespace

std::shared_ptr<Material> Material::Create(MaterialShader shader, const Color& color) {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->color = color;
    return m;
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == "_Color" || property == "_TintColor" || property == "_BaseColor") {
        color = value;
    } else {
        Unknown("SetColor", property);
    }
}

void Material::SetTextureOffset(std::string_view property, glm::vec2 offset) {
    if (property == "_MainTex") {
        mainTextureOffset = offset;
    } else {
        Unknown("SetTextureOffset", property);
    }
}

void Material::SetTextureScale(std::string_view property, glm::vec2 scale) {
    if (property == "_MainTex") {
        mainTextureScale = scale;
    } else {
        Unknown("SetTextureScale", property);
    }
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == "_MainTex") {
        mainTexture = std::move(texture);
    } else {
        Unknown("SetTexture", property);
    }
}

const std::shared_ptr<Material>& Material::DefaultLit() {
    static const std::shared_ptr<Material> m = [] {
        auto made = Create(MaterialShader::Lit);
        made->name = "Default-Lit";
        return made;
    }();
    return m;
}

const std::shared_ptr<Material>& Material::DefaultLine() {
    static const std::shared_ptr<Material> m = [] {
        auto made = Create(MaterialShader::Unlit);
        made->name = "Default-Line";
        // Blending lets the alpha of the line's colours show, and with culling off the strip draws
        // whichever way it winds.
        made->transparent = true;
        made->cull = CullMode::Off;
        return made;
    }();
    return m;
}

const std::shared_ptr<Material>& Material::DefaultParticle() {
    static const std::shared_ptr<Material> m = [] {
        auto made = Create(MaterialShader::UnlitTextured);
        made->name = "Default-Particle";
        made->mainTexture = MakeDot();
        made->transparent = true;
        made->cull = CullMode::Off;
        return made;
    }();
    return m;
}

const std::shared_ptr<Material>& Material::DefaultSprite() {
    static const std::shared_ptr<Material> m = [] {
        // No texture is set here, which counts as plain white.
        auto made = Create(MaterialShader::UnlitTextured);
        made->name = "Default-Sprite";
        made->transparent = true;
        made->cull = CullMode::Off;
        return made;
    }();
    return m;
}

}  // namespace engine
