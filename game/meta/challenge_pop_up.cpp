/*
 * Fills and slides the quest panel and carries out its button's action on the selected node. Show
 * stores the node, writes title and rewards, lets SolveButton set up the button, and starts the
 * slide. PlayPressed picks its action from the same node state, then calls SolveButton again so
 * the button matches any change. current_node is what these methods share; Hide slides the panel
 * out by its own width without clearing it.
 */
#include "game/meta/challenge_pop_up.h"

#include <string>

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/platform/localization.h"
#include "engine/platform/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_player.h"
#include "game/generation/challenge.h"
#include "game/generation/currency.h"
#include "game/generation/quest_list.h"
#include "game/generation/settings.h"
#include "game/generation/themed_object.h"
#include "game/meta/card_canvas.h"
#include "game/meta/challenge_map_node.h"
#include "game/meta/collection_screen.h"
#include "game/meta/selection_effect.h"
#include "game/services/wrap_analytics.h"
#include "game/ui/transition.h"

namespace twin {

namespace {

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

void SetAlpha(engine::Image* image, float a) {
    if (!image) return;
    engine::Color c = image->color;
    c.a = a;
    image->color = c;
}

// "Quest 3": the quest's place in the list, as the player counts.
std::string QuestTitle(const Challenge& c) {
    int index = 0;
    if (QuestList* quests = QuestList::Instance()) {
        for (size_t i = 0; i < quests->challenges.size(); ++i) {
            if (quests->challenges[i].get() == &c) index = static_cast<int>(i);
        }
    }
    return engine::Localization::Format(engine::Localization::Get("quest_number"),
                                        {std::to_string(index + 1)});
}

}  // namespace

float ChallengePopUp::Width() const {
    auto* rt = GetComponent<engine::RectTransform>();
    return rt ? rt->rect().width : 0.0f;
}

// Parks the panel one width to the side: a width of 400 puts it at x = 400, and ShowC brings it
// back to 0.
void ChallengePopUp::Start() {
    if (auto* rt = GetComponent<engine::RectTransform>())
        rt->anchoredPosition = glm::vec2(Width(), 0.0f);
}

// The node is stored early because SolveButton reads it from there. A null node, or one without a
// challenge, updates the selection but starts no slide.
void ChallengePopUp::Show(ChallengeMapNode* n) {
    gameObject().SetActive(true);
    current_node = n;
    Challenge* c = n ? n->challenge.get() : nullptr;
    if (!c) return;
    if (engine::Text* t = reward_keys.Get()) t->text = std::to_string(c->keysPrize);
    // The hint reward's text and icon are switched together, so a quest with no hint prize shows
    // neither, and a later quest with one turns them on again.
    const bool hints = c->hintPrize > 0;
    SetShown(reward_hints.Get(), hints);
    SetShown(hints_icon.Get(), hints);
    if (hints) {
        if (engine::Text* t = reward_hints.Get()) t->text = std::to_string(c->hintPrize);
    }
    if (engine::Text* t = title_text.Get()) t->text = QuestTitle(*c);
    SolveButton();
    if (CardMovement* mov = card_mov.Get()) mov->SetObject(c->to_prefab.Get(), n->state);
    StartRoutine(ShowC());
}

void ChallengePopUp::Hide() {
    if (CardMovement* mov = card_mov.Get()) mov->Hide();
    StartRoutine(HideC());
}

// The start is the panel's present position, so a slide from a half-open panel continues from
// there. The curve is not clamped and may carry the panel past its target. The RectTransform is
// looked up again at each step, as it may be gone by then.
engine::Routine ChallengePopUp::SlideTo(float x) {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) co_return;
    const glm::vec2 start = rt->anchoredPosition;
    const glm::vec2 target(x, 0.0f);
    co_await engine::Tween({.duration = animation_duration}, [this, start, target](float t) {
        if (auto* r = GetComponent<engine::RectTransform>())
            r->anchoredPosition = start + (target - start) * animation_curve.Evaluate(t);
    });
}

engine::Routine ChallengePopUp::ShowC() {
    return SlideTo(0.0f);
}

engine::Routine ChallengePopUp::HideC() {
    return SlideTo(Width());
}

