// `BotFinger`: the bots' synthetic finger. Taps, button presses and drags are queued as touch
// events and fed one a frame into the real input path, so they meet the same gestures and UI
// hit tests as a player's. Owned by the bot that moves it, which gives it its own finger id.
#pragma once

#include <deque>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/input/touch.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace twin {

class BotFinger {
public:
    explicit BotFinger(int id) : m_id(id) {}

    void Tap(glm::vec2 screenPoint);
    // A tap on the middle of `button`; false when there is no active button to press.
    bool Press(engine::Button* button);
    // Down at `from`, `steps` moves along the line to `to`, up there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps);
    // Injects the next queued event; false when none was waiting.
    bool Step();
    bool Idle() const { return m_queue.empty(); }
    // Forgets what is still queued.
    void Clear() { m_queue.clear(); }

private:
    struct Event {
        engine::TouchPhase phase;
        glm::vec2 position;
    };

    int m_id;
    std::deque<Event> m_queue;
};

// The first button named `name` among the active objects under `root`; null when none is.
engine::Button* FindButton(engine::GameObject& root, std::string_view name);

}  // namespace twin
