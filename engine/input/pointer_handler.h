// Pointer events for components: what a press, release, tap, hover or drag carries, and the
// small interfaces a component implements to receive them. The UI event system sends them to
// UI objects under a finger, the input layer to world objects hit through the world picker.
// An event goes to the first object, from the hit object up through its parents, that has an
// active and enabled component implementing the interface; every such component there gets it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;         // the touch's fingerId
    glm::vec2 position{0.0f};  // screen pixels, origin bottom left
    glm::vec2 delta{0.0f};     // movement this frame
    glm::vec2 pressPosition{0.0f};
    Ref<GameObject> hit;           // the object under the pointer now (the raycast target)
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> pointerDrag;   // the object that takes the drags
    bool dragging = false;
    bool eligibleForClick = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// Press and release over the same object, without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

// Hover follows the finger: a touch enters objects as it lands or slides onto them and leaves
// them as it slides off or lifts (after the release's up and click).
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

// Drags start once the finger has moved past the drag threshold. Starting a drag on another
// object than the pressed one cancels the press: it gets its up, and no click follows.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData& data) = 0;
    virtual void OnDrag(PointerEventData& data) = 0;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// The selected UI object changes on every press: the pressed selectable, or nothing.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

namespace pointer {

// Whether the object itself has a live component implementing H.
template <class H>
bool Handles(const GameObject& object) {
    for (auto& c : object.components()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    }
    return false;
}

// The first object from `start` up through its parents that handles H; null when none does.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent()) {
        if (Handles<H>(*o)) return o;
    }
    return nullptr;
}

// Calls `f` on every live H of the object itself; false when there was none.
template <class H, class F>
bool Execute(GameObject* object, F&& f) {
    if (!object) return false;
    Ref<GameObject> alive(object);
    bool any = false;
    // Copies the list: a handler may add or destroy components.
    std::vector<Ref<Component>> list;
    for (auto& c : object->components())
        list.emplace_back(c.get());
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!alive || !c || !c->IsActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) {
            f(*h);
            any = true;
        }
    }
    return any;
}

// Finds the handler up the hierarchy and calls it; returns the object that handled it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& f) {
    GameObject* target = FindHandler<H>(start);
    if (target) Execute<H>(target, f);
    return target;
}

}  // namespace pointer

}  // namespace engine
