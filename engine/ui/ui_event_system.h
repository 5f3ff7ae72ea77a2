// `UiEventSystem`: routes each touch to the UI. The top-most raycast target under a finger
// (canvases by sorting order, then hierarchy order) gets the press; up, click, hover and drag
// events follow the rules of `PointerEventData`'s handlers. It is the input layer's UI layer,
// installed by the first canvas that is enabled; it keeps per-finger state and the selection.
#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/pointer_handler.h"

namespace engine {

class GameObject;
struct UiElement;

class UiEventSystem : public Input::UiLayer {
public:
    static UiEventSystem& Current();
    // Makes Current() the input layer's UI layer; safe to call again.
    static void Install();

    // The object of the top-most graphic that takes a tap at this point, or null.
    static GameObject* Raycast(glm::vec2 screenPoint);
    static bool IsPointerOverUi(glm::vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }
    // Whether one collected element takes a tap at this point.
    static bool Hits(const UiElement& element, glm::vec2 screenPoint);
    // Screen pixels a finger must travel before a drag begins.
    static float DragThreshold();

    GameObject* selected() const { return m_selected.Get(); }
    void SetSelected(GameObject* object);

    bool IsOverUi(glm::vec2 screenPoint) override { return IsPointerOverUi(screenPoint); }
    void Route(const std::vector<Touch>& touches) override;
    // Drops every finger's state (tests).
    void Reset();

    static constexpr float kDragThresholdPixels = 10.0f;  // at 160 dpi

private:
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  // innermost first
    };
    void Hover(Pointer& p, GameObject* hit);
    void Press(Pointer& p, GameObject* hit);
    void Move(Pointer& p);
    void Release(Pointer& p, GameObject* hit, bool canceled);

    std::map<int, Pointer> m_pointers;
    Ref<GameObject> m_selected;
};

}  // namespace engine
