/*
 * Turns each frame's touches into pointer events on game objects. Route looks up or creates a
 * finger's Pointer, raycasts at its position, then calls Press for a new touch, or Hover and Move,
 * followed by Release when the touch ends. Hover and press state lives per finger in m_pointers,
 * while the selection is shared by all fingers. Event handlers are free to change the scene, so
 * objects are kept as Ref and fetched again after handlers have run.
 */
#include "engine/ui/ui_event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_tree.h"

namespace engine {

UiEventSystem& UiEventSystem::Current() {
    static UiEventSystem system;
    return system;
}

void UiEventSystem::Install() {
    Input& input = Input::Current();
    if (input.GetUiLayer() != &Current()) input.SetUiLayer(&Current());
}

// The screen factor scales the distance to the display's density: with a factor of 0.5 the 10
// pixels become 10 / 0.5 = 20.
float UiEventSystem::DragThreshold() {
    return kDragThresholdPixels / Input::Current().ScreenFactor();
}

bool UiEventSystem::Hits(const UiElement& e, glm::vec2 screenPoint) {
    // The null test on the canvas must come before the lookup of its ray caster. A canvas without
    // a ray caster, or with one that refuses input, takes no taps at all.
    if (!e.graphic->raycastTarget || !e.group.blocksRaycasts || !e.canvas) return false;
    const GraphicRaycaster* caster = e.canvas->GetComponent<GraphicRaycaster>();
    if (!caster || !caster->AcceptsInput()) return false;
    if (e.clipped && !e.clip.Contains(screenPoint)) return false;
    // The point is tested in the graphic's own space, so a rotated or scaled graphic is hit by its
    // real shape and not by its bounding box. A point that cannot be mapped there counts as a
    // miss.
    auto local = RectTransform::Layout::ToLocal(e.layout, screenPoint);
    return local && e.layout.rect.Contains(*local) && e.graphic->IsRaycastLocationValid(*local);
}

GameObject* UiEventSystem::Raycast(glm::vec2 screenPoint) {
    std::vector<UiElement> elements = UiTree::CollectAll();
    // Elements come in drawing order, so walking backwards meets the one drawn last, on top,
    // first. An element that fails Hits lets the point through to those beneath it.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (Hits(*it, screenPoint)) return &it->graphic->gameObject();
    }
    return nullptr;
}

void UiEventSystem::SetSelected(GameObject* object) {
    GameObject* previous = m_selected.Get();
    if (previous == object) return;
    // The new selection is stored before OnDeselect runs, so a handler that asks already sees it.
    // The handler may also select something else, and the check further down then drops the
    // outdated OnSelect.
    m_selected = object;
    if (previous)
        pointer::Execute<SelectHandler>(previous, [](SelectHandler& h) { h.OnDeselect(); });
    if (object && m_selected.Get() == object) {
        pointer::Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
    }
}

void UiEventSystem::Reset() {
    m_pointers.clear();
    m_selected.Reset();
}

// An object counts as hovered while the finger is over it or over a descendant, so the chain holds
// the hit and all its ancestors. Moving from button A to its sibling B under panel P sends exit to
// A and enter to B, and nothing to P. A null hit gives an empty chain, which makes every hovered
// object exit.
void UiEventSystem::Hover(Pointer& p, GameObject* hit) {
    std::vector<GameObject*> chain;
    for (GameObject* o = hit; o; o = o->parent())
        chain.push_back(o);
    std::vector<Ref<GameObject>> old = std::move(p.hovered);
    p.hovered.clear();
    // The new chain is stored before any handler runs, and exits are sent before enters.
    for (GameObject* o : chain)
        p.hovered.emplace_back(o);
    for (Ref<GameObject>& r : old) {
        GameObject* o = r.Get();
        if (o && std::find(chain.begin(), chain.end(), o) == chain.end()) {
            pointer::Execute<PointerExitHandler>(
                o, [&](PointerExitHandler& h) { h.OnPointerExit(p.data); });
        }
    }
    for (GameObject* o : chain) {
        bool was = std::any_of(old.begin(), old.end(),
                               [o](const Ref<GameObject>& r) { return r.Get() == o; });
        if (!was)
            pointer::Execute<PointerEnterHandler>(
                o, [&](PointerEnterHandler& h) { h.OnPointerEnter(p.data); });
    }
}

