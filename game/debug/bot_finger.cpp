/*
 * Turns taps, presses and drags into a queue of touch events and hands them to the engine's input
 * one per Step call. A tap therefore needs two calls, and Idle stays false until the last event
 * has gone out.
 */
#include "game/debug/bot_finger.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace twin {

void BotFinger::Tap(glm::vec2 p) {
    m_queue.push_back({engine::TouchPhase::Began, p});
    m_queue.push_back({engine::TouchPhase::Ended, p});
}

bool BotFinger::Press(engine::Button* button) {
    if (!button || !button->IsActiveAndEnabled()) return false;
    auto* rt = button->GetComponent<engine::RectTransform>();
    if (!rt) return false;
    Tap(rt->ScreenRect().center());
    return true;
}

void BotFinger::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    m_queue.push_back({engine::TouchPhase::Began, from});
    // With 4 steps from x = 0 to x = 100 the moves land on 25, 50, 75 and 100. With 0 steps the
    // loop adds no move, and nothing is divided by zero.
    for (int i = 1; i <= steps; ++i) {
        m_queue.push_back(
            {engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps)});
    }
    m_queue.push_back({engine::TouchPhase::Ended, to});
}

bool BotFinger::Step() {
    if (m_queue.empty()) return false;
    // Copied, because the pop destroys the queued event.
    const Event e = m_queue.front();
    m_queue.pop_front();
    engine::Input::Current().InjectTouch(m_id, e.phase, e.position);
    return true;
}

engine::Button* FindButton(engine::GameObject& root, std::string_view name) {
    for (engine::Button* b : root.GetComponentsInChildren<engine::Button>()) {
        if (b->gameObject().name() == name) return b;
    }
    return nullptr;
}

}  // namespace twin
