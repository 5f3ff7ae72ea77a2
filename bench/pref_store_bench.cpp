// Durable prefs writes and reads, against a store in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/pref_store.h"

namespace {

namespace fs = std::filesystem;

// Times single integer writes and reads against a preference store kept in a real file. Each
// benchmark makes its own folder, opens the store in it and cycles through key strings built
// beforehand, so building them stays out of the timing. The folder object is declared before the
// store, so it is destroyed, and its folder deleted, after the store.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "pref_store_bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TempDir() {
        // With an error_code, remove_all reports a failed delete instead of throwing, which would
        // end the process from a destructor.
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back("level." + std::to_string(i) + ".stars");
    }
    return keys;
}

// Each write is its own synced transaction, so this is bounded by the disk's fsync.
void BM_SetInt(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PrefStore::Open(dir.Path() / "prefs.db");
    if (store->IsInMemory()) state.SkipWithError("no file store");
    const std::vector<std::string> keys = Keys(100);
    int i = 0;
    for (auto _ : state) {
        // Keys repeat after 100 writes: i = 250 overwrites key 50 with 250.
        store->SetInt(keys[i % keys.size()], i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PrefStore::Open(dir.Path() / "prefs.db");
    if (store->IsInMemory()) state.SkipWithError("no file store");
    const std::vector<std::string> keys = Keys(1000);
    // Filled before timing, so each read finds its key.
    for (size_t k = 0; k < keys.size(); ++k) {
        store->SetInt(keys[k], static_cast<int>(k));
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[i % keys.size()]));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
