// Shared by the fuzz targets: loaders read files through the resource roots, so each input is
// written into a scratch folder searched before the shipped assets. The folder lives for the
// process; logs are kept off the console so that the fuzzer's own output stays readable.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/pref_store.h"
#include "engine/platform/resources.h"
#include "game/config/app_identity.h"

namespace fuzz {

class Scratch {
public:
    Scratch() {
        engine::Log::SetConsoleEnabled(false);
        engine::SetAppIdentity(twin::GameIdentity());
        std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        m_dir = base / ("twin-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        std::vector<std::filesystem::path> roots{m_dir};
        for (const auto& root : engine::Resources::Roots())
            roots.push_back(root);
        engine::Resources::SetRoots(std::move(roots));
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    const std::filesystem::path& dir() const { return m_dir; }

    // The input as the file at `relative` under the scratch root; its full path.
    std::filesystem::path Write(std::string_view relative, const uint8_t* data, size_t size) const {
        std::filesystem::path p = m_dir / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return p;
    }

private:
    std::filesystem::path m_dir;
};

// One per process, made on first use (libFuzzer has no set-up hook that runs before main).
inline Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
