// The game's scenes at their fixed positions, and the hooks that run once at application start.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace twin {

// "Menu" 0, "Game" 1, then "Map", "Collection", "Unlock", "TestScene".
void RegisterScenes(engine::World& world);
// Installs the theme names' translator, the input gate's scene-load listener, the work-queue
// runner, the audio player and the mute object, and copies the settings' touch controller.
void RunStartupHooks();

}  // namespace twin
