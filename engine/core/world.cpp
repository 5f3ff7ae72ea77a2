/*
 * Runs the world frame by frame and carries its objects from creation to freeing. A component
 * waits in the start queue until RunStarts calls its Start and joins it to the hook lists, which
 * Frame walks in a fixed order around the physics steps and routines. Destroy and LoadScene only
 * leave a request; Frame carries these out at its end, after the render hook. Queues and snapshots
 * hold Refs instead of raw pointers, so an entry whose target is freed meanwhile reads empty and
 * is skipped.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {
World* g_current = nullptr;
}

World::World() : m_persistentScene(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    // Only a world built while none is current becomes the current one, and it takes over the
    // state gathered before it existed.
    if (!g_current) {
        g_current = this;
        m_states = std::move(UnownedStates());
    }
}

World::~World() {
    m_playing = false;
    Clear();
    // The objects' last hooks may still have used the state, so it goes after them.
    m_states.Clear();
    // Reset last, so hooks run by Clear can still reach this world through Current().
    if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }

StateStore& World::UnownedStates() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static StateStore states;
    return states;
}

void World::Frame(float realDelta) {
    if (m_inputHook) m_inputHook();

    // The cap holds back game time but not the real clock: with a cap of 1/3 and a time scale of
    // 0.5, a 2 s stall adds about 0.167 s to `time` and 2 s to `realtimeSinceStartup`.
    float d = std::clamp(realDelta, 0.0f, m_time.maximumDeltaTime);
    ++m_time.frameCount;
    m_time.unscaledDeltaTime = d;
    m_time.deltaTime = d * m_time.timeScale;
    m_time.time += m_time.deltaTime;
    m_time.realtimeSinceStartup += std::max(realDelta, 0.0f);

    RunStarts();
    FixedSteps();
    RunList<UpdateList>();
    // Components queued during Update get their Start here, so they take part in this frame's
    // LateUpdate; their first Update comes next frame.
    RunStarts();
    m_routines.ResumeFrame();
    RunList<LateUpdateList>();
    if (m_renderHook) m_renderHook();
    FlushDestroys();
    if (m_pendingScene >= 0) {
        int index = m_pendingScene;
        // Cleared before loading, so a load requested by the scene's builder or a sceneLoaded
        // listener survives until the next frame.
        m_pendingScene = -1;
        LoadSceneNow(index);
    }
}

void World::FixedSteps() {
    const float step = m_time.fixedDeltaTime;
    // The remainder carries over: with a step of 0.02, game time 0.05 gives two steps, to 0.04,
    // and the last 0.01 counts toward the next frame. The step must be positive for the loop to
    // end.
    while (m_time.fixedTime + step <= m_time.time) {
        m_time.fixedTime += step;
        m_time.inFixedStep = true;
        RunList<FixedUpdateList>();
        if (m_autoSimulation && m_physicsStepper) m_physicsStepper(step);
        m_routines.OnPhysicsStep();
        m_routines.ResumeAfterPhysicsStep();
        m_time.inFixedStep = false;
    }
}

// Steps physics alone: fixedTime stays put, FixedUpdate does not run and the routines' physics
// step count does not change.
void World::Simulate(float step) {
    if (m_physicsStepper) m_physicsStepper(step);
}

void World::QueueStart(Component& c) {
    if (c.m_startQueued) return;
    c.m_startQueued = true;
    m_startQueue.emplace_back(&c);
}

void World::RunStarts() {
    // Starts may create objects whose Start must also run before the frame goes on.
    while (!m_startQueue.empty()) {
        // Swapped out because a Start may append to m_startQueue, which would invalidate this
        // iteration; new entries form the next batch.
        std::vector<Ref<Component>> batch;
        batch.swap(m_startQueue);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Released before the checks, so a component that was disabled before its Start can be
            // queued again later.
            c->m_startQueued = false;
            if (c->m_started || !c->m_live) continue;
            c->m_started = true;
            c->Start();
            // Start may have disabled its own component, which then must not enter the lists.
            if (c->m_live) Join(*c);
        }
    }
}

void World::Join(Component& c) {
    // The order must match the values of World::List, as `l` indexes these bits, the slots and the
    // lists alike.
    static constexpr uint8_t kBits[3] = {Component::kUpdateBit, Component::kLateUpdateBit,
                                         Component::kFixedUpdateBit};
    for (int l = 0; l < 3; ++l) {
        if ((c.m_noHook & kBits[l]) || c.m_slots[l] >= 0) continue;
        c.m_slots[l] = static_cast<int>(m_lists[l].size());
        m_lists[l].push_back(&c);
    }
}

void World::Leave(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.m_slots[l] < 0) continue;
        // The entry is nulled, not erased: a pass may be walking this list, and erasing would
        // shift the others away from their stored slots.
        m_lists[l][c.m_slots[l]] = nullptr;
        c.m_slots[l] = -1;
        m_listHoles[l] = true;
    }
}

template <World::List L>
void World::RunList() {
    static constexpr uint8_t kBit = L == UpdateList       ? Component::kUpdateBit
                                    : L == LateUpdateList ? Component::kLateUpdateBit
                                                          : Component::kFixedUpdateBit;
    std::vector<Component*>& list = m_lists[L];
    // Components that join during the pass wait for the next one.
    const size_t count = list.size();
    // Walks by index because a hook may join components, and the push_back can reallocate the
    // list.
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if constexpr (L == UpdateList) c->Update();
        if constexpr (L == LateUpdateList) c->LateUpdate();
        if constexpr (L == FixedUpdateList) c->FixedUpdate();
        // A component marked as having no such hook drops out after this call. The slot is checked
        // again since the hook may already have made it leave.
        if ((c->m_noHook & kBit) && c->m_slots[L] >= 0) {
            list[c->m_slots[L]] = nullptr;
            c->m_slots[L] = -1;
            m_listHoles[L] = true;
        }
    }
    if (m_listHoles[L]) {
        // Holes close only after the walk, then slots are renumbered: [A, null, B] becomes [A, B]
        // and B's slot goes from 2 to 1.
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i) list[i]->m_slots[L] = static_cast<int>(i);
        m_listHoles[L] = false;
    }
}

int World::RegisterScene(std::string name, SceneBuilder builder) {
    if (SceneIndex(name) >= 0) {
        Log::Error("Scene '" + name + "' is registered twice; the first stays");
        return SceneIndex(name);
    }
    m_sceneList.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(m_sceneList.size()) - 1;
}

int World::SceneIndex(std::string_view name) const {
    for (size_t i = 0; i < m_sceneList.size(); ++i) {
        if (m_sceneList[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool World::LoadScene(std::string_view name) {
    int index = SceneIndex(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the scene list");
        return false;
    }
    // True means accepted, not loaded. A later request in the same frame replaces this one.
    m_pendingScene = index;
    return true;
}

bool World::LoadScene(int index) {
    if (index < 0 || index >= SceneCount()) {
        Log::Error("Scene " + std::to_string(index) + " couldn't be loaded: the scene list has " +
                   std::to_string(SceneCount()) + " scenes");
        return false;
    }
    m_pendingScene = index;
    return true;
}

bool World::LoadSceneNow(int index) {
    if (index < 0 || index >= SceneCount()) {
        Log::Error("Scene " + std::to_string(index) + " couldn't be loaded: the scene list has " +
                   std::to_string(SceneCount()) + " scenes");
        return false;
    }
    UnloadActiveScene();
    // The new scene is active before its builder runs, so objects the builder creates without a
    // parent land in it.
    m_activeScene = std::make_unique<Scene>(m_sceneList[index].name, index);
    if (m_sceneList[index].builder) m_sceneList[index].builder(*m_activeScene);
    sceneLoaded.Invoke(*m_activeScene);
    return true;
}

void World::UnloadActiveScene() {
    if (!m_activeScene) return;
    std::vector<Ref<GameObject>> roots;
    // Teardown runs hooks that may add or move roots, so the walk uses a snapshot instead of
    // m_roots itself.
    for (auto& r : m_activeScene->m_roots) roots.emplace_back(r.get());
    for (auto& r : roots) {
        if (GameObject* o = r.Get()) Teardown(*o);
    }
    // Moved out first, so m_activeScene is already null while the old objects' destructors run.
    std::unique_ptr<Scene> old = std::move(m_activeScene);
    old.reset();
}

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
    if (parent && parent->IsTemplate()) return parent->CreateChild(std::move(name));
    Scene* scene = parent ? parent->m_scene : m_activeScene.get();
    if (!scene) {
        m_activeScene = std::make_unique<Scene>("Untitled", -1);
        scene = m_activeScene.get();
    }
    std::unique_ptr<GameObject> o(new GameObject(std::move(name), this, scene));
    GameObject* raw = o.get();
    GameObject::AdoptInto(std::move(o), parent, scene);
    return raw;
}

namespace {

// Maps the whole tree before any copying, so a reference from the first child to the last already
// finds the anchor its copy will use.
void IncludeAnchors(const GameObject& o, CloneContext& ctx) {
    ctx.Include(o.GetAnchor());
    for (auto& c : o.components()) ctx.Include(c->GetAnchor());
    for (auto& ch : o.children()) IncludeAnchors(*ch, ctx);
}

}  // namespace

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    // Without a pose the copy keeps the original's local one, so under a parent it sits at that
    // offset from the parent.
    return InstantiateWithPose(original, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    return InstantiateWithPose(original, parent, &position, &rotation);
}

GameObject* World::InstantiateWithPose(const GameObject& original, GameObject* parent,
                                       const glm::vec3* position, const glm::quat* rotation) {
    if (parent && parent->IsTemplate()) {
        Log::Error("Instantiate: '" + original.name() + "' cannot be copied into a template");
        return nullptr;
    }
    Scene* scene = parent ? parent->m_scene : m_activeScene.get();
    if (!scene) {
        m_activeScene = std::make_unique<Scene>("Untitled", -1);
        scene = m_activeScene.get();
    }

    std::unique_ptr<GameObject> copy;
    {
        // Lives only for this block: Ref copies are remapped while it is active, which must not
        // happen in the hooks run later.
        CloneContext ctx;
        IncludeAnchors(original, ctx);
        // Copy the tree and the field values; no hook runs until the whole copy exists.
        auto cloneTree = [&](auto& self, const GameObject& src) -> std::unique_ptr<GameObject> {
            // Takes the anchor reserved by IncludeAnchors, so references copied earlier lead to
            // this object.
            std::unique_ptr<GameObject> dst(new GameObject(ctx.Map(src.GetAnchor()), src.m_name));
            dst->m_tag = src.m_tag;
            dst->m_layer = src.m_layer;
            dst->m_activeSelf = src.m_activeSelf;
            dst->m_hideFlags = src.m_hideFlags;
            dst->m_transform.m_localPosition = src.m_transform.m_localPosition;
            dst->m_transform.m_localRotation = src.m_transform.m_localRotation;
            dst->m_transform.m_localScale = src.m_transform.m_localScale;
            for (auto& c : src.m_components) {
                if (c->m_destroyed) continue;
                std::unique_ptr<Component> cc = c->Clone();
                cc->m_gameObject = dst.get();
                dst->m_components.push_back(std::move(cc));
            }
            for (auto& ch : src.m_children) {
                // Skipped, yet its anchor was mapped, so a reference to it inside the copy does
                // not lead back to the original.
                if (ch->m_destroyPending) continue;
                std::unique_ptr<GameObject> cch = self(self, *ch);
                cch->m_parent = dst.get();
                dst->m_children.push_back(std::move(cch));
            }
            return dst;
        };
        copy = cloneTree(cloneTree, original);
    }
    // A template is inactive by nature; its copies are made active.
    if (original.IsTemplate()) copy->m_activeSelf = true;

    GameObject* raw = copy.get();
    raw->SetSceneRecursive(scene, this);
    GameObject::AdoptInto(std::move(copy), parent, scene);
    // The local pose was written straight to the fields, bypassing the setters, so the cached
    // world matrix has to be invalidated here.
    raw->m_transform.MarkDirty();
    // The pose is set before any hook runs, as Awake may read it.
    if (position) raw->m_transform.SetPosition(*position);
    if (rotation) raw->m_transform.SetRotation(*rotation);
    // Last, once scene, parent and pose are settled. Under an inactive parent nothing is activated
    // yet.
    if (raw->activeInHierarchy()) raw->PropagateActivation(true);
    return raw;
}

void World::Destroy(GameObject* object) {
    if (!object || object->m_destroyPending) return;
    if (object->IsTemplate()) {
        Log::Error("Destroy: '" + object->name() + "' is a template; its owner releases it");
        return;
    }
    // The flag keeps a second call from queueing the object again; until the flush it stays in its
    // scene and can still be found.
    object->m_destroyPending = true;
    m_destroyQueue.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->m_destroyPending) return;
    component->m_destroyPending = true;
    m_componentDestroyQueue.emplace_back(component);
}

void World::FlushDestroys() {
    // Repeats because OnDestroy may destroy more. If a parent and its child are both queued,
    // freeing the parent takes the child along and the child's entry reads empty.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(m_componentDestroyQueue);
        for (auto& r : comps) {
            if (Component* c = r.Get()) DestroyComponentNow(*c);
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(m_destroyQueue);
        for (auto& r : objs) {
            if (GameObject* o = r.Get()) DestroyNow(*o);
        }
    }
}

// Delivers the closing hooks but frees nothing; the caller releases the objects afterwards.
void World::Teardown(GameObject& object) {
    // Disable the whole subtree first, then deliver OnDestroy, parents before children.
    if (object.activeInHierarchy()) {
        object.ForEachInHierarchy([](GameObject& o) { o.DeactivateComponents(); });
    }
    object.ForEachInHierarchy([](GameObject& o) {
        // Makes Destroy calls from the hooks on this object do nothing, as it is already on its
        // way out.
        o.m_destroyPending = true;
        for (auto& c : o.m_components) {
            if (c->m_destroyed) continue;
            // Set before the hook, so OnDestroy is delivered at most once; a component that never
            // awoke gets none.
            c->m_destroyed = true;
            c->StopAllRoutines();
            if (c->m_awoken) c->OnDestroy();
        }
    });
}

void World::DestroyNow(GameObject& object) {
    Teardown(object);
    // Taken out of its parent or scene before it is freed; `object` dangles once `owned` is reset.
    std::unique_ptr<GameObject> owned = object.DetachFromOwner();
    owned.reset();
}

void World::DestroyComponentNow(Component& c) {
    if (c.m_live) {
        c.m_live = false;
        Leave(c);
        c.OnDisable();
    }
    if (!c.m_destroyed) {
        c.m_destroyed = true;
        c.StopAllRoutines();
        if (c.m_awoken) c.OnDestroy();
    }
    // Fetched before the erase, which frees `c`.
    GameObject& o = *c.m_gameObject;
    std::erase_if(o.m_components, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsTemplate()) return;
    // The whole tree moves, not just the object: calling this on a grandchild keeps its root and
    // all siblings too.
    GameObject* root = &object->m_transform.root().gameObject();
    if (root->m_scene == m_persistentScene.get()) return;
    std::unique_ptr<GameObject> self = root->DetachFromOwner();
    if (!self) return;
    GameObject::AdoptInto(std::move(self), nullptr, m_persistentScene.get());
    root->SetSceneRecursive(m_persistentScene.get(), this);
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    // The active scene comes first, so Find prefers its objects to persistent ones of the same
    // name.
    if (m_activeScene) out.push_back(m_activeScene.get());
    out.push_back(m_persistentScene.get());
    return out;
}

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    for (Scene* s : LoadedScenes()) {
        for (auto& root : s->roots()) {
            root->ForEachInHierarchy([&](GameObject& o) {
                // The walk cannot stop early, so `!found` keeps the first match from being
                // overwritten by later ones.
                if (!found && o.name() == name && o.activeInHierarchy()) found = &o;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (Scene* s : LoadedScenes()) {
        for (auto& root : s->roots()) {
            root->ForEachInHierarchy([&](GameObject& o) {
                if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
            });
        }
    }
    return out;
}

void World::Clear() {
    // Requests still queued are settled while both scenes exist, before their roots are torn down.
    FlushDestroys();
    UnloadActiveScene();
    std::vector<Ref<GameObject>> roots;
    for (auto& r : m_persistentScene->m_roots) roots.emplace_back(r.get());
    for (auto& r : roots) {
        if (GameObject* o = r.Get()) Teardown(*o);
    }
    m_persistentScene->m_roots.clear();
    m_startQueue.clear();
}

}  // namespace engine
