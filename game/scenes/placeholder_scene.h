// Scenes not built yet ("Map", "Collection", "Unlock", "TestScene"): a card with the scene's
// name, and for the unlock screen what was won, shown for a moment before the game returns to
// the main menu, so that every scene load of the level loop and the menu works.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class World;
}

namespace twin {

// Uncovers the screen, waits `showSeconds` of real time, then covers and loads the menu.
class PlaceholderReturn : public engine::ComponentOf<PlaceholderReturn> {
public:
    float showSeconds = 2.5f;

    void Start() override;

private:
    engine::Routine Return();
};

void BuildPlaceholderScene(engine::World& world, const std::string& name);

}  // namespace twin