// Rebuilds button, price and status line from the node's state and the key count, so call it again
// after either changes.
void ChallengePopUp::SolveButton() {
    ChallengeMapNode* n = current_node.Get();
    if (!n) return;
    float a = alpha_active_button;
    // Back to full first, since an earlier call may have dimmed the icon for a quest the player
    // couldn't afford.
    SetAlpha(keys_icon_button.Get(), 1.0f);
    std::string status;
    switch (n->state) {
        case NodeState::unlocked_closed: {
            const int keys = Currency::Keys();
            // With 3 keys and a cost of 10 the button dims and the status names the 7 missing
            // keys; with exactly 10 the quest can be opened.
            if (keys < n->cost) {
                a = alpha_inactive_button;
                SetAlpha(keys_icon_button.Get(), alpha_key_icon_button_inactive);
                status = engine::Localization::Format(engine::Localization::Get("not_enough_keys"),
                                                      {std::to_string(n->cost - keys)});
            } else {
                status = engine::Localization::Get("open_with_keys");
            }
            SetShown(keys_icon_button.Get(), true);
            SetShown(cost_text.Get(), true);
            if (engine::Text* t = cost_text.Get()) t->text = std::to_string(n->cost);
            SetShown(button_text.Get(), false);
            if (engine::GameObject* r = rewards_cont.Get()) r->SetActive(true);
            break;
        }
        case NodeState::unlocked_open:
            SetShown(keys_icon_button.Get(), false);
            SetShown(cost_text.Get(), false);
            SetShown(button_text.Get(), true);
            if (engine::Text* t = button_text.Get())
                t->text = engine::Localization::Get("play_challenge");
            if (engine::GameObject* r = rewards_cont.Get()) r->SetActive(true);
            break;
        case NodeState::completed:
            SetShown(keys_icon_button.Get(), false);
            SetShown(cost_text.Get(), false);
            SetShown(button_text.Get(), true);
            if (engine::Text* t = button_text.Get())
                t->text = engine::Localization::Get("go_to_collections");
            if (engine::GameObject* r = rewards_cont.Get()) r->SetActive(false);
            status = engine::Localization::Get("quest_completed");
            break;
        case NodeState::locked:
            status = engine::Localization::Get("quest_locked");
            break;
    }
    if (engine::Text* t = status_text.Get()) {
        t->text = status;
        // An open quest leaves the status empty, and its line is hidden.
        t->gameObject().SetActive(!status.empty());
    }
    SetAlpha(button_image.Get(), a);
}

void ChallengePopUp::PlayPressed() {
    ChallengeMapNode* n = current_node.Get();
    if (!n || !n->challenge) return;
    switch (n->state) {
        case NodeState::completed:
            GoToCollections();
            break;
        case NodeState::unlocked_open:
            Challenge::currentChallenge() = n->challenge;
            WrapAnalytics::LogEvent(Settings::FTUEString("TouchStartQuest"));
            GoToGame();
            break;
        case NodeState::unlocked_closed:
            if (Currency::Keys() >= n->cost) {
                // The state changes first because UpdateIcon picks the visual from it. The saved
                // key is what UpdateState reads to restore unlocked_open when the map is built
                // again.
                n->state = NodeState::unlocked_open;
                engine::PrefStore::Current().SetInt(ChallengeMapNode::OpenKey(n->challenge->id), 1);
                n->UpdateIcon();
                if (Card* c = card.Get()) c->OpenObject();
                // The balance was checked above, so it can't go below zero: 12 keys less a cost of
                // 10 leave 2.
                Currency::Keys(Currency::Keys() - n->cost);
                if (const engine::GameObject* t = selection_effect_prefab.Get()) {
                    engine::GameObject* fx =
                        world().Instantiate(*t, n->transform().position(), glm::quat(1, 0, 0, 0));
                    if (auto* effect = fx->GetComponent<SelectionEffect>()) effect->UnlockEffect();
                }
                AudioPlayer::PlayAudio("key_unlock");
                WrapAnalytics::LogEvent(Settings::FTUEString("UnlockQuest"));
            } else {
                AudioPlayer::PlayAudio("wrong_tap");
            }
            break;
        case NodeState::locked:
            break;
    }
    // After opening, the button turns into the play button, so a second press starts the quest.
    SolveButton();
}

void ChallengePopUp::GoToGame() {
    Transition::GoToScene("Game");
}

void ChallengePopUp::GoToCollections() {
    ChallengeMapNode* n = current_node.Get();
    // Cleared first, so that a node without a challenge can't pass on an earlier choice.
    // CollectionScreen::Initialize uses the value to pick theme and card.
    CollectionScreen::preselected().Reset();
    if (n && n->challenge) CollectionScreen::preselected() = n->challenge->to_prefab;
    CollectionScreen::fromScreen() = CollectionFromScreen::Map;
    Transition::GoToScene("Collection");
}

ChallengeMapNode* ChallengePopUp::CurrentNode() const {
    return current_node.Get();
}

}  // namespace twin
