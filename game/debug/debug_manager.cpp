/*
 * Runs typed cheat codes against a table of regular expressions, one of which changes game
 * settings by name. TryRunCheatCode builds the table on first use, takes the first pattern found
 * in the text and passes its capture groups to the action stored with it. An assignment goes on to
 * SetSettingsMember, which looks up a member description, has ParseMemberValue check the text and
 * only then calls the setter. The table, its compiled patterns and the last message share one
 * DebugState, while the lists of members are built once and kept for the rest of the program.
 */
#include "game/debug/debug_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
// GCC 12 sees a maybe-uninitialised member inside its own <regex> automaton.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/pref_store.h"
#include "game/debug/post_proccesing_cheat.h"
#include "game/generation/challenge.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"

namespace twin {
namespace {

// The two vectors are matched by index: pattern k decides whether cheat k runs. Whatever adds to
// or clears one must do the same to the other.
struct DebugState {
    std::vector<DebugManager::Cheat> cheats;
    std::vector<std::regex> patterns;  // one per cheat
    std::string lastLog;
};

DebugState& State() {
    return engine::WorldState<DebugState>();
}

using Member = DebugManager::SettingsMember;
using Kind = Member::Kind;

// The result is a view into the argument, so the caller's text must outlive it. For " 60 " the
// first kept index is 1 and the last is 2, which gives a length of 2.
std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n\f\v";
    const size_t first = s.find_first_not_of(space);
    // Text of nothing but white space has no last character to keep either, so it leaves before
    // the length is computed.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Changes ASCII letters only, whatever the locale; other bytes pass through as they are.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// ParseMemberValue writes the same two words, and the setters compare with "True" exactly. A
// different spelling here or there would make a setter store false.
std::string BoolText(bool b) {
    return b ? "True" : "False";
}

Settings* Instance() {
    return Settings::Instance();
}

// The setters get text ParseMemberValue already accepted.
float ToFloat(std::string_view v) {
    float out = 0;
    std::from_chars(v.data(), v.data() + v.size(), out, std::chars_format::fixed);
    return out;
}
int ToInt(std::string_view v) {
    int out = 0;
    std::from_chars(v.data(), v.data() + v.size(), out);
    return out;
}

// The members the console may set, in declaration order: properties, then fields.
std::vector<Member> MakeProperties() {
    return {
        {"IslandDragSpeed", Kind::Float, Limits::Above(0),
         [] { return FloatText(Settings::IslandDragSpeed()); },
         [](std::string_view v) { Settings::IslandDragSpeed(ToFloat(v)); }},
        {"AntiAliasing", Kind::Int, Limits::Between(0, 16),
         [] { return std::to_string(Settings::AntiAliasing()); },
         [](std::string_view v) { Settings::AntiAliasing(ToInt(v)); }},
        {"aa", Kind::Int, Limits::Between(0, 16), [] { return std::to_string(Settings::aa()); },
         [](std::string_view v) { Settings::aa(ToInt(v)); }},
        {"TargetFPS", Kind::Int, Limits::Between(1, 1000),
         [] { return std::to_string(Settings::TargetFPS()); },
         [](std::string_view v) { Settings::TargetFPS(ToInt(v)); }},
        {"GyroEnabled",
         Kind::Bool,
         {},
         [] { return BoolText(Settings::GyroEnabled()); },
         [](std::string_view v) { Settings::GyroEnabled(v == "True"); }},
        {"VibrationEnabled",
         Kind::Bool,
         {},
         [] { return BoolText(Settings::VibrationEnabled()); },
         [](std::string_view v) { Settings::VibrationEnabled(v == "True"); }},
    };
}

// The pointer to member lets one pair of lambdas serve any int field. They ask for the Settings
// instance on each call and do not capture it, since the description is kept in a static list and
// may outlive the instance. With no instance the getter gives empty text and the setter does
// nothing.
Member IntField(const char* name, int Settings::*field, Limits limits) {
    return {name, Kind::Int, limits,
            [field] { return Instance() ? std::to_string(Instance()->*field) : std::string(); },
            [field](std::string_view v) {
                if (Instance()) Instance()->*field = ToInt(v);
            }};
}

// FTUE and islandDragSpeed go through static members of Settings and work without an instance; the
// others test for one first. islandDragSpeed reads and writes the same value as the property
// IslandDragSpeed, and as names are compared by case, both spellings are accepted.
std::vector<Member> MakeFields() {
    const Limits hints = Limits::Between(0, 99);
    return {
        {"LeaderboardName",
         Kind::String,
         {},
         [] { return Instance() ? Instance()->LeaderboardName : std::string(); },
         [](std::string_view v) {
             if (Instance()) Instance()->LeaderboardName = std::string(v);
         }},
        {"themed_object_probablity", Kind::Float, Limits::Between(0, 1),
         [] {
             return Instance() ? FloatText(Instance()->themed_object_probablity) : std::string();
         },
         [](std::string_view v) {
             if (Instance()) Instance()->themed_object_probablity = ToFloat(v);
         }},
        IntField("max_hint_amount", &Settings::max_hint_amount, hints),
        IntField("start_hint_amount", &Settings::start_hint_amount, hints),
        IntField("hintPerEndlessLevel", &Settings::hintPerEndlessLevel, hints),
        {"FTUE",
         Kind::Bool,
         {},
         [] { return BoolText(Settings::FTUE); },
         [](std::string_view v) { Settings::FTUE = v == "True"; }},
        {"freeplayIcon",
         Kind::String,
         {},
         [] { return Instance() ? Instance()->freeplayIcon : std::string(); },
         [](std::string_view v) {
             if (Instance()) Instance()->freeplayIcon = std::string(v);
         }},
        IntField("infinite_unlocked_condition", &Settings::infinite_unlocked_condition,
                 Limits::Between(0, 1000)),
        {"islandDragSpeed", Kind::Float, Limits::Above(0),
         [] { return FloatText(Settings::IslandDragSpeed()); },
         [](std::string_view v) { Settings::IslandDragSpeed(ToFloat(v)); }},
    };
}

// The value text in the member's type, checked against its range; the canonical text or the
// reason it is refused.
bool ParseMemberValue(const Member& m, std::string_view raw, std::string& out) {
    // Numbers and booleans are read from the trimmed text, while a string member keeps the raw
    // text with its spaces.
    const std::string_view text = Trim(raw);
    switch (m.kind) {
        case Kind::String:
            out = std::string(raw);
            return true;
        case Kind::Bool: {
            const std::string l = Lower(text);
            if (l != "true" && l != "false") {
                out =
                    engine::QuoteForLog(raw) + " is not a valid value for Boolean (True or False)";
                return false;
            }
            out = l == "true" ? "True" : "False";
            return true;
        }
        case Kind::Int: {
            int v = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            // The number must fill the whole text: "12abc" stops at the "a" and is refused. So are
            // "+5", as from_chars takes no plus sign, and a value too large for an int.
            if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
                out = engine::QuoteForLog(raw) + " is not a valid value for Int32";
                return false;
            }
            if (!m.limits.Allows(v)) {
                out = std::to_string(v) + " is out of range: " + m.name + " must be " +
                      m.limits.Describe();
                return false;
            }
            // Written back from the parsed number, so "007" becomes "7", which ToInt can read
            // again without checks.
            out = std::to_string(v);
            return true;
        }
        case Kind::Float: {
            float v = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), v,
                                     std::chars_format::fixed);
            // The fixed format takes no exponent, so "1e3" stops after the "1" and is refused for
            // what is left over. from_chars does accept "inf" and "nan", which is why the result
            // must also be finite.
            if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
                !std::isfinite(v)) {
                out = engine::QuoteForLog(raw) + " is not a valid value for Single";
                return false;
            }
            if (!m.limits.Allows(v)) {
                out = FloatText(v) + " is out of range: " + m.name + " must be " +
                      m.limits.Describe();
                return false;
            }
            out = FloatText(v);
            return true;
        }
    }
    // Each case above returns, so only a kind without a case gets here; it is refused and `out`
    // stays as it was.
    return false;
}

