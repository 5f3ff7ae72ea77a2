// `Sprite`: a picture for UI images: a texture, the part of it to show and, for sliced
// drawing, the borders that keep their size while the middle stretches. Shared by shared_ptr
// between images; the texture is shared with whoever else uses it.
#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Texture;

struct Sprite {
    std::shared_ptr<Texture> texture;
    glm::vec4 rect{0.0f};    // x, y (from the texture's top left), width, height in pixels; 0: all
    glm::vec4 border{0.0f};  // left, bottom, right, top in pixels
    float pixelsPerUnit = 100.0f;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                          glm::vec4 border = glm::vec4(0.0f));
    // A PNG through the resources; null (logged by the texture loader) when missing.
    static std::shared_ptr<Sprite> Load(std::string_view resourcePath,
                                        glm::vec4 border = glm::vec4(0.0f));

    // Pixel size of the shown part; zero without a texture.
    glm::vec2 size() const;
    // Texture coordinates of the shown part: (u0, v0) top left, (u1, v1) bottom right.
    glm::vec4 uv() const;
    bool HasBorder() const { return border != glm::vec4(0.0f); }
};

}  // namespace engine
