/*
 * Fills the label from two sides: OnEnable reads the current challenge once, and after that
 * OnCurrentLevelChange calls UpdateLevel. Both Text overloads reach the component through
 * Controller, which keeps it once found.
 */
#include "game/play/current_level_text.h"

#include "engine/core/game_object.h"
#include "engine/platform/localization.h"
#include "engine/ui/text.h"
#include "game/generation/challenge.h"
#include "game/play/level_labels.h"

namespace twin {

engine::Text* CurrentLevelText::Controller() {
    // Looked up until found: the text may be added after this component.
    if (!_textController) _textController = gameObject().GetComponent<engine::Text>();
    return _textController.Get();
}

void CurrentLevelText::UpdateLevel(const std::string&, int level) {
    std::string shown = LevelLabels::Shown(level);
    std::string value = engine::Localization::Format(textFormat, {shown});
    const Challenge* c = Challenge::currentChallenge().get();
    // The total comes from the current challenge, not from the event's id. With the default
    // format, a shown level of "3" and 5 islands read "Level 3/5"; with fewer than two islands no
    // total is added.
    if (c && c->islands_count >= 2) value += "/" + std::to_string(c->islands_count);
    Text(value);
}

std::string CurrentLevelText::Text() {
    engine::Text* t = Controller();
    return t ? t->text : std::string();
}

void CurrentLevelText::Text(const std::string& value) {
    if (engine::Text* t = Controller()) t->text = value;
}

void CurrentLevelText::OnEnable() {
    Challenge::OnCurrentLevelChange.Subscribe(this, &CurrentLevelText::UpdateLevel);
    // Changes made while the label was disabled never reached it, so it catches up here.
    if (const Challenge* c = Challenge::currentChallenge().get()) {
        UpdateLevel(c->id, c->Current_level());
    }
}

void CurrentLevelText::OnDisable() {
    Challenge::OnCurrentLevelChange.Unsubscribe(this, &CurrentLevelText::UpdateLevel);
}

}  // namespace twin