const Member* FindMember(const std::vector<Member>& members, const std::string& name) {
    for (const Member& m : members) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

}  // namespace

// Can be called again: both vectors are emptied first, so no entry is doubled. The order of the
// add calls matters, because the first pattern that matches wins. Matching ignores case and is not
// anchored, so "KINGSHALF" runs the same action as "kingshalf", even with other text around it.
void DebugManager::BuildCheats() {
    std::vector<Cheat>& cheats = State().cheats;
    std::vector<std::regex>& patterns = State().patterns;
    cheats.clear();
    patterns.clear();
    auto add = [&](const char* pattern, Action action) {
        cheats.push_back({pattern, std::move(action)});
        patterns.emplace_back(pattern, std::regex::ECMAScript | std::regex::icase);
    };
    // An empty theme id unlocks the share in every theme.
    auto unlock = [](double share, std::string theme) {
        // Both values are captured by copy, since the action is stored in the table and runs long
        // after this function has returned.
        return [share, theme](const std::vector<std::string>&) { TestUnlock(share, theme); };
    };
    const std::string every;
    const std::string kings = "medieval";
    const std::string emperors = "japan";
    const std::string pharaohs = "egypt";

    // "testregex_2_3.5_hi_" hands RunTest the captures "2", "3.5" and "hi". The closing underscore
    // is part of the pattern, and the string between cannot contain one.
    add(R"(testregex_(-?[\d.]+)_(-?[\d.]+)_([^_]+)_)", RunTest);
    add("debugon", [](const auto&) { DebugModeEnabled(true); });
    add("debugoff", [](const auto&) { DebugModeEnabled(false); });
    add("testscene", [](const auto&) {
        if (engine::World* w = engine::World::Current()) w->LoadScene("TestScene");
    });
    add("unlock", unlock(1.0, every));
    add("10percent", unlock(0.1, every));
    add("50percent", unlock(0.5, every));
    add("kings10", unlock(0.1, kings));
    add("kingshalf", unlock(0.5, kings));
    add("kingsall", unlock(1.0, kings));
    add("emperors10", unlock(0.1, emperors));
    add("emperorshalf", unlock(0.5, emperors));
    add("emperorsall", unlock(1.0, emperors));
    add("pharaohs10", unlock(0.1, pharaohs));
    add("pharaohshalf", unlock(0.5, pharaohs));
    add("pharaohsall", unlock(1.0, pharaohs));
    // The underscore marks the end of the number: "level12_" passes "12", while "level12" does not
    // match this pattern.
    add(R"(level(\d+)_)", [](const std::vector<std::string>& c) { SetFreePlayLevel(c.at(0)); });
    add("post", [](const auto&) {
        PostProccesingCheat::post_procces_enabled = !PostProccesingCheat::post_procces_enabled;
    });
    // The optional first character is taken greedily and left out of the name, so "/TargetFPS =
    // 60;" captures "TargetFPS" and "60". The value runs up to the semicolon, which is required,
    // and may contain spaces.
    add(R"(.?([^=\s]+)\s*=\s*([^;]+);)",
        [](const std::vector<std::string>& c) { SetSettingsMember(c.at(0), c.at(1)); });
}

