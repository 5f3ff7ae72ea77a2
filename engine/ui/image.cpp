/*
 * Turns a sprite, or a plain colour without one, into quads. Populate sets the texture, then
 * either hands over to Sliced for up to nine patches or adjusts one pair of corners and texture
 * coordinates and adds a single quad. Sliced also reads the canvas scaler, since border thickness
 * depends on the root canvas's reference pixels per unit.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    // A sprite 300 pixels wide at 200 pixels per unit becomes 150 units wide. The lower bound
    // keeps a zero setting from dividing by zero.
    rt->SetSize(sprite->size() * (100.0f / std::max(sprite->pixelsPerUnit, 0.001f)));
}

void Image::Populate(UiMesh& mesh, const UiRect& rect, float) {
    mesh.texture = sprite ? sprite->texture : nullptr;
    glm::vec4 uv = sprite ? sprite->uv() : glm::vec4(0, 0, 1, 1);
    glm::vec2 lo = rect.min(), hi = rect.max();
    // A Sliced image without a border falls through and is drawn as one quad, where preserveAspect
    // still applies.
    if (type == Type::Sliced && sprite && sprite->HasBorder()) {
        Sliced(mesh, rect);
        return;
    }
    if (type == Type::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        if (fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture range are cut by the same fraction, so the sprite is cropped
            // rather than squeezed: width 200 at 0.25 keeps 50 units and a quarter of the u range.
            float cut = rect.width * f, ucut = (uv.z - uv.x) * f;
            if (fillOrigin == 0) {
                hi.x = lo.x + cut;
                uv.z = uv.x + ucut;
            } else {
                lo.x = hi.x - cut;
                uv.x = uv.z - ucut;
            }
        } else {
            // v runs down the texture while y runs up the screen.
            float cut = rect.height * f, vcut = (uv.w - uv.y) * f;
            // Filling from the bottom keeps the sprite's lower part, which has the larger v, so
            // the upper texture edge moves.
            if (fillOrigin == 0) {
                hi.y = lo.y + cut;
                uv.y = uv.w - vcut;
            } else {
                lo.y = hi.y - cut;
                uv.w = uv.y + vcut;
            }
        }
    } else if (preserveAspect && sprite) {
        glm::vec2 s = sprite->size();
        if (s.x > 0.0f && s.y > 0.0f && rect.width > 0.0f && rect.height > 0.0f) {
            float spriteAspect = s.x / s.y, rectAspect = rect.width / rect.height;
            glm::vec2 size = rect.size();
            // A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1: the width stays 100
            // and the height becomes 50.
            if (spriteAspect > rectAspect) {
                size.y = rect.width / spriteAspect;
            } else {
                size.x = rect.height * spriteAspect;
            }
            lo = rect.center() - size * 0.5f;
            hi = rect.center() + size * 0.5f;
        }
    }
    mesh.AddRect(lo, hi, {uv.x, uv.y}, {uv.z, uv.w}, color);
}

void Image::Sliced(UiMesh& mesh, const UiRect& rect) const {
    const Sprite& s = *sprite;
    float referencePpu = 100.0f;
    if (Canvas* c = canvas()) {
        if (auto* scaler = c->rootCanvas()->GetComponent<CanvasScaler>())
            referencePpu = scaler->referencePixelsPerUnit;
    }
    float unitsPerPixel = referencePpu / std::max(s.pixelsPerUnit, 0.001f) /
                          std::max(pixelsPerUnitMultiplier, 0.001f);
    // left, bottom, right, top in rectangle units, shrunk together when they do not fit.
    glm::vec4 b = s.border * unitsPerPixel;
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves the middle
    // column empty.
    if (b.x + b.z > rect.width && b.x + b.z > 0.0f) {
        float k = rect.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > rect.height && b.y + b.w > 0.0f) {
        float k = rect.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    glm::vec4 uv = s.uv();
    glm::vec2 px = s.size();
    glm::vec2 texSize = s.texture && s.texture->width() > 0
                            ? glm::vec2(static_cast<float>(s.texture->width()),
                                        static_cast<float>(s.texture->height()))
                            : px;
    // Taken from the unscaled border, so a shrunk border still shows all of its part of the
    // sprite.
    glm::vec4 ub = glm::vec4(s.border.x / texSize.x, s.border.y / texSize.y, s.border.z / texSize.x,
                             s.border.w / texSize.y);
    float xs[4] = {rect.x, rect.x + b.x, rect.x + rect.width - b.z, rect.x + rect.width};
    float ys[4] = {rect.y, rect.y + b.y, rect.y + rect.height - b.w, rect.y + rect.height};
    float us[4] = {uv.x, uv.x + ub.x, uv.z - ub.z, uv.z};
    // Texture rows run top down: the bottom edge of the rectangle is the bottom of the sprite.
    float vs[4] = {uv.w, uv.w - ub.y, uv.y + ub.w, uv.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Patches without area, such as those of a zero border or a squeezed-out middle, add
            // no quad.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            mesh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                         {us[i + 1], vs[j]}, color);
        }
    }
}

}  // namespace engine
