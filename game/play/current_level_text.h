// `CurrentLevelText`: a label that shows the current level through a format string and
// follows every level change while it is enabled. Uses the text on its own object.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace twin {

class CurrentLevelText : public engine::ComponentOf<CurrentLevelText> {
private:
    engine::Ref<engine::Text> _textController;

public:
    std::string textFormat = "Level {0}";  // {0}: the level as the player counts it

    // Shows `level` (an index from 0); the challenge id is not used.
    void UpdateLevel(const std::string& challengeId, int level);
    // The label's text; empty, and writes ignored, without a text component.
    std::string Text();
    void Text(const std::string& value);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Text* Controller();
};

}  // namespace twin
