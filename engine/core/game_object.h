// `GameObject`: a named node of a scene with a transform, a tag, a layer, an active flag and
// components. A parent owns its children; a scene owns its roots; a template (an inactive
// hierarchy outside every scene) is owned by whoever made it and never runs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

// `dynamic_cast<T*>(c)` answered once per class of component: the cast compares class names up
// the hierarchy on every call, and generation asks thousands of times per island.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);  // an interface beside Component: no shortcut
    } else {
        struct Known {
            const std::type_info* type;
            bool is;
        };
        static thread_local std::vector<Known> known;
        const std::type_info* type = &typeid(*c);
        for (const Known& k : known) {
            if (k.type == type) return k.is ? static_cast<T*>(c) : nullptr;
        }
        T* t = dynamic_cast<T*>(c);
        known.push_back({type, t != nullptr});
        return t;
    }
}

enum class HideFlags { None, HideAndDontSave };

class GameObject : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A template: an inactive hierarchy held outside every scene.
    static std::unique_ptr<GameObject> CreateTemplate(std::string name);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer);  // 0..31
    HideFlags hideFlags() const { return m_hideFlags; }
    void SetHideFlags(HideFlags f) { m_hideFlags = f; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Scene* scene() const { return m_scene; }
    World* world() const { return m_world; }
    bool IsTemplate() const { return m_scene == nullptr; }
    bool DestroyPending() const { return m_destroyPending; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components) {
            if (c->m_destroyed) continue;
            if (auto* t = ComponentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components) {
            if (c->m_destroyed) continue;
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // A new child at the local origin; in a template it becomes part of the template.
    GameObject* CreateChild(std::string name);

    GameObject* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }

    // Depth-first over this object and its descendants; the callback may not change the hierarchy.
    template <class F>
    void ForEachInHierarchy(F&& f) {
        f(*this);
        for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->ForEachInHierarchy(f);
    }

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class Component;

    GameObject(std::string name, World* world, Scene* scene);
    GameObject(std::shared_ptr<Anchor> anchor, std::string name);

    void Attach(std::unique_ptr<Component> c);
    void SetParentInternal(GameObject* parent, bool worldPositionStays);
    std::unique_ptr<GameObject> DetachFromOwner();
    static void AdoptInto(std::unique_ptr<GameObject> self, GameObject* parent, Scene* scene,
                          int index = -1);
    void SetSceneRecursive(Scene* scene, World* world);
    // Activation changes of this subtree: deliver Awake/OnEnable or OnDisable.
    void PropagateActivation(bool nowActive);
    void ActivateComponents();
    void DeactivateComponents();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : m_components) {
            if (c->m_destroyed) continue;
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        }
        for (auto& ch : m_children) ch->CollectInChildren<T>(out, includeInactive);
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyPending = false;
    HideFlags m_hideFlags = HideFlags::None;
    Transform m_transform{*this};
    World* m_world = nullptr;
    Scene* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : m_children) {
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

}  // namespace engine
