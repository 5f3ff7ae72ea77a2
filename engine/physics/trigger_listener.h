// `TriggerListener`: the interface a component adds to hear overlap begin and end of the
// colliders on its own object. The physics world calls it after a step (or at once when a
// collider of the pair is disabled or destroyed), never while the collision module iterates.
#pragma once

namespace engine {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // `other` is the collider of the other object; valid for the call only (keep a Ref).
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
};

}  // namespace engine
