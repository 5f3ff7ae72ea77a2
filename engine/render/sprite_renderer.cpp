/*
 * Turns a sprite into world-space vertices, indices and draws in a shared draw list. DrawnSize
 * chooses the local size, bounds places that rectangle around the pivot and transforms it, and
 * Collect culls with those bounds before writing a grid of corners and one draw per material slot.
 * bounds and Collect each derive the rectangle from the size and pivot, so a change to one must be
 * made in the other or culling will no longer match what is drawn.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/draw_list.h"

namespace engine {

glm::vec2 SpriteRenderer::DrawnSize() const {
    // Both components must be positive for `size` to win; (3, 0) still falls through to the
    // picture's size. A 200x100 picture at 100 pixels per unit gives 2x1.
    if (size.x > 0.0f && size.y > 0.0f) return size;
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    if (!sprite) return glm::vec2(1.0f);
    return glm::vec2(static_cast<float>(sprite->width()), static_cast<float>(sprite->height())) /
           ppu;
}

Bounds SpriteRenderer::bounds() const {
    glm::vec2 s = DrawnSize();
    // The pivot lands on the local origin: with pivot (0.5, 0.5) and size (2, 1) the quad runs
    // from (-1, -0.5) to (1, 0.5).
    glm::vec2 lo = -pivot * s;
    Bounds local;
    local.SetMinMax(glm::vec3(lo, 0.0f), glm::vec3(lo + s, 0.0f));
    return TransformBounds(local, transform().localToWorldMatrix());
}

void SpriteRenderer::Collect(DrawList& list) {
    Bounds world = bounds();
    if (!list.Visible(world)) return;
    glm::vec2 s = DrawnSize();
    glm::vec2 lo = -pivot * s;

    // Column and row edges: two for a simple sprite, four for a sliced one.
    float xs[4], ys[4], us[4], vs[4];
    int columns = 2, rows = 2;
    xs[0] = lo.x;
    xs[1] = lo.x + s.x;
    ys[0] = lo.y;
    ys[1] = lo.y + s.y;
    us[0] = 0.0f;
    us[1] = 1.0f;
    vs[0] = 0.0f;
    vs[1] = 1.0f;
    if (drawMode == SpriteDrawMode::Sliced && sprite &&
        glm::any(glm::greaterThan(border, glm::vec4(0.0f)))) {
        float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
        glm::vec2 texSize(static_cast<float>(sprite->width()),
                          static_cast<float>(sprite->height()));
        // Negative borders count as none. The fit factors below compare the two borders of an axis
        // with the quad: 60 + 60 pixels at 100 per unit need 1.2 units, so on a quad 0.6 wide the
        // factor is 0.5, each border takes 0.3 and the middle column has no width. The 1e-6 floor
        // avoids dividing by zero on an axis without borders.
        glm::vec4 b = glm::max(border, glm::vec4(0.0f));
        // Borders wider than the quad shrink together.
        float fitX = std::min(1.0f, s.x / std::max(1e-6f, (b.x + b.z) / ppu));
        float fitY = std::min(1.0f, s.y / std::max(1e-6f, (b.y + b.w) / ppu));
        columns = rows = 4;
        xs[3] = lo.x + s.x;
        xs[1] = lo.x + b.x / ppu * fitX;
        xs[2] = xs[3] - b.z / ppu * fitX;
        ys[3] = lo.y + s.y;
        ys[1] = lo.y + b.y / ppu * fitY;
        ys[2] = ys[3] - b.w / ppu * fitY;
        // Texture coordinates use the full border even when the quad squeezed it, so a narrow quad
        // shows the whole border compressed, not cropped. A 20 pixel border on a 100 pixel picture
        // ends at 0.2.
        us[1] = b.x / texSize.x;
        us[2] = 1.0f - b.z / texSize.x;
        us[3] = 1.0f;
        vs[1] = b.y / texSize.y;
        vs[2] = 1.0f - b.w / texSize.y;
        vs[3] = 1.0f;
    }

    const glm::mat4& m = transform().localToWorldMatrix();
    glm::vec3 normal = glm::normalize(glm::vec3(m * glm::vec4(0, 0, -1, 0)));
    uint8_t packed[4];
    PackColor(color, packed);
    // Both must be read before anything is appended: the list is shared, so the indices below have
    // to be offset past the vertices already in it.
    uint32_t base = list.BaseVertex();
    uint32_t firstIndex = list.IndexCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            GpuVertex v;
            v.position = glm::vec3(m * glm::vec4(xs[c], ys[r], 0.0f, 1.0f));
            v.normal = normal;
            std::copy(packed, packed + 4, v.color);
            // Flipping mirrors the texture coordinates and leaves the positions alone, so the
            // triangle winding does not change.
            v.uv = {flipX ? 1.0f - us[c] : us[c], flipY ? 1.0f - vs[r] : vs[r]};
            list.vertices().push_back(v);
        }
    }
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            // Vertices were written row by row from the bottom. With four columns, the cell at row
            // 1, column 2 has corners base + 6, 7, 10 and 11.
            uint32_t bl = base + r * columns + c;
            uint32_t br = bl + 1;
            uint32_t tl = bl + columns;
            uint32_t tr = tl + 1;
            // Clockwise seen from -Z, the side the sprite faces.
            list.indices().insert(list.indices().end(), {tl, tr, br, br, bl, tl});
        }
    }
    size_t slots = std::max<size_t>(1, sharedMaterials.size());
    for (size_t i = 0; i < slots; ++i) {
        // Each slot draws the same quad; the first add owns the indices just written.
        if (i > 0) {
            // Copies the previous slot's range, which reaches to the end of the list, so the count
            // is taken before the loop appends. With six indices starting at 0, slot 1 gets 6 to
            // 11 and slot 2 copies those to 12 to 17.
            uint32_t copyFrom = firstIndex;
            uint32_t count = list.IndexCount() - copyFrom;
            firstIndex = list.IndexCount();
            for (uint32_t k = 0; k < count; ++k)
                list.indices().push_back(list.indices()[copyFrom + k]);
        }
        list.AddGeometry(SlotMaterial(i, Material::DefaultSprite()), sprite.get(), firstIndex,
                         world.center, *this, sortingOrder);
    }
}

}  // namespace engine
