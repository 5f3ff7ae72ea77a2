/*
 * Each drag event places the content from where it and the pointer stood when the drag began, then
 * holds or stretches it at the edges. LateUpdate does the per-frame work: during a drag it
 * measures velocity from the content's movement, otherwise it springs, coasts or clamps, and then
 * it reports a changed position. Both paths rely on CalculateOffset, which tells how far the
 * content must move to cover the view again, and that rests on GetBounds, which puts both
 * rectangles in view space. OnDrag has no effect until OnBeginDrag has succeeded.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// A critically damped spring toward `target`; `speed` carries over between frames.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x), so a long frame decays toward the target without becoming unstable.
    // From 0 at rest toward 100, with smoothTime 0.1 and dt 0.02, x is 0.4, decay about 0.67 and
    // temp -40, which gives about 6.2.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // An output that reaches or passes the target is pinned there and loses its speed, so the
    // spring never swings to the other side.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        speed = 0.0f;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::GetBounds(Bounds& view, Bounds& bounds) const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    RectTransform::Layout viewLayout = RectTransform::Compute(v->gameObject());
    view.min = viewLayout.rect.min();
    view.max = viewLayout.rect.max();
    auto corners = c->GetWorldCorners();
    bool first = true;
    for (glm::vec2 p : corners) {
        // Mapping all corners and boxing them gives rotated or scaled content its axis-aligned
        // extent in the view.
        auto local = RectTransform::Layout::ToLocal(viewLayout, p);
        if (!local) return false;
        bounds.min = first ? *local : glm::min(bounds.min, *local);
        bounds.max = first ? *local : glm::max(bounds.max, *local);
        first = false;
    }
    // Content smaller than the view sits where its pivot puts it, as if it filled the view.
    glm::vec2 excess = view.size() - bounds.size();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 100 wide, content 40 wide and a pivot of 0.25, the excess of 60 goes 15 to
        // the left and 45 to the right.
        if (excess[axis] > 0.0f) {
            bounds.min[axis] -= excess[axis] * c->pivot[axis];
            bounds.max[axis] += excess[axis] * (1.0f - c->pivot[axis]);
        }
    }
    return true;
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds view, bounds;
    if (!GetBounds(view, bounds)) return offset;
    bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        float lo = bounds.min[axis] + delta[axis];
        float hi = bounds.max[axis] + delta[axis];
        // The bounds are at least as large as the view, so at most one edge can leave a gap. For a
        // view of 0..100 and content at -50..150, a delta of 70 puts lo at 20 and the offset is
        // -20.
        if (lo > view.min[axis] + 0.001f) {
            offset[axis] = view.min[axis] - lo;
        } else if (hi < view.max[axis] - 0.001f) {
            offset[axis] = view.max[axis] - hi;
        }
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // Grows with the stretch but stays below viewSize: 100 units over in a 200 unit view give
    // about 43.
    float k = 1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    Bounds view, bounds;
    if (!GetBounds(view, bounds)) return glm::vec2(0.0f);
    glm::vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = bounds.size()[axis] - view.size()[axis];
        if (hidden <= 0.001f) {
            out[axis] = view.min[axis] > bounds.min[axis] + 0.001f ? 1.0f : 0.0f;
        } else {
            out[axis] = (view.min[axis] - bounds.min[axis]) / hidden;
        }
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    Bounds view, bounds;
    RectTransform* c = content.Get();
    if (!c || !GetBounds(view, bounds)) return;
    glm::vec2 target = c->anchoredPosition;
    bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        float hidden = bounds.size()[axis] - view.size()[axis];
        // With a view starting at 0 and 200 units hidden, position 0.25 wants the content's low
        // edge at -50. Values outside 0..1 are not clamped here.
        float wantMin = view.min[axis] - position[axis] * hidden;
        target[axis] += wantMin - bounds.min[axis];
    }
    c->anchoredPosition = target;
}

void ScrollRect::OnPointerDown(PointerEventData&) {
    // A finger on a coasting list catches it.
    if (!m_dragging) m_velocity = glm::vec2(0.0f);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    m_velocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return;
    auto local = v->ScreenPointToLocal(data.position);
    if (!local) return;
    // Pointer and content are recorded together as the fixed origin for OnDrag; the early returns
    // above leave both untouched.
    m_pointerStart = *local;
    m_contentStart = c->anchoredPosition;
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!m_dragging || !v || !c) return;
    auto local = v->ScreenPointToLocal(data.position);
    if (!local) return;
    // Working from the drag's start instead of the last event keeps edge corrections from
    // accumulating.
    glm::vec2 position = m_contentStart + (*local - m_pointerStart);
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    // The disabled axes were reset first, so their delta is zero. The offset then brings the raw
    // finger position back to the edge.
    glm::vec2 offset = CalculateOffset(position - c->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds view, bounds;
        GetBounds(view, bounds);
        for (int axis = 0; axis < 2; ++axis) {
            // Gives back a damped part of the overshoot: an offset of -100 in a 200 unit view
            // leaves the content about 43 past the edge.
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], view.size()[axis]);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept on purpose, since LateUpdate coasts on it from the next frame without a
    // drag.
    m_dragging = false;
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = glm::vec2(0.0f);
    // Without this, the first frame after enabling again would compare against a stale position
    // and report a move.
    m_hasPrevious = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = world().time().unscaledDeltaTime;
    // Also protects the division by dt in the velocity measurement below.
    if (dt <= 0.0f) return;
    bool axes[2] = {horizontal, vertical};
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!m_dragging && (offset != glm::vec2(0.0f) || m_velocity != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (!axes[axis]) {
                m_velocity[axis] = 0.0f;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = m_velocity[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity, dt);
                // The position still closes in while an offset remains; only the small leftover
                // speed is dropped.
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                m_velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // velocity of 1000 is 135 after one second. The power alone never reaches zero, so
                // the cutoff below ends the coasting.
                m_velocity[axis] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::abs(m_velocity[axis]) < 1.0f) m_velocity[axis] = 0.0f;
                position[axis] += m_velocity[axis] * dt;
            } else {
                m_velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Checked against the new position, so a step that would cross the edge this frame
            // ends exactly on it.
            glm::vec2 back = CalculateOffset(position - c->anchoredPosition);
            position += back;
            for (int axis = 0; axis < 2; ++axis) {
                if (back[axis] != 0.0f) m_velocity[axis] = 0.0f;  // stopped by the edge
            }
        }
        SetContentPosition(position);
    }
    if (m_dragging && inertia && m_hasPrevious) {
        glm::vec2 measured = (c->anchoredPosition - m_previousPosition) / dt;
        // Blends toward the measured velocity to even out jitter: at dt 0.02 a fifth of the
        // difference is taken. Holding still measures zero, so a pause before release fades the
        // fling.
        m_velocity = m_velocity + (measured - m_velocity) * std::min(1.0f, dt * 10.0f);
    }
    if (m_hasPrevious && c->anchoredPosition != m_previousPosition)
        onValueChanged.Invoke(normalizedPosition());
    // Stored after the event, so a move made by a listener is not reported again next frame.
    m_previousPosition = c->anchoredPosition;
    m_hasPrevious = true;
}

}  // namespace engine
