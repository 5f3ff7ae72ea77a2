// `ChallengePopUp`: the quest pop-up of the map. It slides in beside the selected node with the
// quest's rewards, its floating reward card and one action button: open a closed quest with
// keys, play an open one, or see a completed one's landmark in the collection. It writes the
// "_open" key and spends the keys when a quest is opened; the node keeps its own state.
#pragma once

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace twin {

class Card;
class CardMovement;
class ChallengeMapNode;

class ChallengePopUp : public engine::ComponentOf<ChallengePopUp> {
public:
    float animation_duration = 0.5f;
    engine::AnimationCurve animation_curve;
    engine::Ref<engine::Text> button_text;
    engine::Ref<engine::Text> cost_text;
    engine::Ref<engine::Text> reward_keys;
    engine::Ref<engine::Text> reward_hints;
    engine::Ref<engine::Image> keys_icon_button;
    engine::Ref<engine::Image> hints_icon;
    engine::Ref<engine::GameObject> rewards_cont;
    engine::Ref<CardMovement> card_mov;
    engine::Ref<Card> card;
    engine::Ref<engine::Image> button_image;
    engine::Ref<engine::GameObject> selection_effect_prefab;
    float alpha_active_button = 0.73f;
    float alpha_inactive_button = 0.3f;
    float alpha_key_icon_button_inactive = 0.5f;
    // The quest's title, its land, and the line that says why the button waits.
    engine::Ref<engine::Text> title_text;
    engine::Ref<engine::Text> status_text;

    void Show(ChallengeMapNode* n);
    void Hide();
    void PlayPressed();
    void SolveButton();
    void GoToGame();
    void GoToCollections();
    engine::Routine ShowC();
    engine::Routine HideC();

    ChallengeMapNode* CurrentNode() const;

    void Start() override;

private:
    engine::Routine SlideTo(float x);
    float Width() const;
    engine::Ref<ChallengeMapNode> current_node;
};

}  // namespace twin
