// Scenes not built yet ("Menu", "Map", "Collection", "Unlock", "TestScene"): a card with the
// scene's name, and for the unlock screen what was won, shown for a moment before the game
// returns to free play in the "Game" scene, so that every scene load of the level loop works.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class World;
}

namespace twin {

// Uncovers the screen, waits `showSeconds` of real time, then covers and loads "Game" with
// free play as the current challenge.
class PlaceholderReturn : public engine::ComponentOf<PlaceholderReturn> {
public:
    float showSeconds = 2.5f;

    void Start() override;

private:
    engine::Routine Return();
};

void BuildPlaceholderScene(engine::World& world, const std::string& name);

}  // namespace twin
