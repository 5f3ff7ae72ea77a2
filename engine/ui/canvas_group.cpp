/*
 * Folds the canvas groups on an object and its ancestors into one state. Effective gathers the
 * chain from the object upwards and applies it in reverse, because a group that ignores its
 * parents must discard only what came from above.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

CanvasGroup::State CanvasGroup::Apply(const State& above, const GameObject& object) {
    State state = above;
    for (CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->IsActiveAndEnabled()) continue;
        // The reset comes before the group's own values: with 0.5 above and an alpha of 0.8 here,
        // the result is 0.8 instead of 0.4.
        if (g->ignoreParentGroups) state = State{};
        state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    return state;
}

CanvasGroup::State CanvasGroup::Effective(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent())
        chain.push_back(o);
    State state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        state = Apply(state, **it);
    return state;
}

}  // namespace engine
