/*
 * Flattens the hierarchy under each root canvas into a list in drawing order. Visit goes depth
 * first and hands layout, group, canvas and clip down in a WalkState, adding an object's own
 * graphics before those of its children, so children are drawn on top.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace engine {

namespace {

struct WalkState {
    RectTransform::Layout layout;
    CanvasGroup::State group;
    Canvas* canvas = nullptr;
    bool clipped = false;
    UiRect clip;
    int clipDepth = 0;
};

// Takes the smallest upright box around the four transformed corners, so a rotated mask clips to
// its bounding box.
UiRect ScreenBox(const RectTransform::Layout& l) {
    const UiRect& r = l.rect;
    glm::vec2 c[4] = {l.ToScreen(r.min()), l.ToScreen({r.x, r.y + r.height}), l.ToScreen(r.max()),
                      l.ToScreen({r.x + r.width, r.y})};
    glm::vec2 lo = c[0], hi = c[0];
    for (glm::vec2 p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
    glm::vec2 lo = glm::max(a.min(), b.min());
    // Keeping hi at or above lo makes rectangles that don't meet give an empty one, not a negative
    // size: spans 0 to 10 and 20 to 30 give 20 to 20.
    glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The state is passed by value, so what a mask or group changes reaches its descendants but not
// its siblings. An inactive object ends the walk for its whole subtree.
void Visit(GameObject& object, WalkState state, std::vector<UiElement>& out) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* c = object.GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) state.canvas = c;
    state.group = CanvasGroup::Apply(state.group, object);
    // The mask is applied before the graphics are collected, so it also clips graphics on its own
    // object.
    if (RectMask* mask = object.GetComponent<RectMask>(); mask && mask->IsActiveAndEnabled()) {
        UiRect box = ScreenBox(state.layout);
        state.clip = state.clipped ? Intersect(state.clip, box) : box;
        state.clipped = true;
        ++state.clipDepth;
    }
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (!g->IsActiveAndEnabled()) continue;
        out.push_back(UiElement{g, state.canvas, state.layout, state.group, state.clipped,
                                state.clip, state.clipDepth});
    }
    for (size_t i = 0; i < object.children().size(); ++i) {
        GameObject& child = *object.children()[i];
        WalkState next = state;
        next.layout = RectTransform::ChildLayout(state.layout, child);
        Visit(child, next, out);
    }
}

}  // namespace

void UiTree::Collect(Canvas& root, std::vector<UiElement>& out) {
    GameObject& object = root.gameObject();
    WalkState state;
    state.layout = RectTransform::CanvasLayout(root);
    // Groups above the canvas count too.
    if (GameObject* parent = object.parent()) state.group = CanvasGroup::Effective(*parent);
    // The group state passed in stops at the parent, because Visit applies the canvas object's own
    // group and would otherwise count it twice.
    Visit(object, state, out);
}

std::vector<UiElement> UiTree::CollectAll() {
    std::vector<UiElement> out;
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder())
        Collect(*c, out);
    return out;
}

}  // namespace engine
