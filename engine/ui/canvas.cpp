/*
 * Keeps a process-wide list of enabled canvases and works out how they nest by walking up the
 * parents. OnEnable and OnDisable maintain the list, and RootCanvasesInDrawOrder filters and sorts
 * a copy of its entries. The walks pass over disabled canvases, so switching one on or off can
 * change the root of those beneath it.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_event_system.h"

namespace engine {

namespace {

std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}

uint64_t g_serial = 0;

}  // namespace

void Canvas::OnEnable() {
    // Each enabling takes a new number, so a canvas switched off and on again is drawn after
    // others with the same sorting order.
    m_enableSerial = ++g_serial;
    Enabled().push_back(this);
    UiEventSystem::Install();
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = nullptr;
    // Goes on to the top and overwrites the result, so the last match is the outermost; Of stops
    // at its first match instead.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        Canvas* c = o->GetComponent<Canvas>();
        if (c && c->IsActiveAndEnabled()) root = c;
    }
    // With no enabled canvas at or above it, a canvas counts as its own root, even while disabled.
    return root ? root : const_cast<Canvas*>(this);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // Only the root's scaler is consulted; one on a nested canvas has no effect on the factor.
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->IsActiveAndEnabled()) return 1.0f;
    return scaler->ScaleFor(Screen::Size());
}

UiRect Canvas::rect() const {
    return RectTransform::Compute(gameObject()).rect;
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        Canvas* c = o->GetComponent<Canvas>();
        if (c && c->IsActiveAndEnabled()) return c;
    }
    return nullptr;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Enabled()) {
        if (c->isRootCanvas()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->m_enableSerial < b->m_enableSerial;
    });
    return roots;
}

}  // namespace engine
