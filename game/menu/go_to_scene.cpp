/*
 * Passes a scene's list position or name straight on to the screen transition.
 */
#include "game/menu/go_to_scene.h"

#include "game/ui/transition.h"

namespace twin {

void GoToScene::LoadScene(int scene) {
    Transition::GoToScene(scene);
}

void GoToScene::LoadSceneByName(const std::string& scene) {
    Transition::GoToScene(scene);
}

}  // namespace twin
