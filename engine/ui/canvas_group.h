// `CanvasGroup`: fades and switches a whole UI subtree. Its alpha multiplies every graphic
// below; with interactable off the selectables below ignore the pointer; with blocksRaycasts
// off the graphics below are not hit at all (taps fall through to what lies beneath). Groups
// nest by multiplying and and-ing, up to a group that ignores its parents.
#pragma once

#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups at and above an object make of it.
    static State Effective(const GameObject& object);
    // One step down: the state below `object` given the state above it.
    static State Apply(const State& above, const GameObject& object);
};

}  // namespace engine
