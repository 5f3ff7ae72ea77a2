// `World`: the running game. Owns the loaded scene, the persistent scene, the clocks, the
// update lists and the routine scheduler, and runs one frame per `Frame` call in a fixed
// order (see ARCHITECTURE "One frame"). One world is current at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world_state.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world made first and still alive; null when there is none.
    static World* Current();

    // The game's state objects this world owns (see WorldState); they die with it, after its
    // objects.
    StateStore& states() { return m_states; }
    // Where state made while no world is current waits: the next world to become current takes
    // it over.
    static StateStore& UnownedStates();

    // One whole frame with the given real delta (capped by Time::maximumDeltaTime).
    void Frame(float realDelta);
    // Called first in every frame (input) and between LateUpdate and the end of frame (render).
    void SetInputHook(std::function<void()> hook) { m_inputHook = std::move(hook); }
    void SetRenderHook(std::function<void()> hook) { m_renderHook = std::move(hook); }
    // Physics: called once per fixed step while automatic simulation is on.
    void SetPhysicsStepper(std::function<void(float)> stepper) { m_physicsStepper = std::move(stepper); }
    void SetAutoSimulation(bool on) { m_autoSimulation = on; }
    bool AutoSimulation() const { return m_autoSimulation; }
    // An explicit physics step that delivers its overlap events before it returns. Routines
    // waiting for a physics step resume only on the frame's fixed steps.
    void Simulate(float step);

    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    void SetTimeScale(float scale) { m_time.timeScale = scale < 0 ? 0 : scale; }
    RoutineScheduler& routines() { return m_routines; }

    // False before the first frame's loop starts and after shutdown begins.
    bool IsPlaying() const { return m_playing; }
    void SetPlaying(bool playing) { m_playing = playing; }
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    // Scenes, at fixed positions in registration order.
    int RegisterScene(std::string name, SceneBuilder builder);
    int SceneIndex(std::string_view name) const;  // -1 if unknown
    int SceneCount() const { return static_cast<int>(m_sceneList.size()); }
    const std::string& SceneName(int index) const { return m_sceneList.at(index).name; }
    // Loads at the end of the current frame; false (logged) for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int index);
    // Loads at once: for start-up and tests, never from inside a frame.
    bool LoadSceneNow(int index);
    Scene* ActiveScene() const { return m_activeScene.get(); }
    Scene& PersistentScene() { return *m_persistentScene; }
    Event<Scene&> sceneLoaded;

    // A new active root object in the loaded scene (or under `parent`).
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // A copy of a template or of a scene object, created active under `parent` with the pose.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    // Takes effect at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Keeps a root object (or the root of the given one) across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : LoadedScenes()) {
            for (auto& root : s->roots()) {
                auto found = root->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), found.begin(), found.end());
            }
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // The first active object with that name in the loaded scenes.
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    std::vector<Scene*> LoadedScenes() const;

    // Destroys everything now, firing OnDisable and OnDestroy; for shutdown.
    void Clear();

private:
    friend class GameObject;
    friend class Component;

    enum List { UpdateList, LateUpdateList, FixedUpdateList };

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    void QueueStart(Component& c);
    void RunStarts();
    void Join(Component& c);
    void Leave(Component& c);
    template <List L>
    void RunList();
    void FixedSteps();
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void Teardown(GameObject& object);
    void UnloadActiveScene();
    GameObject* InstantiateWithPose(const GameObject& original, GameObject* parent,
                                    const glm::vec3* position, const glm::quat* rotation);

    Time m_time;
    RoutineScheduler m_routines{m_time};
    bool m_playing = true;
    bool m_quitRequested = false;
    bool m_autoSimulation = true;
    std::function<void()> m_inputHook;
    std::function<void()> m_renderHook;
    std::function<void(float)> m_physicsStepper;

    std::vector<SceneEntry> m_sceneList;
    std::unique_ptr<Scene> m_persistentScene;
    std::unique_ptr<Scene> m_activeScene;
    int m_pendingScene = -1;

    std::vector<Component*> m_lists[3];
    bool m_listHoles[3] = {false, false, false};
    std::vector<Ref<Component>> m_startQueue;
    std::vector<Ref<GameObject>> m_destroyQueue;
    std::vector<Ref<Component>> m_componentDestroyQueue;
    StateStore m_states;
};

// The current world's one object of type T, made on first use: a facade keeps its statics in
// one such object, so that destroying the world resets them and no world sees what an earlier
// one left behind.
template <class T>
T& WorldState() {
    World* world = World::Current();
    return world ? world->states().Get<T>() : World::UnownedStates().Get<T>();
}

// The current world's registered instance of a single-instance component: empty in a new world.
template <class T>
Ref<T>& WorldInstance() {
    struct Registered {
        Ref<T> instance;
    };
    return WorldState<Registered>().instance;
}

// Shorthands for the current world.
inline World& CurrentWorld() { return *World::Current(); }

}  // namespace engine
