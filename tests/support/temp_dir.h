// A fresh folder per use under the system's temporary folder, so tests never touch a player's
// files. It goes with everything in it, read-only entries included, when the object does.
#pragma once

#include <filesystem>
#include <string>

namespace twin_test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "twin-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace twin_test
