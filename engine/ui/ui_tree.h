// `UiTree`: one walk of a root canvas in drawing order, shared by the renderer and the event
// system: each live graphic with its layout, clip rectangle, canvas-group state and the
// canvas that takes its taps. Holds raw pointers valid until the hierarchy changes.
#pragma once

#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct UiElement {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the nearest canvas: its ray caster decides about taps
    RectTransform::Layout layout;
    CanvasGroup::State group;
    bool clipped = false;
    UiRect clip;  // screen pixels, y up
    int clipDepth = 0;
};

class UiTree {
public:
    // Appends the root canvas's graphics in drawing order (first drawn first).
    static void Collect(Canvas& root, std::vector<UiElement>& out);
    // Every root canvas, in drawing order.
    static std::vector<UiElement> CollectAll();
};

}  // namespace engine
