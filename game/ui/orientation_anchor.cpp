/*
 * Compares screen height with width, picks one of two placements and writes it over the
 * rectangle's anchors, pivot and position; a square screen counts as wide.
 */
#include "game/ui/orientation_anchor.h"

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"

namespace twin {

void OrientationAnchor::LateUpdate() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    const Place& p = engine::Screen::Height() > engine::Screen::Width() ? tall : wide;
    rt->anchorMin = rt->anchorMax = p.anchor;
    rt->pivot = p.pivot;
    rt->anchoredPosition = p.position;
}

}  // namespace twin
