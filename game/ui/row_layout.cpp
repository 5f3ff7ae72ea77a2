/*
 * Gathers the active children that have a rectangle, in child order, then sets their x alone.
 */
#include "game/ui/row_layout.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace twin {

void RowLayout::LateUpdate() {
    std::vector<engine::RectTransform*> shown;
    for (const auto& child : gameObject().children()) {
        engine::GameObject& o = *child;
        if (!o.activeSelf()) continue;
        if (auto* rt = o.GetComponent<engine::RectTransform>()) shown.push_back(rt);
    }
    // Three children at spacing 140 stand at -140, 0 and 140. The size is unsigned, so an empty
    // row must not subtract 1.
    const float first =
        -0.5f * spacing * static_cast<float>(shown.size() > 0 ? shown.size() - 1 : 0);
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->anchoredPosition.x = first + spacing * static_cast<float>(i);
    }
}

}  // namespace twin
