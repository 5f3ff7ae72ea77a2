// Loading the game's data assets at start-up: the world-object catalog, the settings (with the
// island-generation parameters and themes they name), the quests and the island palettes. Each
// asset registers itself as the single instance once everything has loaded.
#pragma once

#include <string>

namespace twin {

// The asset files, relative to the resource roots.
inline constexpr const char* kCatalogFile = "world_objects.json";
inline constexpr const char* kSettingsFile = "settings.json";
inline constexpr const char* kQuestsFile = "quests.json";

// Loads and validates every asset. Recoverable problems are logged as warnings. False when a
// required asset cannot be used: then `error` holds one line per fatal problem ("file: JSON
// path: problem"), nothing is registered, and the app should stop with exit status 2.
bool LoadGameData(std::string& error);
// Unregisters what LoadGameData registered (tests between suites, tools between runs).
void UnloadGameData();

}  // namespace twin
