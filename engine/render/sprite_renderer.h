// `SpriteRenderer`: a textured quad in its object's local XY plane, facing -Z (towards a
// camera that looks along +Z), for flat pictures in the world such as the quest map. Sliced
// sprites keep their borders at pixel size while the middle stretches to `size`.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/drawable.h"
#include "engine/render/texture.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public ComponentOf<SpriteRenderer, Drawable> {
public:
    std::shared_ptr<Texture> sprite;  // none: a white square
    Color color = Color::kWhite;
    float pixelsPerUnit = 100.0f;
    glm::vec2 pivot{0.5f, 0.5f};  // 0..1 of the quad, (0, 0) bottom left
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Local size for sliced sprites (and simple ones when not zero); zero: the picture's
    // pixels over pixelsPerUnit.
    glm::vec2 size{0.0f};
    glm::vec4 border{0.0f};  // sliced: left, bottom, right, top in pixels of the picture
    bool flipX = false;
    bool flipY = false;

    // The drawn size in local units.
    glm::vec2 DrawnSize() const;

    Bounds bounds() const override;
    void Collect(DrawList& list) override;
};

}  // namespace engine
