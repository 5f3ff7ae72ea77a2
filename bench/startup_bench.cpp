// The game as a player starts it: `twinisles` (beside this program) run as a child process,
// from exec to the end of its first frame, headless and on an offscreen GL context
// (llvmpipe), and a longer offscreen play of the first island at 60 fps for the peak memory.
// Reports the median and range of wall times and the child's peak resident memory.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

std::filesystem::path GameBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "twinisles";
}

// One run of the game with these arguments; false when it could not run or failed.
bool RunGame(const std::vector<std::string>& args, bool offscreen, double& seconds, long& peakKb) {
    const std::string binary = GameBinary().string();
    char prefTemplate[] = "/tmp/twin-startup-XXXXXX";
    const char* prefDir = mkdtemp(prefTemplate);
    if (!prefDir) return false;
    std::vector<std::string> argv{binary, "--pref-dir", prefDir};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back(offscreen ? "SDL_VIDEODRIVER=offscreen" : "SDL_VIDEODRIVER=dummy");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKb = usage.ru_maxrss;
    std::filesystem::remove_all(prefDir);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, bool offscreen) {
    if (!std::filesystem::exists(GameBinary())) {
        state.SkipWithError("no twinisles beside the benchmark");
        return;
    }
    std::vector<double> times;
    long peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        long kb = 0;
        if (!RunGame(args, offscreen, seconds, kb)) {
            state.SkipWithError("the game failed");
            return;
        }
        times.push_back(seconds);
        peak = std::max(peak, kb);
        state.SetIterationTime(seconds);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_s"] = times[times.size() / 2];
    state.counters["min_s"] = times.front();
    state.counters["max_s"] = times.back();
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

void BM_StartHeadless(benchmark::State& state) {
    Measure(state, {"--headless", "--frames", "1"}, false);
}
BENCHMARK(BM_StartHeadless)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_StartOffscreen(benchmark::State& state) {
    Measure(state, {"--frames", "1"}, true);
}
BENCHMARK(BM_StartOffscreen)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Ten seconds of the first island at 60 fps: the memory must stay flat, not queue frames.
void BM_PlayOffscreen600Frames(benchmark::State& state) {
    Measure(state, {"--frames", "600"}, true);
}
BENCHMARK(BM_PlayOffscreen600Frames)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
