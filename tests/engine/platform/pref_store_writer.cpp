// Child of the crash test: writes "k0", "k1", ... and prints each index once its setter has
// returned, until the parent kills it. Usage: pref_store_writer <prefs.db> <count>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/pref_store.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <prefs.db> <count>\n", argv[0]);
        return 2;
    }
    auto store = engine::PrefStore::Open(argv[1]);
    if (store->IsInMemory()) return 3;
    long count = std::strtol(argv[2], nullptr, 10);
    for (long i = 0; i < count; ++i) {
        // Same formula as the test's ExpectedWriterValue.
        store->SetInt("k" + std::to_string(i), static_cast<int>(i * 7919 + 13));
        std::printf("%ld\n", i);
        std::fflush(stdout);
    }
    return 0;
}
