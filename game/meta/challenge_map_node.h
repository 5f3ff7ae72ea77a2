// The quest map's nodes: `ChallengeMapNode` (one quest, its derived state and its visual),
// `ChallengeMapSubNode` (the visual of a state: a disc and a flag), `ChallengeMapFlag`,
// `ChallengeMapLine` and `MapObject2D` (flat pieces that tilt with the camera). A node owns its
// current visual and asks the price manager for its label while it is closed.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/generation/node_state.h"

namespace engine {
class GameObject;
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine

namespace twin {

class Challenge;
class ChallengeMap;
class NodePriceUI;

class ChallengeMapFlag : public engine::ComponentOf<ChallengeMapFlag> {
public:
    engine::Ref<engine::SpriteRenderer> sprite_renderer;
};

class ChallengeMapSubNode : public engine::ComponentOf<ChallengeMapSubNode> {
public:
    engine::Ref<engine::MeshRenderer> circle;
    engine::Ref<ChallengeMapFlag> flag;
};

// A line between two nodes: a unit mesh stretched to the gap between the discs.
class ChallengeMapLine : public engine::ComponentOf<ChallengeMapLine> {
public:
    engine::Ref<engine::MeshRenderer> spr;
};

// Turns about x with the main camera's pitch, so flat pictures face the camera.
class MapObject2D : public engine::ComponentOf<MapObject2D> {
public:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> m_camera;
};

class ChallengeMapNode : public engine::ComponentOf<ChallengeMapNode> {
public:
    std::vector<engine::Ref<ChallengeMapNode>> links;
    std::shared_ptr<Challenge> challenge;
    int cost = 10;
    NodeState state = NodeState::locked;
    engine::Ref<engine::GameObject> my_fog;
    engine::Ref<ChallengeMap> map;
    float animation_duration = 0.5f;
    engine::AnimationCurve animation_curve;

    // Completed when the challenge's prize is unlocked, or when it has no prize.
    void CheckCompleted();
    // The state from the links, the "_open" key and the authored state.
    void UpdateState();
    // Replaces the visual with the state's; closed nodes get a price label.
    void UpdateIcon();
    // Shows or hides the flag (open and closed nodes) and the price label.
    void is_visible(bool value);
    engine::Routine ShowC();
    engine::Routine HideC();

    ChallengeMapSubNode* CurrentVisual() const;
    NodePriceUI* PriceLabel() const;
    float FogScale() const { return fog_scale; }
    float FogTarget() const { return fog_scale_to; }
    // The "_open" key of a challenge id.
    static std::string OpenKey(const std::string& challengeId) { return challengeId + "_open"; }

    void Start() override;
    void Update() override;

private:
    engine::Routine FlagTo(float target);
    engine::GameObject* FlagObject() const;

    float fog_scale = 0.0f;
    float fog_scale_to = 0.0f;
    engine::Ref<ChallengeMapSubNode> n;
    engine::Ref<NodePriceUI> npui;
    bool prev_visible = true;
};

}  // namespace twin
