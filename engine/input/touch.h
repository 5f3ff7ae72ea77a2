// `Touch`: one finger as the game sees it in one frame. Positions are drawable pixels with the
// origin at the bottom left and y up (the UI's convention); values, owned by whoever copies them.
#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Pinch pairs made from the mouse feed gestures only: they press no button and hit no object.
enum class TouchSource { Finger, Mouse, MousePinch, Injected };

struct Touch {
    int fingerId = 0;               // lowest free number when the finger went down
    glm::vec2 position{0.0f};       // where it is now
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame (since down when Began)
    glm::vec2 pressPosition{0.0f};  // where it went down
    TouchPhase phase = TouchPhase::Began;
    bool startedOverUi = false;  // the press landed on a UI raycast target
    bool overUi = false;         // over a UI raycast target this frame
    TouchSource source = TouchSource::Finger;

    bool IsDown() const {
        return phase == TouchPhase::Began || phase == TouchPhase::Moved ||
               phase == TouchPhase::Stationary;
    }
};

}  // namespace engine