void UiEventSystem::Press(Pointer& p, GameObject* hit) {
    PointerEventData& d = p.data;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    // Hover and OnPointerDown run handlers that may destroy the hit object, so each later step
    // reads it again through this reference.
    Ref<GameObject> hitRef(hit);
    Hover(p, hit);
    GameObject* target = hitRef.Get();
    GameObject* down = pointer::ExecuteHierarchy<PointerDownHandler>(
        target, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
    // Without a down handler the press goes to the click handler, so that an object that only
    // handles clicks can still match in Release.
    d.pointerPress = down ? down : pointer::FindHandler<PointerClickHandler>(hitRef.Get());
    // A press where no select handler is found clears the selection.
    SetSelected(pointer::FindHandler<SelectHandler>(hitRef.Get()));
    d.pointerDrag = pointer::FindHandler<DragHandler>(hitRef.Get());
    if (GameObject* drag = d.pointerDrag.Get()) {
        pointer::Execute<DragHandler>(drag,
                                      [&](DragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

void UiEventSystem::Move(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    // The distance is measured from the press position, not from the last frame, so slow movement
    // adds up. With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly
    // 10 away.
    if (!d.dragging && glm::distance(d.position, d.pressPosition) >= DragThreshold()) {
        d.dragging = true;
        pointer::Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(d); });
        // A drag taken by another object ends the press without a click.
        GameObject* pressed = d.pointerPress.Get();
        if (pressed && pressed != d.pointerDrag.Get()) {
            pointer::Execute<PointerUpHandler>(pressed,
                                               [&](PointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress.Reset();
        }
        // Once a drag has begun the touch can no longer click, even if the finger returns to where
        // it started.
        d.eligibleForClick = false;
    }
    drag = d.pointerDrag.Get();
    // A finger at rest sends no OnDrag. The frame that begins the drag can send both OnBeginDrag
    // and OnDrag.
    if (d.dragging && drag && d.delta != glm::vec2(0.0f)) {
        pointer::Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(d); });
    }
}

// The order is up, click, end of drag, then the hover exits. A canceled touch still gets its up
// and end-drag events, so handlers can undo their pressed state, but never a click.
void UiEventSystem::Release(Pointer& p, GameObject* hit, bool canceled) {
    PointerEventData& d = p.data;
    Ref<GameObject> hitRef(hit);
    if (GameObject* pressed = d.pointerPress.Get()) {
        pointer::Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
        GameObject* click = pointer::FindHandler<PointerClickHandler>(hitRef.Get());
        // The click needs the object under the finger at release to be the one that took the
        // press. If a child took OnPointerDown and only its parent handles clicks, the two differ
        // and no click is sent.
        if (!canceled && d.eligibleForClick && click && click == d.pointerPress.Get()) {
            pointer::Execute<PointerClickHandler>(
                click, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
        }
    }
    if (d.dragging) {
        if (GameObject* drag = d.pointerDrag.Get()) {
            pointer::Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnEndDrag(d); });
        }
    }
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
    // The press and drag fields are already cleared here, so exit handlers see a finger that is
    // neither pressing nor dragging.
    Hover(p, nullptr);
}

void UiEventSystem::Route(const std::vector<Touch>& touches) {
    // Fingers the input layer no longer lists (a reset) leave without events.
    std::erase_if(m_pointers, [&](const auto& entry) {
        return std::none_of(touches.begin(), touches.end(),
                            [&](const Touch& t) { return t.fingerId == entry.first; });
    });
    for (const Touch& t : touches) {
        // A finger whose start was not seen here has no press to continue, so its later phases are
        // ignored.
        if (t.phase != TouchPhase::Began && !m_pointers.count(t.fingerId)) continue;
        Pointer& p = m_pointers[t.fingerId];
        // A reused finger id starts from blank state, so nothing of an earlier touch leaks into
        // this one.
        if (t.phase == TouchPhase::Began) p = Pointer{};
        p.data.pointerId = t.fingerId;
        p.data.position = t.position;
        p.data.delta = t.deltaPosition;
        GameObject* hit = Raycast(t.position);
        p.data.hit = hit;
        if (t.phase == TouchPhase::Began) {
            Press(p, hit);
            continue;
        }
        Hover(p, hit);
        Move(p);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // The hit is read again from the pointer data, because the handlers run by Hover and
            // Move may have destroyed the object.
            Release(p, p.data.hit.Get(), t.phase == TouchPhase::Canceled);
            m_pointers.erase(t.fingerId);
        }
    }
}

}  // namespace engine
