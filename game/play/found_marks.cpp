/*
 * Keeps one pair of screen-space rings per found object, one ring for each view. Each LateUpdate
 * first drops marks whose object is gone, then adds marks for new entries in the island's found
 * list, then places them all. A mark lives as long as its object, not as long as its entry in the
 * list, so clearing the list alone removes no ring.
 */
#include "game/play/found_marks.h"

#include <algorithm>

#include "engine/core/bounds.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/generation/island.h"
#include "game/generation/world_object.h"

namespace twin {

void FoundMarks::LateUpdate() {
    // Rings of differences that went away with their island.
    for (Mark& m : m_marks) {
        if (m.target) continue;
        for (auto& r : m.rings) {
            if (engine::GameObject* o = r.Get()) world().Destroy(o);
        }
    }
    // Must run before the placing loop, because Place dereferences the target without a check.
    std::erase_if(m_marks, [](const Mark& m) { return !m.target; });

    if (Island* isl = island.Get()) {
        for (const engine::Ref<WorldObject>& wo : isl->found) {
            if (!wo) continue;
            const bool known = std::any_of(m_marks.begin(), m_marks.end(),
                                           [&](const Mark& m) { return m.target == wo; });
            if (known) continue;
            Mark mark;
            mark.target = wo;
            for (auto& r : mark.rings) {
                engine::GameObject* o = gameObject().CreateChild("FoundRing");
                auto* rt = o->AddComponent<engine::RectTransform>();
                // Anchored to the parent's lower-left corner, so that anchoredPosition can take a
                // screen point divided by the canvas scale.
                rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
                rt->pivot = glm::vec2(0.5f);
                auto* image = o->AddComponent<engine::Image>();
                image->sprite = ring;
                image->color = color;
                image->raycastTarget = false;
                r = o;
            }
            m_marks.push_back(std::move(mark));
        }
    }
    for (Mark& m : m_marks) Place(m);
}

void FoundMarks::Place(Mark& mark) const {
    engine::Bounds box;
    bool any = false;
    for (const engine::MeshRenderer* r :
         mark.target->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (any) {
            box.Encapsulate(r->bounds());
        } else {
            // The first renderer starts the box; growing a default box instead could pull in space
            // the object does not occupy.
            box = r->bounds();
            any = true;
        }
    }
    if (!any) box = engine::Bounds(mark.target->transform().position(), glm::vec3(1.0f));
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    // Screen pixels per canvas unit, kept above zero because it is a divisor below.
    const float scale = canvas ? std::max(canvas->scaleFactor(), 1e-3f) : 1.0f;
    for (int v = 0; v < 2; ++v) {
        engine::GameObject* o = mark.rings[v].Get();
        if (!o) continue;
        const engine::Camera* cam = views[v].Get();
        const bool shown = cam && cam->enabled();
        o->SetActive(shown);
        if (!shown) continue;
        const glm::vec3 centre = cam->WorldToScreenPoint(box.center);
        // The box's largest half-size, across the screen: a ring that holds the whole object.
        const float reach = std::max({box.extents.x, box.extents.y, box.extents.z});
        const glm::vec3 side = cam->WorldToScreenPoint(box.center + cam->transform().right() * reach);
        // 2.4 is the doubled radius with a fifth added as margin. A reach of 50 pixels gives 120,
        // or 60 units at scale 2; a reach of 20 gives 48, which minDiameter raises to 64.
        const float diameter =
            std::max(minDiameter, 2.4f * glm::length(glm::vec2(side) - glm::vec2(centre)));
        auto* rt = o->GetComponent<engine::RectTransform>();
        rt->anchoredPosition = glm::vec2(centre) / scale;
        rt->sizeDelta = glm::vec2(diameter / scale);
    }
}

// Counts ring objects that still exist, including those hidden because their view is off.
int FoundMarks::RingCount() const {
    int n = 0;
    for (const Mark& m : m_marks) {
        for (const auto& r : m.rings) n += r ? 1 : 0;
    }
    return n;
}

}  // namespace twin
