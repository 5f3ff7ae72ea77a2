#include "game/scenes/scene_list.h"

#include "engine/core/world.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/platform/localization.h"
#include "game/audio/audio_startup.h"
#include "game/generation/theme.h"
#include "game/play/input_toggler.h"
#include "game/play/queue_runner.h"

namespace twin {
namespace {

// Scenes not built yet show an empty canvas under their name, so that loading them works.
void PlaceholderScene(engine::World& world, const std::string& name) {
    engine::GameObject* canvas = world.CreateGameObject(name + " Canvas");
    canvas->AddComponent<engine::GraphicRaycaster>();
}

}  // namespace

void RegisterScenes(engine::World& world) {
    for (const char* name : {"Menu", "Game", "Map", "Collection", "Unlock", "TestScene"}) {
        std::string n = name;
        world.RegisterScene(n, [&world, n](engine::Scene&) { PlaceholderScene(world, n); });
    }
}

void RunStartupHooks() {
    Theme::SetTranslator([](const std::string& key) { return engine::Localization::Get(key); });
    InputToggler::AddListener();
    QueueRunner::Init();
    AudioStartup();
}

}  // namespace twin
