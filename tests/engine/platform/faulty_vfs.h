// A VFS wrapping SQLite's default one that injects the faults of a full disk, a failing disk
// and a read-only file, so the prefs store's handling of them is tested on any machine (root
// ignores file modes, and a small tmpfs cannot always be mounted). While a ScopedFaultyVfs
// lives it is the default VFS; connections opened under it must close before it ends.
#pragma once

#include <atomic>

namespace engine {

struct DiskFaults {
    std::atomic<bool> full{false};  // writes and growing shared memory fail, as on a full disk
    std::atomic<bool> readErrors{false};  // every read of a database file is an I/O error
    std::atomic<bool> readOnly{false};    // database files open read-only (0444, another owner)
    std::atomic<int> garbledHeaders{0};   // this many reads of a database header come back garbage
};

class ScopedFaultyVfs {
public:
    ScopedFaultyVfs();
    ~ScopedFaultyVfs();
    ScopedFaultyVfs(const ScopedFaultyVfs&) = delete;
    ScopedFaultyVfs& operator=(const ScopedFaultyVfs&) = delete;

    DiskFaults& Faults();
    void Clear();
};

}  // namespace engine
