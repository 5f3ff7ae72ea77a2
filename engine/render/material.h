// `Material`: how a surface is shaded: the shader, a colour tint, a main texture with offset
// and tiling, and whether it is transparent. Shared by shared_ptr between renderers; `Copy`
// makes a private one to edit without touching the others.
//
// Meshes show their front: triangles wound clockwise seen from the front (the side
// `Mesh::RecalculateNormals` points to). UVs have v = 0 at the bottom of the image.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace engine {

enum class MaterialShader {
    Lit,            // vertex colour × tint, lit by the sun and the ambient colour (flat faces)
    Unlit,          // vertex colour × tint
    LitTextured,    // texture × vertex colour × tint, lit
    UnlitTextured,  // texture × vertex colour × tint
};

enum class BlendMode {
    Alpha,     // colour over what is behind by alpha
    Additive,  // adds colour × alpha (glows, aurora)
};

enum class CullMode { Back, Front, Off };

class Material {
public:
    static std::shared_ptr<Material> Create(MaterialShader shader = MaterialShader::Lit,
                                            const Color& color = Color::kWhite);
    // A private copy with the same values.
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    std::string name;
    MaterialShader shader = MaterialShader::Lit;
    Color color = Color::kWhite;
    std::shared_ptr<Texture> mainTexture;  // none: white
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    // Blended, no depth writes, drawn after the opaque ones from back to front. Vertex and
    // tint alpha only show on transparent materials.
    bool transparent = false;
    BlendMode blend = BlendMode::Alpha;
    CullMode cull = CullMode::Back;
    // Off for a backdrop behind everything: it skips the depth buffer's reads and writes.
    bool depthTest = true;
    int renderQueue = -1;  // -1: 2000 when opaque, 3000 when transparent; lower draws first

    int RenderQueue() const { return renderQueue >= 0 ? renderQueue : (transparent ? 3000 : 2000); }
    bool textured() const {
        return shader == MaterialShader::LitTextured || shader == MaterialShader::UnlitTextured;
    }
    bool lit() const {
        return shader == MaterialShader::Lit || shader == MaterialShader::LitTextured;
    }

    // Named properties as data files and effects spell them: "_Color", "_MainTex". Unknown
    // names are logged and ignored.
    void SetColor(std::string_view property, const Color& value);
    void SetTextureOffset(std::string_view property, glm::vec2 offset);
    void SetTextureScale(std::string_view property, glm::vec2 scale);
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);

    // Built-in materials of the line, trail, particle and sprite renderers.
    static const std::shared_ptr<Material>& DefaultLit();
    static const std::shared_ptr<Material>& DefaultLine();
    static const std::shared_ptr<Material>& DefaultParticle();
    static const std::shared_ptr<Material>& DefaultSprite();
};

}  // namespace engine
