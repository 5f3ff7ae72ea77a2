// `GraphicRaycaster`: lets the canvas on its object receive taps while enabled. The input gate
// switches these; the UI toolkit's hit testing asks them whether their canvas takes touches.
#pragma once

#include "engine/core/component.h"

namespace engine {

class GraphicRaycaster : public ComponentOf<GraphicRaycaster> {
public:
    // Whether taps reach this canvas right now.
    bool AcceptsInput() const { return IsActiveAndEnabled(); }
};

}  // namespace engine