const std::vector<DebugManager::Cheat>& DebugManager::RegexCheats() {
    return State().cheats;
}

// True means that a pattern matched and its action was called, not that the action changed
// something: a refused setting still returns true and leaves its reason in the last log.
bool DebugManager::TryRunCheatCode(std::string_view code) {
    // Checked before the text is copied or searched, which bounds the work the regular expressions
    // can be given.
    if (code.size() > kMaxCheatText) return false;
    if (State().cheats.empty()) BuildCheats();
    const std::string text(code);
    const DebugState& state = State();
    for (size_t k = 0; k < state.cheats.size(); ++k) {
        const Cheat& cheat = state.cheats[k];
        std::smatch match;
        if (!std::regex_search(text, match, state.patterns[k])) continue;
        std::vector<std::string> captures;
        // Group 0 is the whole match and is skipped, so an action's captures.at(0) is the first
        // bracketed group. An action may only index as many captures as its pattern has groups;
        // at() throws beyond that.
        for (size_t i = 1; i < match.size(); ++i)
            captures.push_back(match[i].str());
        // Copied: a command may rebuild the table it was found in.
        const Action action = cheat.action;
        action(captures);
        return true;
    }
    return false;
}

void DebugManager::RunTest(const std::vector<std::string>& captures) {
    std::string input = "input: ";
    for (const std::string& c : captures)
        input += "," + c;
    engine::Log::Debug(input);
    SetLastLog(input);
    // Succeeds only when the whole string is one number. The pattern lets "1.2.3" through, but
    // parsing stops after "1.2", so it is rejected here.
    auto number = [](const std::string& s, double& out) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    };
    double a = 0, b = 0;
    if (!number(captures.at(0), a) || !number(captures.at(1), b)) {
        SetLastLog(input + "\nnot two numbers");
        engine::Log::Debug(LastLog());
        return;
    }
    auto text = [](double v) {
        char buf[40];
        // With no format given, to_chars writes the shortest text that reads back as the same
        // double, at most 24 characters, so 40 are enough and the error code need not be tested.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    };
    SetLastLog("test cheat triggered with numbers " + text(a) + " and " + text(b) +
               " (which add to " + text(a + b) + ", and lastly a string: " + captures.at(2));
    engine::Log::Debug(LastLog());
}

void DebugManager::SetFreePlayLevel(const std::string& digits) {
    int level = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The pattern lets through digits only, so what fails here is a number too large for an int;
    // the level then stays unchanged.
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return;
    Settings* s = Settings::Instance();
    if (!s) return;
    std::shared_ptr<Challenge> freeplay = s->freeplayChallenge();
    freeplay->Current_level(level);
    Toast("Level of " + freeplay->id + " set to " + std::to_string(level));
}

