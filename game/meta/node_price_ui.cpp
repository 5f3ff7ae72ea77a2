/*
 * Makes price labels for map nodes, keeps a label over its node on the canvas and fades it in or
 * out. ShowPrice hands the caller a label with its node and canvas already set, which LateUpdate
 * needs before it places anything. is_visible then drives the fades, and HidePrice takes the label
 * away again.
 */
#include "game/meta/node_price_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/meta/challenge_map_node.h"

namespace twin {

void NodePriceUI::Start() {
    my_rect_transform = GetComponent<engine::RectTransform>();
    cam = engine::Camera::main();
    if (engine::CanvasGroup* g = c_group.Get()) g->alpha = 0.0f;
}

void NodePriceUI::LateUpdate() {
    ChallengeMapNode* n = node.Get();
    engine::Camera* c = cam.Get();
    engine::RectTransform* self = my_rect_transform.Get();
    engine::RectTransform* canvasRect = canvasRectT.Get();
    if (!n || !c || !self || !canvasRect) return;
    const glm::vec3 v = c->WorldToViewportPoint(n->transform().position());
    const glm::vec2 size = canvasRect->rect().size();
    // Viewport coordinates start at a corner, while this offset counts from the middle of the
    // canvas: x = 0.75 on a canvas 800 wide gives 600 - 400 = 200.
    self->anchoredPosition = glm::vec2(v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f);
}

void NodePriceUI::is_visible(bool value) {
    if (value != prev_visible) {
        // A fade still running would go on writing the same alpha, so it is stopped before the
        // opposite one starts. Repeating the current value leaves a running fade alone.
        StopAllRoutines();
        StartRoutine(value ? ShowC() : HideC());
    }
    prev_visible = value;
}

engine::Routine NodePriceUI::FadeTo(float target) {
    engine::CanvasGroup* g = c_group.Get();
    if (!g) co_return;
    // Starting from the present alpha lets a fade turn round halfway without a jump: from 0.4
    // towards 1, a curve value of 0.5 gives 0.7.
    const float start = g->alpha;
    co_await engine::Tween({.duration = animation_duration}, [this, start, target](float x) {
        const float k = std::clamp(animation_curve.Evaluate(x), 0.0f, 1.0f);
        if (engine::CanvasGroup* group = c_group.Get()) group->alpha = start + (target - start) * k;
    });
}

engine::Routine NodePriceUI::ShowC() {
    return FadeTo(1.0f);
}

engine::Routine NodePriceUI::HideC() {
    return FadeTo(0.0f);
}

void PriceUIManager::Awake() {
    engine::WorldInstance<PriceUIManager>() = this;
}

PriceUIManager* PriceUIManager::Instance() {
    engine::Ref<PriceUIManager>& instance = engine::WorldInstance<PriceUIManager>();
    if (!instance) {
        if (engine::World* w = engine::World::Current())
            instance = w->FindObjectOfType<PriceUIManager>();
    }
    return instance.Get();
}

NodePriceUI* PriceUIManager::ShowPrice(ChallengeMapNode* node) {
    const engine::GameObject* t = price_ui_prefab.Get();
    if (!t || !node) return nullptr;
    engine::GameObject* copy = world().Instantiate(*t, &gameObject());
    auto* label = copy->GetComponent<NodePriceUI>();
    if (!label) return nullptr;
    label->node = node;
    label->canvasRectT = canvas;
    if (engine::Text* text = label->price_text.Get()) text->text = std::to_string(node->cost);
    prices_ui.emplace_back(label);
    return label;
}

void PriceUIManager::HidePrice(NodePriceUI* npui) {
    if (!npui) return;
    // The list entry goes first, while the label is still alive to be compared with.
    std::erase_if(prices_ui, [npui](const engine::Ref<NodePriceUI>& r) { return r.Get() == npui; });
    world().Destroy(&npui->gameObject());
}

}  // namespace twin
