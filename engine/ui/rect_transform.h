// `RectTransform`: the rectangle of a UI object, beside its `Transform`. Anchors are fractions
// of the parent's rectangle, the pivot a fraction of this one; the anchored position places
// the pivot relative to the anchors and the size delta adds to the anchors' span. The object's
// local scale and its rotation about z apply around the pivot; its local position is not used.
// Units are canvas units (screen pixels divided by the canvas scale), y up.
#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Canvas;
class GameObject;

// x, y: the lower left corner; width and height.
struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

class RectTransform : public ComponentOf<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Anchors spanning the whole parent with no margins.
    void Stretch();
    // Keeps the anchors and sets the size along one axis (0: x, 1: y).
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetSize(glm::vec2 size) {
        SetSizeWithCurrentAnchors(0, size.x);
        SetSizeWithCurrentAnchors(1, size.y);
    }

    // In this object's own space (origin at the pivot).
    UiRect rect() const;
    // Corners in screen pixels (origin bottom left, y up): bottom left, top left, top right,
    // bottom right.
    std::array<glm::vec2, 4> GetWorldCorners() const;
    // The screen-pixel box around the corners.
    UiRect ScreenRect() const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // A screen point in this object's own space; nothing when the rectangle is degenerate.
    std::optional<glm::vec2> ScreenPointToLocal(glm::vec2 screenPoint) const;

    // Layout of any object under a canvas, with or without a RectTransform: one without takes
    // its parent's rectangle whole. `rect` is in the object's own space; `toScreen` maps that
    // space to screen pixels.
    struct Layout {
        UiRect rect;
        glm::mat3 toScreen{1.0f};
        glm::vec2 ToScreen(glm::vec2 local) const;
        static std::optional<glm::vec2> ToLocal(const Layout& layout, glm::vec2 screenPoint);
    };
    static Layout Compute(const GameObject& object);
    // The same one step at a time, for walks down a hierarchy.
    static Layout CanvasLayout(const Canvas& canvas);
    static Layout ChildLayout(const Layout& parent, const GameObject& child);
};

}  // namespace engine
