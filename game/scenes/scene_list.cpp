/*
 * Ties scene names to the functions that build them, and sets up the services the game needs
 * before play. RegisterScenes gives the world one builder per name; RunStartupHooks is independent
 * of it and takes no world.
 */
#include "game/scenes/scene_list.h"

#include "engine/core/world.h"
#include "engine/platform/localization.h"
#include "game/audio/audio_startup.h"
#include "game/data/input_toggler.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/play/queue_runner.h"
#include "game/scenes/collection_scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/map_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/placeholder_scene.h"
#include "game/scenes/unlock_scene.h"

namespace twin {

void RegisterScenes(engine::World& world) {
    // The order sets the scene indices: PlaceholderReturn goes to scene 0 and relies on "Menu"
    // being first, so a new name belongs at the end.
    for (const char* name : {"Menu", "Game", "Map", "Collection", "Unlock", "TestScene"}) {
        std::string n = name;
        if (n == "Menu") {
            world.RegisterScene(n, [&world](engine::Scene&) { BuildMenuScene(world); });
        } else if (n == "Game") {
            world.RegisterScene(n, [&world](engine::Scene&) { BuildGameScene(world); });
        } else if (n == "Map") {
            world.RegisterScene(n, [&world](engine::Scene&) { BuildMapScene(world); });
        } else if (n == "Collection") {
            world.RegisterScene(n, [&world](engine::Scene&) { BuildCollectionScene(world); });
        } else if (n == "Unlock") {
            world.RegisterScene(n, [&world](engine::Scene&) { BuildUnlockScene(world); });
        } else {
            // The name is copied into the lambda because n dies at the end of this loop pass. The
            // world is held by reference and must outlive its registered builders.
            world.RegisterScene(n,
                                [&world, n](engine::Scene&) { BuildPlaceholderScene(world, n); });
        }
    }
}

void RunStartupHooks() {
    // The lookup runs at each call, so nothing is translated at this point.
    Theme::SetTranslator([](const std::string& key) { return engine::Localization::Get(key); });
    InputToggler::AddListener();
    QueueRunner::Init();
    AudioStartup();
    Settings::InitStuff();
}

}  // namespace twin
