// `Canvas`: the root of a UI hierarchy drawn over the screen. Canvases are drawn by sorting
// order (higher on top), their elements in hierarchy order; a canvas inside another is part of
// its parent's drawing but takes taps only through its own `GraphicRaycaster`. Every enabled
// canvas is listed here for the UI renderer and the event system; the list owns nothing.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas : public ComponentOf<Canvas> {
public:
    int sortingOrder = 0;

    // Canvas units to screen pixels: the `CanvasScaler`'s factor on the root canvas, else 1.
    float scaleFactor() const;
    // The outermost enabled canvas above (or at) this one.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    // The canvas's own rectangle: the screen in canvas units.
    UiRect rect() const;

    // The canvas that draws an object: the nearest enabled canvas at or above it.
    static Canvas* Of(const GameObject& object);
    // Root canvases, lowest sorting order first (ties: the one enabled first).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t m_enableSerial = 0;
};

}  // namespace engine
