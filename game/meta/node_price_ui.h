// Key prices over closed nodes: `PriceUIManager` makes and removes the labels (it owns them, under
// its own object on the price canvas); `NodePriceUI` follows its node's place on the screen and
// fades with the map's zoom.
#pragma once

#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace twin {

class ChallengeMapNode;

class NodePriceUI : public engine::ComponentOf<NodePriceUI> {
public:
    engine::Ref<ChallengeMapNode> node;
    engine::Ref<engine::RectTransform> canvasRectT;
    engine::Ref<engine::Text> price_text;
    float animation_duration = 0.5f;
    engine::AnimationCurve animation_curve;
    engine::Ref<engine::CanvasGroup> c_group;

    void is_visible(bool value);
    engine::Routine ShowC();
    engine::Routine HideC();

    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine FadeTo(float target);
    engine::Ref<engine::RectTransform> my_rect_transform;
    engine::Ref<engine::Camera> cam;
    bool prev_visible = true;
};

class PriceUIManager : public engine::ComponentOf<PriceUIManager> {
public:
    engine::Ref<engine::GameObject> price_ui_prefab;  // template with a NodePriceUI
    engine::Ref<engine::RectTransform> canvas;

    // The live manager, found in the scene on first use if none registered.
    static PriceUIManager* Instance();

    NodePriceUI* ShowPrice(ChallengeMapNode* node);
    void HidePrice(NodePriceUI* npui);
    size_t LabelCount() const { return prices_ui.size(); }

    void Awake() override;

private:
    std::vector<engine::Ref<NodePriceUI>> prices_ui;
};

}  // namespace twin
