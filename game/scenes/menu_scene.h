// The "Menu" scene, the game's home screen: the next free-play island turning in the sky with its
// floating title, the main panel (free play, quest map, collection, settings), the settings panel
// and, on desktops, the question before quitting. Built by code with the scene's authored values;
// everything belongs to the scene.
#pragma once

namespace engine {
class World;
}

namespace twin {

class Menu;

// Builds the scene into the world's loaded scene. Returns its controller.
Menu* BuildMenuScene(engine::World& world);

}  // namespace twin
