/*
 * Gathers the graphics of one canvas under a screen point from the element tree of its root
 * canvas.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_tree.h"

namespace engine {

std::vector<Graphic*> GraphicRaycaster::Raycast(glm::vec2 screenPoint) const {
    std::vector<Graphic*> hits;
    Canvas* canvas = GetComponent<Canvas>();
    if (!AcceptsInput() || !canvas || !canvas->IsActiveAndEnabled()) return hits;
    std::vector<UiElement> elements;
    UiTree::Collect(*canvas->rootCanvas(), elements);
    // Walked backwards, so the element collected last is returned first.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        // The tree covers the whole root canvas; elements of other canvases are dropped.
        if (it->canvas == canvas && UiEventSystem::Hits(*it, screenPoint))
            hits.push_back(it->graphic);
    }
    return hits;
}

}  // namespace engine
