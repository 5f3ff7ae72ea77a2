// `Component`: behaviour attached to a game object. The world calls its hooks in the frame
// order (Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy); the
// object owns its components, and a component owns the routines it started.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    // Copies carry the field values only; they are attached and woken by their new object.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in its hierarchy, inside a loaded scene.
    bool IsActiveAndEnabled() const { return m_live; }

    // Runs the routine's first step at once. An empty handle when this component is not active
    // and enabled (the routine then never runs).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    // Also stops this component's member routines that others started or await.
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // The hooks. Defaults do nothing; a component that does not override a per-frame hook
    // leaves that update list after its first call.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { m_noHook |= kUpdateBit; }
    virtual void LateUpdate() { m_noHook |= kLateUpdateBit; }
    virtual void FixedUpdate() { m_noHook |= kFixedUpdateBit; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    virtual std::unique_ptr<Component> Clone() const = 0;

private:
    friend class GameObject;
    friend class World;

    static constexpr uint8_t kUpdateBit = 1, kLateUpdateBit = 2, kFixedUpdateBit = 4;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;  // OnEnable delivered, OnDisable not yet
    bool m_startQueued = false;
    bool m_destroyPending = false;
    bool m_destroyed = false;
    uint8_t m_noHook = 0;
    int m_slots[3] = {-1, -1, -1};  // places in the world's update lists
    std::vector<Routine> m_routines;
};

// Base for concrete components: gives the copy used by `Instantiate`.
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;

protected:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace engine
