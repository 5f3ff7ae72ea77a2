/*
 * Keeps the ownership tree of game objects and turns changes of effective activity into component
 * hooks. SetActive and SetParentInternal compare activeInHierarchy before and after an edit, and
 * PropagateActivation carries a difference down the subtree, components before children. An object
 * is owned by one unique_ptr, in its parent's child list or its scene's roots, which
 * DetachFromOwner takes out and AdoptInto puts back. Hooks can re-enter this code, so flags are
 * set before a hook runs and state is tested again before the next step.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name, World* world, Scene* scene)
    : m_name(std::move(name)), m_world(world), m_scene(scene) {}

GameObject::GameObject(std::shared_ptr<Anchor> anchor, std::string name)
    : Object(std::move(anchor)), m_name(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go first, while this object still exists for them to look at.
    m_children.clear();
    // Without these explicit clears, members would die in reverse order of declaration, components
    // before children, and only after this body had ended.
    m_components.clear();
}

Scene::~Scene() = default;

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    std::unique_ptr<GameObject> t(new GameObject(std::move(name), nullptr, nullptr));
    t->m_activeSelf = false;
    return t;
}

// In a scene the world does the work. Otherwise the child gets a null world and scene, which makes
// it a template part; its own active flag starts true, but the inactive root above it still
// decides activeInHierarchy.
GameObject* GameObject::CreateChild(std::string name) {
    if (m_world && m_scene) return m_world->CreateGameObject(std::move(name), this);
    std::unique_ptr<GameObject> child(new GameObject(std::move(name), nullptr, nullptr));
    GameObject* raw = child.get();
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return raw;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject '" + m_name + "': layer " + std::to_string(layer) +
                   " is outside 0..31; kept " + std::to_string(m_layer));
        return;
    }
    m_layer = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent) {
        if (!o->m_activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    bool before = activeInHierarchy();
    m_activeSelf = active;
    bool after = activeInHierarchy();
    // Under an inactive parent only the flag changes and no hook runs; a template has no scene, so
    // it gets no hooks either.
    if (m_scene && before != after) PropagateActivation(after);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Hooks may flip activation again; each step checks the state it acts on still holds.
    if (activeInHierarchy() != nowActive) return;
    if (nowActive) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // Hooks may destroy, add or move children, so the walk uses references collected before the
    // first child runs and skips those that are gone or have another parent. A child whose own
    // flag is off was inactive before and stays so.
    std::vector<Ref<GameObject>> kids;
    kids.reserve(m_children.size());
    for (auto& ch : m_children) kids.emplace_back(ch.get());
    for (auto& child : kids) {
        GameObject* c = child.Get();
        if (c && c->m_parent == this && c->m_activeSelf) c->PropagateActivation(nowActive);
    }
}

void GameObject::ActivateComponents() {
    // Indexing with a fresh size survives hooks that add components and reallocate the vector. One
    // added to an active object has been woken by Attach, so its flags make this loop pass over
    // it.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->m_destroyed) continue;
        // Awake runs even for a disabled component, and once: the flag is set first so that a
        // nested activation cannot repeat it.
        if (!c->m_awoken) {
            c->m_awoken = true;
            c->Awake();
        }
        if (c->m_enabled && !c->m_live && !c->m_destroyed && activeInHierarchy()) {
            c->m_live = true;
            c->OnEnable();
            // OnEnable may have switched the component off again, and then it must not be queued
            // or joined.
            if (c->m_live) {
                if (c->m_started) {
                    m_world->Join(*c);
                } else {
                    m_world->QueueStart(*c);
                }
            }
        }
    }
}

void GameObject::DeactivateComponents() {
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (!c->m_live) continue;
        // Clearing the flag before the hook makes IsActiveAndEnabled false inside OnDisable and
        // keeps a nested deactivation from delivering it twice.
        c->m_live = false;
        m_world->Leave(*c);
        c->OnDisable();
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and list entry are set before any hook, so Awake can use gameObject() and find the
    // component. On an inactive scene object it is only stored, and ActivateComponents wakes it
    // later.
    raw->m_gameObject = this;
    m_components.push_back(std::move(c));
    if (!m_scene || !activeInHierarchy()) return;
    raw->m_awoken = true;
    raw->Awake();
    if (raw->m_enabled && !raw->m_live && !raw->m_destroyed && activeInHierarchy()) {
        raw->m_live = true;
        raw->OnEnable();
        if (raw->m_live) m_world->QueueStart(*raw);
    }
}

// The caller receives sole ownership and must keep it, or the object dies. A template root has
// neither parent nor scene, hence no list to search, and gives null. m_scene stays as it was.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto* list = m_parent ? &m_parent->m_children : m_scene ? &m_scene->m_roots : nullptr;
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(),
                           [this](const std::unique_ptr<GameObject>& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list->erase(it);
    m_parent = nullptr;
    return self;
}

void GameObject::AdoptInto(std::unique_ptr<GameObject> self, GameObject* parent, Scene* scene,
                           int index) {
    auto& list = parent ? parent->m_children : scene->m_roots;
    self->m_parent = parent;
    // With three entries, index 1 inserts second, 3 goes to the end, and -1 or 4 append.
    if (index < 0 || index > static_cast<int>(list.size())) {
        list.push_back(std::move(self));
    } else {
        list.insert(list.begin() + index, std::move(self));
    }
}

void GameObject::SetSceneRecursive(Scene* scene, World* world) {
    m_scene = scene;
    m_world = world;
    for (auto& c : m_children) c->SetSceneRecursive(scene, world);
}

void GameObject::SetParentInternal(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // Starting at the new parent itself also rejects an object as its own parent.
    for (GameObject* p = parent; p; p = p->m_parent) {
        if (p == this) {
            Log::Error("GameObject '" + m_name + "': cannot become a child of its own descendant '" +
                       parent->name() + "'");
            return;
        }
    }
    if (parent && parent->IsTemplate() != IsTemplate()) {
        Log::Error("GameObject '" + m_name + "': cannot move between a template and a scene");
        return;
    }
    if (!parent && !m_scene) {
        Log::Error("GameObject '" + m_name + "': a template part cannot become a root");
        return;
    }
    // The world pose must be read while the old parent still applies.
    glm::vec3 worldPos = m_transform.position();
    glm::quat worldRot = m_transform.rotation();
    glm::vec3 worldScale = m_transform.lossyScale();
    bool before = activeInHierarchy();

    Scene* scene = parent ? parent->m_scene : m_scene;
    std::unique_ptr<GameObject> self = DetachFromOwner();
    if (!self) return;
    AdoptInto(std::move(self), parent, scene);
    if (scene != m_scene) SetSceneRecursive(scene, m_world);
    m_transform.m_dirty = false;
    m_transform.MarkDirty();

    if (worldPositionStays) {
        m_transform.SetPosition(worldPos);
        m_transform.SetRotation(worldRot);
        // Local scale is world scale over the parent's, so 6 under a parent of 2 becomes 3; a zero
        // parent axis keeps the world value instead of dividing.
        glm::vec3 ps = parent ? parent->m_transform.lossyScale() : glm::vec3(1.0f);
        auto safe = [](float a, float b) { return b == 0.0f ? a : a / b; };
        m_transform.SetLocalScale({safe(worldScale.x, ps.x), safe(worldScale.y, ps.y),
                                   safe(worldScale.z, ps.z)});
    }
    // Hooks come last so that they see the final parent, scene and pose.
    bool after = activeInHierarchy();
    if (m_scene && before != after) PropagateActivation(after);
}

}  // namespace engine
