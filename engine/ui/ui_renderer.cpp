/*
 * Converts the elements collected by UiTree into textured quads and submits them to Draw2D. Build
 * fills one mesh per visible graphic, moves its vertices from the graphic's own space to the
 * screen and flips y, since the layout has y up and Draw2D has y down. Emit then sends the items
 * in the same order, so later ones cover earlier ones.
 */
#include "engine/ui/ui_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

namespace engine {

std::vector<UiRenderer::Item> UiRenderer::Build() {
    std::vector<Item> items;
    std::vector<UiElement> elements = UiTree::CollectAll();
    const float height = static_cast<float>(Screen::Height());
    auto flip = [height](glm::vec2 p) { return glm::vec2(p.x, height - p.y); };
    UiMesh mesh;
    for (const UiElement& e : elements) {
        Graphic& g = *e.graphic;
        Color multiply = g.tint();
        multiply.a *= e.group.alpha;
        // Fully transparent graphics are skipped before Populate, which saves building their mesh.
        if (g.color.a * multiply.a <= 0.0f) continue;
        if (e.clipped && (e.clip.width <= 0.0f || e.clip.height <= 0.0f)) continue;
        // Screen pixels per unit of the graphic's own space.
        float ppu = glm::length(glm::vec2(e.layout.toScreen[0]));
        mesh.Clear();
        g.Populate(mesh, e.layout.rect, ppu);
        if (mesh.vertices.empty()) continue;
        // Glyphs are rasterised for whole pixels; keep them on whole pixels.
        glm::vec2 snap(0.0f);
        // The whole mesh shifts by one offset, taken from its top left corner, so glyph spacing is
        // kept. A corner at (10.3, 20.6) rounds to (10, 21) and gives a shift of (-0.3, 0.4).
        if (dynamic_cast<Text*>(&g)) {
            glm::vec2 corner =
                e.layout.ToScreen({e.layout.rect.x, e.layout.rect.y + e.layout.rect.height});
            corner = flip(corner);
            snap = glm::round(corner) - corner;
        }
        Item item;
        item.texture = mesh.texture;
        item.clipped = e.clipped;
        if (e.clipped) {
            // Flipping swaps the top and bottom edges. With a screen height of 1080, a clip at y
            // 100 with height 200 runs from 1080 - 300 = 780 to 1080 - 100 = 980.
            item.clipMin = glm::vec2(e.clip.x, height - (e.clip.y + e.clip.height));
            item.clipMax = glm::vec2(e.clip.x + e.clip.width, height - e.clip.y);
        }
        item.vertices.reserve(mesh.vertices.size());
        for (const UiVertex& v : mesh.vertices) {
            item.vertices.push_back(
                Vertex2D{flip(e.layout.ToScreen(v.position)) + snap, v.uv, v.color * multiply});
        }
        items.push_back(std::move(item));
    }
    return items;
}

void UiRenderer::Emit() {
    // Headless nobody draws (or clears) the batch.
    if (!Renderer::Current()) return;
    bool clipping = false;
    glm::vec2 clipMin(0.0f), clipMax(0.0f);
    for (const Item& item : Build()) {
        // Neighbours with the same clip share one push. UiTree has already intersected nested
        // masks, so the old clip is popped before the next is pushed and they never stack.
        if (item.clipped != clipping ||
            (item.clipped && (item.clipMin != clipMin || item.clipMax != clipMax))) {
            if (clipping) Draw2D::PopClip();
            clipping = item.clipped;
            clipMin = item.clipMin;
            clipMax = item.clipMax;
            if (clipping) Draw2D::PushClip(clipMin, clipMax);
        }
        // Vertices left over after the last full group of four are not drawn.
        for (size_t i = 0; i + 3 < item.vertices.size(); i += 4) {
            const Vertex2D quad[4] = {item.vertices[i], item.vertices[i + 1], item.vertices[i + 2],
                                      item.vertices[i + 3]};
            Draw2D::Quad(item.texture, quad);
        }
    }
    if (clipping) Draw2D::PopClip();
}

}  // namespace engine
