// `GoToScene`: loads a scene by its position in the scene list or by name, through the screen
// transition; bound to buttons.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace twin {

class GoToScene : public engine::ComponentOf<GoToScene> {
public:
    void LoadScene(int scene);
    void LoadSceneByName(const std::string& scene);
};

}  // namespace twin
