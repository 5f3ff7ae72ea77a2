// `GraphicRaycaster`: lets the canvas on its object receive taps while enabled. The input gate
// switches these; the UI toolkit's hit testing asks them whether their canvas takes touches.
// A canvas without an enabled one is drawn but never hit: taps go through it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Graphic;

class GraphicRaycaster : public ComponentOf<GraphicRaycaster> {
public:
    // Whether taps reach this canvas right now.
    bool AcceptsInput() const { return IsActiveAndEnabled(); }

    // This canvas's raycast targets under a screen point, top-most first; empty while the
    // caster does not accept input.
    std::vector<Graphic*> Raycast(glm::vec2 screenPoint) const;
};

}  // namespace engine
