/*
 * Resolves asset paths against an ordered list of root folders kept in one process-wide vector.
 * The list comes from the environment, the executable's location and a compile-time path, until
 * SetRoots swaps it. Find and List walk it front to back, so an earlier root shadows a later one,
 * and ReadText opens whatever Find returns.
 */
#include "engine/platform/resources.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/platform/app_identity.h"

namespace engine {
namespace {

std::vector<std::filesystem::path> DefaultRoots() {
    std::vector<std::filesystem::path> roots;
    if (std::optional<std::string> env = IdentityEnv("ASSETS")) roots.emplace_back(*env);
    // SDL hands over a string that the caller must free, or null on failure, in which case this
    // root is left out.
    if (char* base = SDL_GetBasePath()) {
        roots.emplace_back(std::filesystem::path(base) / ".." / "assets");  // build/<preset>/assets
        SDL_free(base);
    }
#ifdef TWIN_SOURCE_ASSETS
    roots.emplace_back(TWIN_SOURCE_ASSETS);
#endif
    return roots;
}

std::vector<std::filesystem::path>& RootList() {
    static std::vector<std::filesystem::path> roots = DefaultRoots();
    return roots;
}

}  // namespace

const std::vector<std::filesystem::path>& Resources::Roots() { return RootList(); }

void Resources::SetRoots(std::vector<std::filesystem::path> roots) { RootList() = std::move(roots); }

std::optional<std::filesystem::path> Resources::Find(std::string_view relativePath) {
    std::filesystem::path rel(relativePath);
    // An absolute path bypasses the roots and may name a directory; the search below accepts
    // regular files only.
    if (rel.is_absolute()) return std::filesystem::exists(rel) ? std::optional(rel) : std::nullopt;
    for (const auto& root : RootList()) {
        // With an error code, a root that cannot be examined counts as a miss instead of throwing.
        std::error_code ec;
        std::filesystem::path p = root / rel;
        if (std::filesystem::is_regular_file(p, ec)) return p.lexically_normal();
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> Resources::List(std::string_view folder, std::string_view extension) {
    std::map<std::string, std::filesystem::path> byName;
    for (const auto& root : RootList()) {
        std::error_code ec;
        std::filesystem::path dir = root / folder;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (!entry.is_regular_file()) continue;
            // The comparison includes the dot and is case-sensitive: ".obj" matches pine.obj,
            // "obj" does not.
            if (!extension.empty() && entry.path().extension() != extension) continue;
            byName.try_emplace(entry.path().filename().string(), entry.path().lexically_normal());
        }
    }
    std::vector<std::filesystem::path> out;
    for (auto& [name, path] : byName) out.push_back(path);
    return out;
}

std::optional<std::string> Resources::ReadText(std::string_view relativePath) {
    auto path = Find(relativePath);
    if (!path) return std::nullopt;
    // Binary mode keeps line endings as stored. An empty file yields an empty string, not nullopt.
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engine
