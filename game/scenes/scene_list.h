// The game's scenes at their fixed positions, and the hooks that run once at application start.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace twin {

// "Menu" 0, "Game" 1, then "Map", "Collection", "Unlock", "TestScene".
void RegisterScenes(engine::World& world);
// Installs the input gate's scene-load listener and the work-queue runner.
void RunStartupHooks();

}  // namespace twin
