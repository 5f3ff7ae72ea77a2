/*
 * Creates the runner on demand in the playing world and forwards routines to it. Start may create
 * it; Stop uses only an existing one, so stopping never makes a runner.
 */
#include "game/play/coroutinator.h"

#include "engine/core/world.h"

namespace twin {

engine::Ref<Coroutinator> Coroutinator::_instance;

Coroutinator* Coroutinator::Instance() {
    engine::World* world = engine::World::Current();
    if (!world || !world->IsPlaying()) return nullptr;
    // An empty reference, as on first use, leads to a new host object.
    if (!_instance) {
        engine::GameObject* host = world->CreateGameObject(">>> Coroutinator");
        world->DontDestroyOnLoad(host);
        host->SetHideFlags(engine::HideFlags::HideAndDontSave);
        _instance = host->AddComponent<Coroutinator>();
    }
    return _instance.Get();
}

engine::RoutineHandle Coroutinator::Start(engine::Routine routine) {
    Coroutinator* runner = Instance();
    if (!runner) return {};
    return runner->StartRoutine(std::move(routine));
}

void Coroutinator::Stop(const engine::RoutineHandle& handle) {
    if (Coroutinator* runner = _instance.Get()) runner->StopRoutine(handle);
}

}  // namespace twin
