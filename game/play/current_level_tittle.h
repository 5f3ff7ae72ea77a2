// `CurrentLevelTittle`: the one-line title at the top of the play screen ("- Zen Mode 7 -",
// "- Castle 2/5 -"), read from the current challenge. Refers to its text only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace twin {

class CurrentLevelTittle : public engine::ComponentOf<CurrentLevelTittle> {
public:
    engine::Ref<engine::Text> text;

    // Fills the title from Challenge::currentChallenge().
    void UpdateText();

    void Start() override { UpdateText(); }
};

}  // namespace twin
