// `LocalizedText`: keeps the `Text` on its object showing a localisation key's text in the
// current language, refreshing when it is enabled and whenever the language changes.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

class LocalizedText : public ComponentOf<LocalizedText> {
public:
    std::string key;

    void SetKey(std::string newKey);
    // Writes the key's text into the Text now.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    ScopedConnection m_languageChanged;
};

}  // namespace engine