// Outside play mode it returns without a message. After that, each way out leaves a text in the
// last log: unknown name, refused value, no settings loaded, or the new value.
void DebugManager::SetSettingsMember(const std::string& name, const std::string& value) {
    engine::World* w = engine::World::Current();
    if (!w || !w->IsPlaying()) return;
    // Names must match in case, although the patterns ignore it. Properties are searched before
    // fields.
    const Member* m = FindMember(SettingsProperties(), name);
    if (!m) m = FindMember(SettingsFields(), name);
    if (!m) {
        SetLastLog("la propiedad '" + name + "' no existe en Settings");
        engine::Log::Debug(LastLog());
        return;
    }
    std::string parsed;
    // `parsed` has two uses: the canonical value on success, the reason for the refusal on
    // failure.
    if (!ParseMemberValue(*m, value, parsed)) {
        SetLastLog("while updating '" + name + "' we encountered :\n" + parsed);
        engine::Log::Debug(LastLog());
        return;
    }
    // The field setters silently do nothing without an instance, so without this test the log
    // would report an update that never took place.
    if (!Settings::Instance()) {
        SetLastLog("while updating '" + name + "' we encountered :\nno Settings are loaded");
        engine::Log::Debug(LastLog());
        return;
    }
    m->set(parsed);
    // Read back through the getter, so the message shows what Settings now holds and not what was
    // typed: "/start_hint_amount = 007;" reports '7'.
    SetLastLog("'" + name + "' updated to '" + m->get() + "'");
    engine::Log::Debug(LastLog());
}

// Outside play mode the result is one line of explanation and not an empty list, so a caller
// cannot take each line for a "name = value" pair. The filter is a prefix compared by case, and
// properties come before fields.
std::vector<std::string> DebugManager::GetSettingsPropertiesAndFields(std::string_view filter) {
    engine::World* w = engine::World::Current();
    if (!w || !w->IsPlaying()) return {"not in play mode"};
    std::vector<std::string> lines;
    for (const auto* members : {&SettingsProperties(), &SettingsFields()}) {
        for (const Member& m : *members) {
            if (m.name.starts_with(filter)) lines.push_back(m.name + " = " + m.get());
        }
    }
    return lines;
}

// The share is a target counted from the front of each theme's list, not an addition. Objects
// already unlocked within that front part count towards it, so running the same cheat twice
// unlocks nothing more.
void DebugManager::TestUnlock(double percentage, std::string_view themeId) {
    Settings* s = Settings::Instance();
    if (!s) return;
    const bool every = Trim(themeId).empty();
    for (const std::shared_ptr<Theme>& theme : s->themes) {
        // A blank id selects all themes; any other must equal the theme's id exactly.
        if (!theme || (!every && theme->id != themeId)) continue;
        const int count = static_cast<int>(theme->ObjectsList.size());
        // Shares such as 0.1 are not exact in binary: 30 × 0.1 must stay 3.
        const double share = static_cast<double>(count) * percentage;
        // Rounds up, so a small share still unlocks something: 25 objects at 0.1 give 2.5 and then
        // 3. The clamp keeps the loop inside the list for shares below 0 or above 1, and an empty
        // list gives 0.
        const int n = std::clamp(static_cast<int>(std::ceil(share - 1e-9)), 0, count);
        for (int i = 0; i < n; ++i) {
            // An entry that gives no object is skipped but still counts as one of the n.
            if (ThemedObject* o = theme->ObjectsList[i].Get()) {
                if (!o->IsUnlocked()) o->IsUnlocked(true);
            }
        }
    }
}

void DebugManager::Toast(std::string_view msj) {
    engine::Log::Debug("Toast: " + std::string(msj));
}

bool DebugManager::DebugModeEnabled() {
    // A key that was never stored reads as 0, so debug mode is off by default; only the exact
    // value 1 turns it on.
    return engine::PrefStore::Current().GetInt(kDebugModeKey, 0) == 1;
}

void DebugManager::DebugModeEnabled(bool enabled) {
    engine::PrefStore::Current().SetInt(kDebugModeKey, enabled ? 1 : 0);
}

// The reference is to the stored string itself, so the next SetLastLog changes what it shows; copy
// it to keep a message.
const std::string& DebugManager::LastLog() {
    return State().lastLog;
}

void DebugManager::SetLastLog(std::string text) {
    State().lastLog = std::move(text);
}

const std::vector<DebugManager::SettingsMember>& DebugManager::SettingsProperties() {
    // Built on the first call and never changed, so the pointers FindMember returns into the list
    // stay valid.
    static const std::vector<Member> members = MakeProperties();
    return members;
}

const std::vector<DebugManager::SettingsMember>& DebugManager::SettingsFields() {
    static const std::vector<Member> members = MakeFields();
    return members;
}

}  // namespace twin
