// `UiRenderer`: turns every enabled canvas into screen quads once per frame: canvases by
// sorting order, graphics in hierarchy order, faded by their canvas groups and clipped by
// their masks. `Emit` hands them to `Draw2D`, which the renderer draws after the cameras.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/draw_2d.h"

namespace engine {

class UiRenderer {
public:
    // One graphic's quads in Draw2D's space (drawable pixels, origin top left, y down).
    struct Item {
        std::shared_ptr<Texture> texture;
        bool clipped = false;
        glm::vec2 clipMin{0.0f}, clipMax{0.0f};
        std::vector<Vertex2D>
            vertices;  // four per quad: top left, top right, bottom right, bottom left
    };
    // Everything the canvases would draw now, in order.
    static std::vector<Item> Build();
    // Build, then submit to Draw2D. Call once per frame after LateUpdate, before the frame is
    // rendered (the world's render hook, ahead of App::Render). Does nothing without a renderer.
    static void Emit();
};

}  // namespace engine
