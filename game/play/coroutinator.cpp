/*
 * Forwards routines to one runner, which Start creates when there is none. Stop only looks the
 * runner up, so stopping a routine never creates a host object.
 */
#include "game/play/coroutinator.h"

#include "engine/core/world.h"

namespace twin {

Coroutinator* Coroutinator::Instance() {
    engine::World* world = engine::World::Current();
    if (!world || !world->IsPlaying()) return nullptr;
    engine::Ref<Coroutinator>& instance = engine::WorldInstance<Coroutinator>();
    if (!instance) {
        engine::GameObject* host = world->CreateGameObject(">>> Coroutinator");
        // Without this a scene load would destroy the host and cut off the routines it runs.
        world->DontDestroyOnLoad(host);
        host->SetHideFlags(engine::HideFlags::HideAndDontSave);
        instance = host->AddComponent<Coroutinator>();
    }
    return instance.Get();
}

engine::RoutineHandle Coroutinator::Start(engine::Routine routine) {
    Coroutinator* runner = Instance();
    // The routine was passed by value, so without a runner it is dropped here and does not go on
    // later.
    if (!runner) return {};
    return runner->StartRoutine(std::move(routine));
}

void Coroutinator::Stop(const engine::RoutineHandle& handle) {
    if (Coroutinator* runner = engine::WorldInstance<Coroutinator>().Get())
        runner->StopRoutine(handle);
}

}  // namespace twin
