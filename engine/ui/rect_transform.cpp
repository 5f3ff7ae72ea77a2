/*
 * Computes where UI objects lie by chaining 2D affine matrices from the screen down to the object.
 * Compute climbs to the root canvas, then applies Child once per level on the way back; the size,
 * corner and hit queries all build on its result. Nothing is cached, so each query walks the
 * hierarchy again, and a walk over many objects should use CanvasLayout and ChildLayout instead.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    glm::vec3 r = m * glm::vec3(p, 1.0f);
    return glm::vec2(r.x, r.y);
}

// Scale applies first, then rotation, then translation, so an object turns and scales about its
// own origin, the pivot.
glm::mat3 Affine(glm::vec2 translation, float angle, glm::vec2 scale) {
    float c = std::cos(angle), s = std::sin(angle);
    // Column-major: T * R * S.
    return glm::mat3(glm::vec3(c * scale.x, s * scale.x, 0.0f),
                     glm::vec3(-s * scale.y, c * scale.y, 0.0f), glm::vec3(translation, 1.0f));
}

// The screen itself as a rectangle centred on its middle.
RectTransform::Layout ScreenLayout(float scale) {
    glm::vec2 screen = Screen::Size();
    RectTransform::Layout layout;
    // A screen 1080 wide at scale 2 becomes 540 units, from -270 to 270; toScreen maps -270 back
    // to pixel 0.
    glm::vec2 size = screen / scale;
    layout.rect = UiRect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    layout.toScreen = Affine(screen * 0.5f, 0.0f, glm::vec2(scale));
    return layout;
}

RectTransform::Layout Child(const RectTransform::Layout& parent, const GameObject& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    const UiRect& p = parent.rect;
    // Anchors are resolved in the parent's own space. With a parent 200 wide, anchors 0 and 1 and
    // a size delta of -20, the span is 200 and the size 180.
    glm::vec2 aMin = p.min() + rt->anchorMin * p.size();
    glm::vec2 aMax = p.min() + rt->anchorMax * p.size();
    glm::vec2 size = aMax - aMin + rt->sizeDelta;
    glm::vec2 pivotAt = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
    const Transform& t = child.transform();
    glm::vec3 x = t.localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    // The angle of the rotated x axis within the screen plane.
    float angle = std::atan2(x.y, x.x);
    glm::vec3 scale = t.localScale();
    RectTransform::Layout layout;
    // The origin is the pivot: a pivot of 0.5 and width 180 put the left edge at -90.
    layout.rect = UiRect{-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    layout.toScreen = parent.toScreen * Affine(pivotAt, angle, glm::vec2(scale.x, scale.y));
    return layout;
}

}  // namespace

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    axis = std::clamp(axis, 0, 1);
    float parentSize = 0.0f;
    if (GameObject* parent = gameObject().parent()) parentSize = Compute(*parent).rect.size()[axis];
    // Solves the size formula in Child for the delta: a size of 150 in a parent of 200 with
    // anchors 0 and 1 gives -50.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

RectTransform::Layout RectTransform::Compute(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        const Canvas* canvas = o->GetComponent<Canvas>();
        // Stops at the first active root canvas; without one the climb ends at the topmost object.
        if (canvas && canvas->IsActiveAndEnabled() && canvas->isRootCanvas()) break;
    }
    const GameObject* top = chain.back();
    const Canvas* canvas = top->GetComponent<Canvas>();
    Layout layout;
    // An active canvas on top takes the whole screen, and its own anchors and size are not read.
    if (canvas && canvas->IsActiveAndEnabled()) {
        layout = ScreenLayout(canvas->scaleFactor());
    } else {
        layout = Child(ScreenLayout(1.0f), *top);
    }
    // Starts after the top object, whose layout is already known, and goes downwards because each
    // layout needs its parent's.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
        layout = Child(layout, **it);
    return layout;
}

RectTransform::Layout RectTransform::ChildLayout(const Layout& parent, const GameObject& child) {
    return Child(parent, child);
}

RectTransform::Layout RectTransform::CanvasLayout(const Canvas& canvas) {
    return ScreenLayout(canvas.scaleFactor());
}

UiRect RectTransform::rect() const {
    return Compute(gameObject()).rect;
}

std::array<glm::vec2, 4> RectTransform::GetWorldCorners() const {
    Layout l = Compute(gameObject());
    const UiRect& r = l.rect;
    return {Apply(l.toScreen, r.min()), Apply(l.toScreen, {r.x, r.y + r.height}),
            Apply(l.toScreen, r.max()), Apply(l.toScreen, {r.x + r.width, r.y})};
}

UiRect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    // Under rotation any corner can be the lowest or leftmost, so all of them are compared.
    glm::vec2 lo = c[0], hi = c[0];
    for (const glm::vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<glm::vec2> RectTransform::ScreenPointToLocal(glm::vec2 screenPoint) const {
    return Layout::ToLocal(Compute(gameObject()), screenPoint);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    Layout l = Compute(gameObject());
    // Testing in own space makes a rotated rectangle hit by its real shape, not by its screen box.
    auto local = Layout::ToLocal(l, screenPoint);
    return local && l.rect.Contains(*local);
}

std::optional<glm::vec2> RectTransform::Layout::ToLocal(const Layout& layout,
                                                        glm::vec2 screenPoint) {
    float det = glm::determinant(layout.toScreen);
    // A zero scale on either axis makes the matrix singular, so there is no inverse to map the
    // point with.
    if (std::abs(det) < 1e-12f) return std::nullopt;
    return Apply(glm::inverse(layout.toScreen), screenPoint);
}

glm::vec2 RectTransform::Layout::ToScreen(glm::vec2 local) const {
    return Apply(toScreen, local);
}

}  // namespace engine
