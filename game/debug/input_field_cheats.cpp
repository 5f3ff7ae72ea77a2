/*
 * Passes each edit of the console field first to the command matcher and, when no command ran,
 * treats dotted text as a query for settings names. Output goes to the optional message area, so
 * commands still run without one.
 */
#include "game/debug/input_field_cheats.h"

#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/debug/debug_manager.h"

namespace twin {

void InputFieldCheats::Start() {
    if (!DebugManager::DebugModeEnabled()) gameObject().SetActive(false);
    if (auto* field = GetComponent<engine::InputField>()) {
        // Longer text is never matched anyway.
        field->characterLimit = static_cast<int>(DebugManager::kMaxCheatText);
        field->onValueChanged.Subscribe(this, &InputFieldCheats::OnValueChanged);
    }
}

void InputFieldCheats::OnValueChanged(const std::string& text) {
    if (DebugManager::TryRunCheatCode(text)) {
        if (auto* field = GetComponent<engine::InputField>()) field->SetText("");
        if (engine::Text* area = messageArea.Get()) area->text = DebugManager::LastLog();
        return;
    }
    engine::Text* area = messageArea.Get();
    if (!area || !text.starts_with(".")) return;
    // The leading dots are dropped and the filter ends at the first space: "..vol 3" gives "vol".
    // Dots alone give an empty filter, which every member name starts with.
    std::string rest =
        text.substr(text.find_first_not_of('.') == std::string::npos ? text.size()
                                                                     : text.find_first_not_of('.'));
    const std::string filter = rest.substr(0, rest.find(' '));
    std::string joined;
    for (const std::string& line : DebugManager::GetSettingsPropertiesAndFields(filter)) {
        if (!joined.empty()) joined += ";\n";
        joined += line;
    }
    area->text = joined;
}

}  // namespace twin
