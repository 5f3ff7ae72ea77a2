/*
 * Exercises text lookup, language switching, the saved choice, bad-table reports, argument filling
 * and bound labels against two small tables, then checks that the tables in the source tree agree
 * on their keys. The resource roots, the current preference store and the loaded tables are shared
 * by the whole process, so the fixture redirects them before a test and redirects them again
 * afterwards. New files, roots or a saved preference are picked up by Localization::Reload, which
 * therefore has to follow such a change. Log captures are opened before the calls whose messages
 * they count.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/localization.h"
#include "engine/platform/pref_store.h"
#include "engine/platform/resources.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/temp_dir.h"

using engine::Localization;
using engine::LogCapture;
using engine::PrefStore;
using engine::Resources;

namespace {

namespace fs = std::filesystem;

// Tables of our own in a temporary asset root, and a temporary prefs store.
struct Localisation : twin_test::UiWorld {
    // Optional so that SetUp creates it and TearDown can end it at a chosen point, after the store
    // kept inside it has been replaced.
    std::optional<twin_test::TempDir> temp;
    fs::path dir;
    std::vector<fs::path> previousRoots;

    void SetUp() override {
        UiWorld::SetUp();
        temp.emplace("twin-l10n");
        dir = temp->Path();
        fs::create_directories(dir / "localization");
        Write("en.json", R"({"language_name": "English", "level": "Level", "prologue": "Prologue",
                             "infinite_condition": "Complete {0} more"})");
        // Leaves out infinite_condition on purpose: the missing-key test needs a key that only
        // English has.
        Write("es.json",
              R"({"language_name": "Español", "level": "Nivel", "prologue": "Prólogo"})");
        previousRoots = Resources::Roots();
        Resources::SetRoots({dir});
        PrefStore::SetCurrent(PrefStore::Open(dir / "prefs.db"));
        // Written before the reload, which reads the saved choice, so that each test starts in
        // English.
        PrefStore::Current().SetString(Localization::kPrefKey, "en");
        Localization::Reload();
    }
    void TearDown() override {
        UiWorld::TearDown();
        Resources::SetRoots(previousRoots);
        // An in-memory store takes over before the directory goes, so the current store no longer
        // points at prefs.db there. The reload comes after both the roots and the store have
        // changed.
        PrefStore::SetCurrent(PrefStore::Open(":memory:"));
        Localization::Reload();
        temp.reset();
    }
    // Replaces a table of the same name. The stream is a temporary, so the text is flushed and the
    // file closed by the end of the statement, ready for a reload.
    void Write(const std::string& name, const std::string& json) {
        std::ofstream(dir / "localization" / name) << json;
    }
    // Counts records, not occurrences: a message holding the text twice still adds one.
    static int Mentions(const LogCapture& log, const std::string& what) {
        int n = 0;
        for (const auto& r : log.Records())
            n += r.text.find(what) != std::string::npos;
        return n;
    }
};

TEST_F(Localisation, LooksUpKeysInTheCurrentLanguage) {
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"en", "es"}));
    EXPECT_EQ(Localization::Language(), "en");
    EXPECT_EQ(Localization::Get("level"), "Level");
    ASSERT_TRUE(Localization::SetLanguage("es"));
    EXPECT_EQ(Localization::Get("prologue"), "Prólogo");
    EXPECT_EQ(Localization::LanguageName("es"), "Español");
}

TEST_F(Localisation, MissingKeyShowsTheKeyAndIsLoggedOncePerLanguage) {
    LogCapture log;
    EXPECT_EQ(Localization::Get("menu_zenMode"), "menu_zenMode");
    EXPECT_EQ(Localization::Get("menu_zenMode"), "menu_zenMode");
    // Two lookups but one message, and that message names both the key and the table that lacks
    // it.
    EXPECT_EQ(Mentions(log, "menu_zenMode"), 1);
    EXPECT_EQ(Mentions(log, "localization/en.json"), 1);
    EXPECT_FALSE(Localization::HasKey("menu_zenMode"));
    // A key only English has is missing in Spanish, and said so for Spanish.
    Localization::SetLanguage("es");
    EXPECT_EQ(Localization::Get("infinite_condition"), "infinite_condition");
    EXPECT_EQ(Mentions(log, "localization/es.json"), 1);
}

TEST_F(Localisation, SwitchingLanguageNotifiesOnceAndIsKept) {
    int changes = 0;
    auto c = Localization::OnLanguageChanged().Subscribe([&] { ++changes; });
    EXPECT_TRUE(Localization::SetLanguage("es"));
    EXPECT_TRUE(Localization::SetLanguage("es"));  // already chosen: nothing to tell
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(PrefStore::Current().GetString(Localization::kPrefKey), "es");

    LogCapture log;
    // A language without a table is refused: the call returns false, the current language stays,
    // subscribers hear nothing, and one message quotes the code.
    EXPECT_FALSE(Localization::SetLanguage("fr"));
    EXPECT_EQ(Localization::Language(), "es");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Mentions(log, "\"fr\""), 1);

    // The next start reads the saved choice.
    PrefStore::SetCurrent(PrefStore::Open(dir / "prefs.db"));
    Localization::Reload();
    EXPECT_EQ(Localization::Language(), "es");
    // The handler refers to the local counter, so it is disconnected before the counter goes out
    // of scope.
    c.Disconnect();
}

TEST_F(Localisation, UnknownSavedLanguageFallsBackWithAWarning) {
    PrefStore::Current().SetString(Localization::kPrefKey, "klingon");
    LogCapture log;
    Localization::Reload();
    const std::string& chosen = Localization::Language();
    // Either table is accepted, since the test does not fix which one is the fallback.
    EXPECT_TRUE(chosen == "en" || chosen == "es") << chosen;
    EXPECT_EQ(Mentions(log, "klingon"), 1);
}

TEST_F(Localisation, BadTablesAreReportedWithTheFileAndField) {
    // This is valid JSON with one value that is not text: it costs a warning for that field, while
    // the other entries still load. The Spanish file does not parse at all, which is an error for
    // the whole file.
    Write("en.json", R"({"level": "Level", "count": 3})");
    Write("es.json", "{ not json");
    LogCapture log;
    Localization::Reload();
    EXPECT_EQ(Localization::Get("level"), "Level");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "localization/en.json: \"count\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "localization/es.json"));
    Localization::SetLanguage("es");
    // The lower-case result is the key itself. It shows that the switch took effect with no usable
    // entries, because English would have given "Level".
    EXPECT_EQ(Localization::Get("level"), "level");
}

TEST_F(Localisation, FormatFillsNumberedArguments) {
    struct Case {
        const char* pattern;
        const char* out;
    };
    // With the arguments "3" and "b", {0} becomes 3 and {1} becomes b, in whatever order the
    // pattern names them. Braces that do not name an existing argument are copied through
    // unchanged.
    const Case cases[] = {
        {"Complete {0} more", "Complete 3 more"},
        {"{1} de {0}", "b de 3"},
        {"{2} stays", "{2} stays"},  // no such argument
        {"{x} and {}", "{x} and {}"},
        {"open {", "open {"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localization::Format(c.pattern, {"3", "b"}), c.out) << c.pattern;
}

TEST_F(Localisation, BoundTextsFollowTheLanguageWhileEnabled) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    engine::GameObject* label = MakeRect(canvas, "Label", {0, 0}, {200, 40});
    auto* text = label->AddComponent<engine::Text>();
    auto* bound = label->AddComponent<engine::LocalizedText>();
    // The label changes at once: no frame is stepped between setting the key, or switching
    // language, and reading the text.
    bound->SetKey("level");
    EXPECT_EQ(text->text, "Level");
    Localization::SetLanguage("es");
    EXPECT_EQ(text->text, "Nivel");

    bound->SetEnabled(false);
    Localization::SetLanguage("en");
    EXPECT_EQ(text->text, "Nivel");  // asleep
    bound->SetEnabled(true);
    EXPECT_EQ(text->text, "Level");  // catches up when woken
}

// The shipped tables, read from the source tree.
TEST(ShippedTables, EveryLanguageHasEveryKeyTheOthersHave) {
    fs::path folder = fs::path(TWIN_SOURCE_DIR) / "assets" / "localization";
    // Keys by language, which is the file name without its extension: en.json fills "en".
    std::map<std::string, std::set<std::string>> keys;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions turned off, a parse failure yields a discarded value, which is not an
        // object, so the next check reports the file by its path.
        nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(json.is_object()) << entry.path();
        for (auto it = json.begin(); it != json.end(); ++it) {
            EXPECT_TRUE(it.value().is_string()) << entry.path() << " " << it.key();
            EXPECT_FALSE(it.value().get<std::string>().empty()) << entry.path() << " " << it.key();
            keys[entry.path().stem().string()].insert(it.key());
        }
    }
    // Settled first because keys["en"] below would otherwise create an empty set for a missing
    // table.
    ASSERT_TRUE(keys.count("en") && keys.count("es"));
    // Comparing the tables with each other cannot notice a key dropped from all of them, so these
    // are named outright.
    for (const char* key : {"menu_zenMode", "prologue", "level", "play_challenge",
                            "go_to_collections", "theme_medieval", "theme_japan", "theme_egypt"}) {
        EXPECT_TRUE(keys["en"].count(key)) << key;
    }
    // Whole sets are compared, so a key missing from a language and an extra one both fail.
    // Matching English also makes the languages match each other.
    for (const auto& [language, set] : keys) {
        EXPECT_EQ(set, keys["en"]) << language << " differs from en";
    }
}

}  // namespace
