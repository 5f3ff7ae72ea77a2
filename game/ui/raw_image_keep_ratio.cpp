/*
 * Refits the image's texture rectangle when the image gets another texture, not in every frame.
 * `Update` finds the image, compares its texture with the remembered one and leaves the arithmetic
 * to the static `Fit`.
 */
#include "game/ui/raw_image_keep_ratio.h"

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/raw_image.h"

namespace twin {

engine::UiRect RawImageKeepAspect::Fit(engine::UiRect uv, float textureAspect, float rectAspect) {
    if (textureAspect <= 0.0f || rectAspect <= 0.0f) return uv;
    const float r = textureAspect / rectAspect;
    // A 2:1 texture in a square gives r = 2: y = -0.5 and height = 2, so the texture fills the
    // middle half of the height.
    if (r > 1.0f) {
        uv.y = (r - 1.0f) * -0.5f;
        uv.height = r;
    } else {
        uv.x = (1.0f / r - 1.0f) * -0.5f;
        uv.width = 1.0f / r;
    }
    return uv;
}

void RawImageKeepAspect::Update() {
    if (!_rawImage) _rawImage = GetComponent<engine::RawImage>();
    engine::RawImage* image = _rawImage.Get();
    if (!image) return;
    const std::shared_ptr<engine::Texture>& texture = image->texture;
    // Compared by identity: a texture made later at a dead one's address is still new.
    if (m_fitted && !lastTexture.owner_before(texture) && !texture.owner_before(lastTexture) &&
        (texture || lastTexture.expired()))
        return;
    // Held weakly, so remembering the texture does not keep it alive after the image lets go.
    lastTexture = texture;
    m_fitted = true;
    auto* rt = GetComponent<engine::RectTransform>();
    if (!texture || !rt) return;
    const engine::UiRect rect = rt->rect();
    if (rect.height <= 0.0f || texture->height() <= 0) return;
    const float ta = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    image->uvRect = Fit(image->uvRect, ta, rect.width / rect.height);
}

}  // namespace twin
