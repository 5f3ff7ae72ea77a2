// `Localization`: the game's texts in every language it ships, one JSON table per language in
// assets/localization/<code>.json (a flat object of key to text). The chosen language is kept
// in the prefs store under "Language"; changing it raises `OnLanguageChanged`, which bound texts
// listen to. Tables load on first use; everything here is main-thread state owned by this class.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class Localization {
public:
    static constexpr std::string_view kPrefKey = "Language";
    static constexpr std::string_view kFallbackLanguage = "en";

    // The text of a key in the current language; a missing key gives the key itself (logged
    // once per language and key).
    static std::string Get(std::string_view key);
    static bool HasKey(std::string_view key);

    // Language codes with a table ("en", "es"), sorted.
    static const std::vector<std::string>& Languages();
    static const std::string& Language();
    // The language's own name, from its table's "language_name", else the code.
    static std::string LanguageName(std::string_view code);
    // Switches, persists and notifies; false (logged) for a language without a table. Choosing
    // the current language again changes nothing.
    static bool SetLanguage(std::string_view code);
    static Event<>& OnLanguageChanged();

    // "{0}", "{1}"... replaced by the arguments in order; other braces are kept.
    static std::string Format(std::string_view pattern,
                              std::initializer_list<std::string_view> args);

    // Reads the tables and the saved language again (after the resource roots or the prefs
    // store changed); does not notify.
    static void Reload();
};

}  // namespace engine
