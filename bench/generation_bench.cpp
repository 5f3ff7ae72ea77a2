// Whole-island generation as the game runs it, headless: free-play levels 0 to 399 on the real
// assets, the frame loop uncapped (one fixed physics step per frame, no rendering). Reports the
// mean and 95th percentile wall time per island, the first island's (the session's cold start),
// and the CPU time per island; frames per island too, since every placement waits for a frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/pref_store.h"
#include "game/generation/challenge.h"
#include "game/generation/game_data.h"
#include "game/generation/island_factory.h"
#include "game/generation/island_generator.h"
#include "game/generation/progression_manager.h"
#include "game/generation/settings.h"

namespace {

constexpr int kLevels = 400;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_FreeplayIsland(benchmark::State& state) {
    // Missing meshes and the like would flood the console once per island.
    engine::Log::SetConsoleEnabled(false);
    engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
    std::string error;
    if (!twin::LoadGameData(error)) {
        state.SkipWithError(("game data: " + error).c_str());
        return;
    }
    engine::World world;
    engine::PhysicsWorld::Install(world);
    twin::IslandParts parts = twin::IslandFactory::Build(world);
    world.Frame(world.time().fixedDeltaTime);
    std::shared_ptr<twin::Challenge> freeplay = twin::Settings::Instance()->freeplayChallenge();

    std::vector<double> wall;
    wall.reserve(kLevels);
    double cpu = 0;
    long long frames = 0;
    int level = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        twin::IslandProperties ip =
            twin::ProgressionManager::GenerateLevel(*freeplay, level % kLevels);
        engine::RoutineHandle run =
            parts.generator->StartRoutine(parts.generator->GenerateIsland(ip));
        while (run.Running()) {
            world.Frame(world.time().fixedDeltaTime);
            ++frames;
        }
        cpu += CpuSeconds() - cpuStart;
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        ++level;
    }
    std::vector<double> sorted = wall;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double w : wall)
        sum += w;
    const size_t n = sorted.size();
    state.counters["mean_ms"] = sum / static_cast<double>(n);
    state.counters["p95_ms"] = sorted[std::min(n - 1, (n * 95 + 99) / 100 - 1)];
    state.counters["max_ms"] = sorted.back();
    // The session's first island also loads the catalog meshes and their shapes.
    state.counters["first_ms"] = wall.front();
    state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(n);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(n);
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_FreeplayIsland)->Iterations(kLevels)->Unit(benchmark::kMillisecond);

}  // namespace
