// `Graphic`: the base of everything a canvas draws (images, raw images, texts). A graphic
// fills a `UiMesh` with quads in its own rectangle's space; the UI renderer places them on the
// screen, and the event system hits graphics that are raycast targets. Selectables tint a
// graphic without touching its authored colour.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Texture;

struct UiVertex {
    glm::vec2 position;  // the graphic's own space, y up
    glm::vec2 uv;        // (0,0) is the top left of the texture
    Color color;
};

// Quads of one texture, four vertices each: top left, top right, bottom right, bottom left.
struct UiMesh {
    std::shared_ptr<Texture> texture;  // null: plain colour
    std::vector<UiVertex> vertices;

    void Clear() {
        texture.reset();
        vertices.clear();
    }
    // An axis-aligned quad; uvMin is the texture point at the rectangle's top left.
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                 const Color& color);
    size_t QuadCount() const { return vertices.size() / 4; }
};

class Graphic : public Component {
public:
    Color color = Color::kWhite;
    bool raycastTarget = true;

    // Fills `mesh` for a rectangle `rect` (own space); `pixelsPerUnit` is how many screen
    // pixels one unit covers, for graphics that rasterise (texts).
    virtual void Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) = 0;
    // A point (own space) that hits this graphic, given it lies inside the rectangle.
    virtual bool IsRaycastLocationValid(glm::vec2 localPoint) const { return true; }

    // Multiplies `color` when drawn; set by selectables for their pressed and disabled looks.
    const Color& tint() const { return m_tint; }
    void SetTint(const Color& tint) { m_tint = tint; }

    Canvas* canvas() const;
    RectTransform* rectTransform() const;

private:
    Color m_tint = Color::kWhite;
};

}  // namespace engine
