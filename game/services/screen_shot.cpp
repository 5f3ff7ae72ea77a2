/*
 * Chooses a folder for pictures, builds an unused time-stamped name in it and hands such a name to
 * the renderer. The folder is looked up afresh for each name. CaptureNextFrame only places a
 * request, so a caller must let a frame be drawn before looking for the file.
 */
#include "game/services/screen_shot.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "engine/platform/pref_store.h"
#include "engine/render/renderer.h"

namespace twin {
namespace {

std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home ? std::filesystem::path(home) : std::filesystem::path();
}

// XDG_PICTURES_DIR from the user-dirs file: "$HOME/Pictures" or an absolute path, quoted.
std::filesystem::path FromUserDirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path file =
        config && *config ? std::filesystem::path(config) : Home() / ".config";
    std::ifstream in(file / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // "$HOME/Pictures" loses its first six characters and "Pictures" is joined to the home
        // folder; keeping the slash would make the right side absolute and replace the home
        // folder. The min keeps a bare "$HOME", five characters long, within the range substr
        // accepts.
        if (value.rfind("$HOME", 0) == 0)
            return Home() / value.substr(std::min<size_t>(6, value.size()));
        // A relative value is passed over and the search goes on to later lines.
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

bool IsFolder(const std::filesystem::path& p) {
    // With an error code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path ScreenShot::PicturesFolder() {
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && IsFolder(env)) return env;
    if (std::filesystem::path dirs = FromUserDirs(); IsFolder(dirs)) return dirs;
    const std::filesystem::path& prefs = engine::PrefStore::Current().Path();
    if (prefs.has_parent_path() && IsFolder(prefs.parent_path())) return prefs.parent_path();
    // The last resort is returned without checking that it exists.
    return engine::PrefStore::DefaultPath("").parent_path();
}

std::filesystem::path ScreenShot::NewPicturePath() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    const std::filesystem::path folder = PicturesFolder();
    std::filesystem::path file = folder / ("Twin Isles " + std::string(stamp) + ".png");
    std::error_code ec;
    // A second picture within the same second gets " (2)", the next " (3)". If the check itself
    // fails, exists returns false and the loop ends.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = folder / ("Twin Isles " + std::string(stamp) + " (" + std::to_string(n) + ").png");
    return file;
}

bool ScreenShot::CaptureNextFrame(const std::filesystem::path& file) {
    engine::Renderer* renderer = engine::Renderer::Current();
    if (!renderer) return false;
    renderer->CaptureScreenshot(file.string());
    return true;
}

void ShareCurrentScreen::ShareScreenshot() {}

}  // namespace twin
