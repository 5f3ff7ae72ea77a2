// `DebugManager`: the developer console's commands. Text typed into the console is matched,
// after every edit, against an ordered table of patterns (ignoring case, anywhere in the text);
// the first that matches runs. The settings command reaches only the members listed in the
// table of `Settings` members, each with its type and the values it may take.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/json_reader.h"

namespace twin {

class DebugManager {
public:
    using Action = std::function<void(const std::vector<std::string>&)>;
    struct Cheat {
        std::string pattern;  // matched ignoring case, anywhere in the text
        Action action;
    };

    // A member of `Settings` the console may read and set.
    struct SettingsMember {
        enum class Kind { Bool, Int, Float, String };
        std::string name;
        Kind kind;
        Limits limits;  // numbers only
        std::function<std::string()> get;
        // The value already parsed and checked, as its text.
        std::function<void(std::string_view)> set;
    };

    // Text longer than this is never matched: the standard matcher recurses per character.
    static constexpr size_t kMaxCheatText = 256;

    // Fills `RegexCheats` in table order; once at application start.
    static void BuildCheats();
    static const std::vector<Cheat>& RegexCheats();
    // Runs the first command whose pattern matches; true when one ran.
    static bool TryRunCheatCode(std::string_view code);
    // "name = value" for each member whose name starts with `filter`, properties first.
    static std::vector<std::string> GetSettingsPropertiesAndFields(std::string_view filter);
    // Unlocks the first ⌈count × percentage⌉ themed objects of each theme with that id (every
    // theme when the id is blank); nothing is ever locked.
    static void TestUnlock(double percentage = 1.0, std::string_view themeId = "");
    // A short notice; shown nowhere in this game, written as a debug line.
    static void Toast(std::string_view msj);

    static bool DebugModeEnabled();
    static void DebugModeEnabled(bool enabled);
    static const std::string& LastLog();
    static const std::vector<SettingsMember>& SettingsProperties();
    static const std::vector<SettingsMember>& SettingsFields();

    static constexpr const char* kDebugModeKey = "DebugMode";

private:
    static void SetLastLog(std::string text);
    static void SetSettingsMember(const std::string& name, const std::string& value);
    static void RunTest(const std::vector<std::string>& captures);
    static void SetFreePlayLevel(const std::string& digits);
};

}  // namespace twin
