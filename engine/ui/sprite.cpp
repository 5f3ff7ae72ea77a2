/*
 * Sprites pair a texture with an optional pixel rectangle, and both size and texture coordinates
 * fall back to the whole texture when that rectangle has no area.
 */
#include "engine/ui/sprite.h"

#include "engine/render/texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, glm::vec4 border) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->border = border;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view resourcePath, glm::vec4 border) {
    std::shared_ptr<Texture> texture = Texture::Load(resourcePath);
    if (!texture) return nullptr;
    return Create(std::move(texture), border);
}

glm::vec2 Sprite::size() const {
    // Both dimensions must be positive; a rectangle with only one set counts as unset.
    if (rect.z > 0.0f && rect.w > 0.0f) return glm::vec2(rect.z, rect.w);
    if (!texture) return glm::vec2(0.0f);
    return glm::vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

glm::vec4 Sprite::uv() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0 || rect.z <= 0.0f ||
        rect.w <= 0.0f) {
        return glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    }
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // A rectangle of (32, 0, 64, 64) in a 256 by 128 texture gives (0.125, 0, 0.375, 0.5).
    return glm::vec4(rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h);
}

}  // namespace engine
