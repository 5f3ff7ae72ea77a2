/*
 * Copies the localised string for a key into the Text on the same object, listening for language
 * changes only while enabled.
 */
#include "engine/ui/localized_text.h"

#include "engine/core/game_object.h"
#include "engine/platform/localization.h"
#include "engine/ui/text.h"

namespace engine {

void LocalizedText::SetKey(std::string newKey) {
    key = std::move(newKey);
    // While inactive only the key is stored; OnEnable writes the text later.
    if (IsActiveAndEnabled()) Refresh();
}

void LocalizedText::Refresh() {
    if (key.empty()) return;
    if (Text* text = GetComponent<Text>()) text->text = Localization::Get(key);
}

void LocalizedText::OnEnable() {
    m_languageChanged = Localization::OnLanguageChanged().Subscribe(this, &LocalizedText::Refresh);
    Refresh();
}

void LocalizedText::OnDisable() {
    m_languageChanged.Reset();
}

}  // namespace engine
