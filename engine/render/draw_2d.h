// `Draw2D`: the screen-space batch the UI toolkit draws into after the cameras. Positions are
// in drawable pixels with the origin at the top left, y down. Quads are drawn in submission
// order with alpha blending; consecutive quads with the same texture and clip share a draw call.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace engine {

struct Vertex2D {
    glm::vec2 position;  // drawable pixels, top-left origin
    glm::vec2 uv;        // texture coordinates, (0,0) top-left of the texture
    Color color;
};

class Draw2D {
public:
    // Four vertices in order top-left, top-right, bottom-right, bottom-left. Null texture: white.
    static void Quad(const std::shared_ptr<Texture>& texture, const Vertex2D (&corners)[4]);
    // An axis-aligned rectangle with a uv rectangle (u0,v0)-(u1,v1).
    static void Rect(const std::shared_ptr<Texture>& texture, glm::vec2 min, glm::vec2 max,
                     glm::vec2 uvMin, glm::vec2 uvMax, const Color& color);
    // Scissor for the quads that follow (a scroll view's viewport); pop restores the previous one.
    // Nested clips intersect with the enclosing one.
    static void PushClip(glm::vec2 min, glm::vec2 max);
    static void PopClip();
    static int QuadCount();

    // Renderer side: the quads of this frame, drawn and cleared once per frame.
    struct Batch {
        std::shared_ptr<Texture> texture;
        bool clipped = false;
        glm::vec2 clipMin{0.0f}, clipMax{0.0f};
        std::vector<Vertex2D> vertices;  // four per quad
    };
    static std::vector<Batch>& Batches();
    static void Clear();
};

}  // namespace engine
