/*
 * Turns a quest node's state into what the player sees on the map. CheckCompleted and UpdateState
 * settle the state; UpdateIcon then swaps in a copy of the map's template for it, sets the fog
 * target and keeps or drops the price label. Because UpdateState reads the neighbours' states,
 * completed nodes must be marked before it runs on the nodes linked to them. Update eases the fog
 * towards its target, while is_visible grows or shrinks the flag through a routine. MapObject2D
 * separately tilts flat pieces with the main camera.
 */
#include "game/meta/challenge_map_node.h"

#include <algorithm>

#include "engine/core/math_util.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/platform/pref_store.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/sprite.h"
#include "game/generation/challenge.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/meta/challenge_map.h"
#include "game/meta/node_price_ui.h"
#include "game/ui/ui_kit.h"

namespace twin {

void MapObject2D::Start() {
    if (engine::Camera* main = engine::Camera::main()) m_camera = &main->gameObject();
}

void MapObject2D::Update() {
    engine::GameObject* cam = m_camera.Get();
    if (!cam) return;
    // The camera's pitch below the horizon, from its forward direction.
    const glm::vec3 f = cam->transform().forward();
    // A forward y of -0.5 gives asin(0.5), a pitch of 30 degrees. The clamp keeps rounding just
    // past 1 from turning the angle into NaN.
    const float pitch = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
    transform().SetRotation(engine::AngleAxis(pitch, glm::vec3(1, 0, 0)));
}

// Raises the state to completed and does not lower it: while the prize is still locked, the state
// stays as it was.
void ChallengeMapNode::CheckCompleted() {
    if (!challenge || !challenge->to_prefab || challenge->IsCompleted())
        state = NodeState::completed;
}

// Completed is final, and a node without links keeps its authored state. The saved key outranks
// the links; failing both, one completed neighbour is enough to make the node unlocked_closed.
void ChallengeMapNode::UpdateState() {
    if (links.empty() || state == NodeState::completed) return;
    if (challenge && engine::PrefStore::Current().HasKey(OpenKey(challenge->id))) {
        state = NodeState::unlocked_open;
        return;
    }
    if (state == NodeState::unlocked_open) return;
    for (const auto& link : links) {
        if (link && link->state == NodeState::completed) {
            state = NodeState::unlocked_closed;
            return;
        }
    }
}

engine::GameObject* ChallengeMapNode::FlagObject() const {
    ChallengeMapSubNode* visual = n.Get();
    ChallengeMapFlag* flag = visual ? visual->flag.Get() : nullptr;
    return flag ? &flag->gameObject() : nullptr;
}

void ChallengeMapNode::UpdateIcon() {
    if (ChallengeMapSubNode* old = n.Get()) world().Destroy(&old->gameObject());
    n.Reset();
    ChallengeMap* owner = map.Get();
    if (!owner) return;
    auto show = [this](const engine::Ref<engine::GameObject>& t) -> engine::GameObject* {
        const engine::GameObject* source = t.Get();
        if (!source) return nullptr;
        engine::GameObject* copy = world().Instantiate(*source, &gameObject());
        copy->transform().SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        n = copy->GetComponent<ChallengeMapSubNode>();
        return copy;
    };
    auto fog = [this](bool visible, float to) {
        if (engine::GameObject* f = my_fog.Get()) f->SetActive(visible);
        fog_scale_to = to;
    };
    std::shared_ptr<Theme> theme =
        challenge && challenge->to_prefab ? challenge->to_prefab->GetTheme() : nullptr;
    auto flagIcon = [&] {
        ChallengeMapSubNode* visual = n.Get();
        ChallengeMapFlag* flag = visual ? visual->flag.Get() : nullptr;
        engine::SpriteRenderer* sprite = flag ? flag->sprite_renderer.Get() : nullptr;
        if (!sprite || !theme || theme->map_flag_icon.empty()) return;
        // One picture for the land's flags, read once, not once per node.
        if (auto picture = UiKit::Sprite(theme->map_flag_icon)) sprite->sprite = picture->texture;
    };
    // The manager takes the label back when there is one; otherwise the node destroys it. Clearing
    // the reference lets a later closed state ask for a new label.
    auto dropPrice = [this, owner] {
        if (NodePriceUI* label = npui.Get()) {
            if (PriceUIManager* prices = owner->price_manager.Get()) {
                prices->HidePrice(label);
            } else {
                world().Destroy(&label->gameObject());
            }
        }
        npui.Reset();
    };
    switch (state) {
        case NodeState::locked:
            dropPrice();
            show(owner->obj_locked);
            fog(false, 0.0f);
            if (ChallengeMapSubNode* visual = n.Get()) {
                if (engine::MeshRenderer* circle = visual->circle.Get())
                    circle->material()->color = owner->locked_color;
            }
            break;
        case NodeState::unlocked_closed:
            show(owner->obj_unlocked_closed);
            fog(true, owner->unlocked_fog_radius);
            flagIcon();
            if (!npui) {
                if (PriceUIManager* prices = owner->price_manager.Get())
                    npui = prices->ShowPrice(this);
            }
            break;
        case NodeState::unlocked_open:
            dropPrice();
            show(owner->obj_unlocked_open);
            fog(true, owner->unlocked_fog_radius);
            // The open flag carries the land too, so the road ahead reads at a glance.
            flagIcon();
            break;
        case NodeState::completed:
            dropPrice();
            if (theme) {
                auto it = owner->model_maps.find(theme->model_map);
                if (it != owner->model_maps.end()) show(it->second);
            }
            fog(true, owner->completed_fog_radius);
            break;
    }
    // A fresh flag starts at the size the zoom asks for.
    if (engine::GameObject* flag = FlagObject())
        flag->transform().SetLocalScale(glm::vec3(prev_visible ? 1.0f : 0.0f));
}

// A change of visibility stops the running flag routine before starting the opposite one, so two
// tweens don't write the scale together. The value is stored in the other states too, because
// UpdateIcon sizes the next flag from it.
void ChallengeMapNode::is_visible(bool value) {
    if (value != prev_visible &&
        (state == NodeState::unlocked_closed || state == NodeState::unlocked_open)) {
        StopAllRoutines();
        StartRoutine(value ? ShowC() : HideC());
    }
    if (NodePriceUI* label = npui.Get()) label->is_visible(value);
    prev_visible = value;
}

// Starts at the flag's present scale, so turning back halfway does not jump: from 0.6 to 0, a
// curve value of 0.5 gives 0.3. The clamp keeps an overshooting curve between start and target.
engine::Routine ChallengeMapNode::FlagTo(float target) {
    engine::GameObject* flag = FlagObject();
    if (!flag) co_return;
    const float start = flag->transform().localScale().x;
    // Looked up at every step: the visual may be replaced while the flag moves.
    co_await engine::Tween({.duration = animation_duration}, [this, start, target](float x) {
        const float k = std::clamp(animation_curve.Evaluate(x), 0.0f, 1.0f);
        if (engine::GameObject* f = FlagObject())
            f->transform().SetLocalScale(glm::vec3(start + (target - start) * k));
    });
}

engine::Routine ChallengeMapNode::ShowC() {
    return FlagTo(1.0f);
}

engine::Routine ChallengeMapNode::HideC() {
    return FlagTo(0.0f);
}

void ChallengeMapNode::Start() {
    if (!challenge || challenge->id.empty() || !challenge->to_prefab) return;
    // try_emplace keeps an existing entry, so when two nodes offer the same prize the first to
    // start is the one recorded.
    ThemedObject::themedObjectDict().try_emplace(challenge->to_prefab.Get(), challenge);
}

void ChallengeMapNode::Update() {
    const float dt = world().time().deltaTime;
    // Closes a fraction dt of the gap per frame: with 0 now, target 5 and dt 0.02, the scale
    // becomes 0.1. A frame longer than a second lands on the target instead of passing it.
    fog_scale += (fog_scale_to - fog_scale) * std::clamp(dt, 0.0f, 1.0f);
    if (engine::GameObject* f = my_fog.Get()) f->transform().SetLocalScale(glm::vec3(fog_scale));
}

ChallengeMapSubNode* ChallengeMapNode::CurrentVisual() const {
    return n.Get();
}

NodePriceUI* ChallengeMapNode::PriceLabel() const {
    return npui.Get();
}

}  // namespace twin
