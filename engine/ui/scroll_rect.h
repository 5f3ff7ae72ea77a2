// `ScrollRect`: a scroll view. Dragging moves its content (a child of the viewport) along the
// enabled axes; released, the content keeps its velocity and slows by the deceleration rate
// per second, and content pulled past an edge springs back (elastic) or never passes it
// (clamped). Runs on real time, so it scrolls while the game is paused.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/input/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect : public ComponentOf<ScrollRect>, public DragHandler, public PointerDownHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rectangle
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the velocity left after one second
    Event<glm::vec2> onValueChanged;  // the normalised position, when the content moved

    // Canvas units per second.
    glm::vec2 velocity() const { return m_velocity; }
    void SetVelocity(glm::vec2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = glm::vec2(0.0f); }
    bool dragging() const { return m_dragging; }

    // 0 with the content's left (bottom) edge at the viewport's, 1 with its right (top) edge
    // at the viewport's.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) {
        SetNormalizedPosition({x, normalizedPosition().y});
    }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 size() const { return max - min; }
    };
    RectTransform* View() const;
    // Both in the viewport's own space; the content widened to the viewport when smaller.
    bool GetBounds(Bounds& view, Bounds& contentBounds) const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    static float RubberDelta(float overStretching, float viewSize);

    glm::vec2 m_velocity{0.0f};
    bool m_dragging = false;
    glm::vec2 m_pointerStart{0.0f};
    glm::vec2 m_contentStart{0.0f};
    glm::vec2 m_previousPosition{0.0f};
    bool m_hasPrevious = false;
};

}  // namespace engine
