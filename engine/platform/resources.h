// Where the game's files are: the authored assets of the source tree and the content the baker
// writes into the build tree. Lookups by relative path ("meshes/snow/pine.obj") search the
// roots in order: $<envPrefix>_ASSETS of the AppIdentity, the baked folder beside the executable,
// the source assets. The roots are fixed at the first lookup, so the identity is set before it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    static const std::vector<std::filesystem::path>& Roots();
    // Replaces the search roots (tests point them at fixtures).
    static void SetRoots(std::vector<std::filesystem::path> roots);
    // The first existing file with that relative path, or nothing.
    static std::optional<std::filesystem::path> Find(std::string_view relativePath);
    // The files directly inside a folder (under every root, first root wins per name), sorted.
    static std::vector<std::filesystem::path> List(std::string_view folder, std::string_view extension = "");
    // The whole file as text; nothing when missing or unreadable.
    static std::optional<std::string> ReadText(std::string_view relativePath);
};

}  // namespace engine
