// Frame-loop overhead: a headless world stepping N objects that each have an Update hook, and
// the cost of resuming a routine.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

class Spinner : public engine::ComponentOf<Spinner> {
public:
    float angle = 0.0f;
    void Update() override { angle += world().time().deltaTime; }
};

class Idle : public engine::ComponentOf<Idle> {};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    engine::World world;
    for (int64_t i = 0; i < state.range(0); ++i) {
        world.CreateGameObject("o")->AddComponent<Spinner>();
    }
    world.Frame(1.0f / 60.0f);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Arg(10000);

// Objects without per-frame hooks leave the update lists and cost nothing per frame.
void BM_FrameWithIdleObjects(benchmark::State& state) {
    engine::World world;
    for (int64_t i = 0; i < state.range(0); ++i) world.CreateGameObject("o")->AddComponent<Idle>();
    world.Frame(1.0f / 60.0f);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(10000);

engine::Routine Forever() {
    for (;;) co_await engine::NextFrame();
}

// Per-routine cost of one resume: frames with N waiting routines.
void BM_RoutineResume(benchmark::State& state) {
    engine::World world;
    auto* host = world.CreateGameObject("host")->AddComponent<Idle>();
    for (int64_t i = 0; i < state.range(0); ++i) host->StartRoutine(Forever());
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000);

}  // namespace
