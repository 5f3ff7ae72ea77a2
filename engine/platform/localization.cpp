/*
 * Serves texts from one process-wide state that Loaded fills on first use: every table in
 * localization/, then the language, taken from the saved pref if it has a table and else from the
 * system. Lookups go through Loaded, so callers need no set-up call, but the resource roots and
 * the prefs store have to be in place before the first one. SetLanguage changes the language,
 * saves it and then notifies; Reload repeats the load without notifying.
 */
#include "engine/platform/localization.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/pref_store.h"
#include "engine/platform/resources.h"

namespace engine {

namespace {

struct State {
    bool loaded = false;
    std::vector<std::string> languages;
    // Code to table, then key to text. The transparent std::less<> lets find take a string_view
    // without building a string.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables;
    std::string language;
    std::set<std::string, std::less<>> reported;  // "code/key" already logged as missing
    Event<> changed;
};

State& S() {
    static State state;
    return state;
}

void LoadTable(const std::filesystem::path& file, const std::string& code, State& s) {
    // Creates the entry before reading, so a file that fails still leaves an empty table and its
    // language stays in the list.
    auto& table = s.tables[code];
    std::string where = "localization/" + file.filename().string();
    auto text = Resources::ReadText(where);
    if (!text) {
        Log::Error("Localization: " + where + " could not be read; the language has no texts");
        return;
    }
    // With exceptions off, bad syntax yields a discarded value, which the next check catches.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("Localization: " + where +
                   " is not a JSON object of key to text; the language has no texts");
        return;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it.value().is_string()) {
            Log::Warning("Localization: " + where + ": \"" + it.key() +
                         "\" is not a text; skipped");
            continue;
        }
        table[it.key()] = it.value().get<std::string>();
    }
}

// The player's first preferred system language that we ship, else English.
std::string SystemLanguage(const State& s) {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string code = l->language;
            // Compares the language part only; the locale's country is not looked at. Both ways
            // out of the block free the list.
            if (std::find(s.languages.begin(), s.languages.end(), code) != s.languages.end()) {
                SDL_free(locales);
                return code;
            }
        }
        SDL_free(locales);
    }
    return std::string(Localization::kFallbackLanguage);
}

State& Loaded() {
    State& s = S();
    if (s.loaded) return s;
    // Set before the work, so a folder without tables is reported once and not searched again on
    // every lookup until Reload.
    s.loaded = true;
    s.languages.clear();
    s.tables.clear();
    s.reported.clear();
    for (const auto& file : Resources::List("localization", ".json")) {
        std::string code = file.stem().string();
        s.languages.push_back(code);
        LoadTable(file, code, s);
    }
    if (s.languages.empty())
        Log::Error("Localization: no tables in localization/; every text shows its key");
    std::string saved = PrefStore::Current().GetString(Localization::kPrefKey);
    bool known = std::find(s.languages.begin(), s.languages.end(), saved) != s.languages.end();
    if (!saved.empty() && !known) {
        Log::Warning("Localization: saved language " + QuoteForLog(saved) +
                     " has no table; choosing another");
    }
    // SystemLanguage may return the fallback even when it has no table; Get then finds no table
    // and shows keys.
    s.language = known ? saved : SystemLanguage(s);
    return s;
}

}  // namespace

std::string Localization::Get(std::string_view key) {
    State& s = Loaded();
    auto table = s.tables.find(s.language);
    if (table != s.tables.end()) {
        auto it = table->second.find(key);
        if (it != table->second.end()) return it->second;
    }
    std::string id = s.language + "/" + std::string(key);
    // insert reports whether the id is new, so a text drawn every frame logs its missing key once.
    // Loaded empties the set when it reads the tables again.
    if (s.reported.insert(id).second) {
        Log::Warning("Localization: no text for \"" + std::string(key) + "\" in localization/" +
                     s.language + ".json; showing the key");
    }
    return std::string(key);
}

bool Localization::HasKey(std::string_view key) {
    State& s = Loaded();
    auto table = s.tables.find(s.language);
    return table != s.tables.end() && table->second.find(key) != table->second.end();
}

const std::vector<std::string>& Localization::Languages() {
    return Loaded().languages;
}

const std::string& Localization::Language() {
    return Loaded().language;
}

std::string Localization::LanguageName(std::string_view code) {
    State& s = Loaded();
    auto table = s.tables.find(code);
    if (table != s.tables.end()) {
        if (auto it = table->second.find("language_name"); it != table->second.end())
            return it->second;
    }
    return std::string(code);
}

bool Localization::SetLanguage(std::string_view code) {
    State& s = Loaded();
    if (std::find(s.languages.begin(), s.languages.end(), code) == s.languages.end()) {
        Log::Warning("Localization: no table for language \"" + std::string(code) + "\"; keeping " +
                     s.language);
        return false;
    }
    if (code == s.language) return true;
    s.language = std::string(code);
    PrefStore::Current().SetString(kPrefKey, s.language);
    // Raised last, so a listener that calls Get or Language already sees the new language.
    s.changed.Invoke();
    return true;
}

Event<>& Localization::OnLanguageChanged() {
    // Uses S and not Loaded, so connecting a listener reads no files. Reload keeps the event and
    // its listeners.
    return S().changed;
}

std::string Localization::Format(std::string_view pattern,
                                 std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                // At most three digits, so stoi cannot overflow. With two arguments "{1}" becomes
                // the second one, while "{7}", "{}" and "{name}" fall through and are copied.
                bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos &&
                               digits.size() < 4;
                if (numeric) {
                    size_t index = static_cast<size_t>(std::stoi(std::string(digits)));
                    if (index < args.size()) {
                        out += *(args.begin() + index);
                        // Jumps to the closing brace; the loop's ++i then steps past it. The
                        // inserted text is not scanned again, so braces inside an argument stay as
                        // they are.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

void Localization::Reload() {
    S().loaded = false;
    Loaded();
}

}  // namespace engine
