// The cheat console against the game's own settings and themes: a table of typed inputs and
// what each must do (or not do yet), the bounded settings command, the unlocks per theme, the
// console field and the hidden tap area.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/pref_store.h"
#include "engine/render/post_process_layer.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/debug/cheat_console.h"
#include "game/debug/cheat_input_trick.h"
#include "game/debug/debug_manager.h"
#include "game/debug/input_field_cheats.h"
#include "game/debug/post_proccesing_cheat.h"
#include "game/generation/challenge.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "tests/game/game_data_fixture.h"

namespace {

using twin::DebugManager;
using twin::Settings;

// Settings and its themes are loaded once for the suite and outlive each test, while the prefs and
// the world are made anew in SetUp. A test that changes a setting TearDown does not put back would
// leak it into the tests after it.
class Cheats : public twin_test::GameDataTest {
protected:
    std::unique_ptr<engine::World> world;

    void SetUp() override {
        // Unlocks and the DebugMode flag live in the prefs, so a new in-memory store starts each
        // test with every object locked. The unlock counts in TestUnlockSharesPerTheme start from
        // that zero.
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
        world = std::make_unique<engine::World>();
        DebugManager::BuildCheats();
        twin::PostProccesingCheat::post_procces_enabled = false;
    }
    void TearDown() override {
        // These are the values the tests take as their starting point: the first rows of the input
        // table expect 0.2 and a rejected hint amount expects 5, so they must change together with
        // the data.
        Settings::IslandDragSpeed(0.2f);
        Settings::Instance()->max_hint_amount = 5;
        Settings::GyroEnabled(true);
        twin::PostProccesingCheat::post_procces_enabled = false;
        world.reset();
    }

    // Typed one character at a time, as the console hears it; true once a command ran, and
    // the text it ran on.
    static std::string Type(const std::string& text) {
        // Every prefix is offered to the console, so a command that already matches runs before
        // the rest is typed, and the remaining characters are never sent. That is how ".postfx=1;"
        // ends at ".post".
        std::string typed;
        for (char c : text) {
            typed += c;
            if (DebugManager::TryRunCheatCode(typed)) return typed;
        }
        return {};
    }
    static int Unlocked(const twin::Theme& theme) {
        int n = 0;
        for (const auto& o : theme.ObjectsList)
            n += o->IsUnlocked() ? 1 : 0;
        return n;
    }
    // Counts come in the order of Settings' theme list, which the expected vectors rely on.
    static std::vector<int> UnlockedPerTheme() {
        std::vector<int> out;
        for (const auto& t : Settings::Instance()->themes)
            out.push_back(Unlocked(*t));
        return out;
    }
};

TEST_F(Cheats, TypedInputsAndTheirEffects) {
    // The effect is called for each row, also when nothing runs, so a row can check that the state
    // stayed as it was.
    struct Case {
        const char* typed;
        const char* firesAt;  // the text the command ran on; "" when nothing runs
        std::function<void()> effect;
    };
    // Fetches the challenge again at each call. The effects capture this lambda by reference, so
    // it has to outlive the table.
    auto freeplay = [] { return Settings::Instance()->freeplayChallenge(); };
    // Rows share one game state and run from top to bottom, so order matters. The level stays 12
    // after the oversized number because the row before set it, and the rejected drag speeds are
    // checked against the 0.3 set by an earlier row.
    const Case cases[] = {
        {"xxDEBUGON", "xxDEBUGON",
         [] {
             // Commands match whatever the letter case and may follow other text: the leading "xx"
             // does not stop "DEBUGON" from being found.
             EXPECT_TRUE(DebugManager::DebugModeEnabled());
             EXPECT_EQ(engine::PrefStore::Current().GetInt("DebugMode", -1), 1);
         }},
        {"DebugOff", "DebugOff",
         [] { EXPECT_EQ(engine::PrefStore::Current().GetInt("DebugMode", -1), 0); }},
        {"level1", "", [&] { EXPECT_EQ(freeplay()->Current_level(), 0); }},
        {"level12_", "level12_", [&] { EXPECT_EQ(freeplay()->Current_level(), 12); }},
        {"level99999999999_", "level99999999999_",
         [&] { EXPECT_EQ(freeplay()->Current_level(), 12); }},  // past 32 bits: rejected
        {".islandDragSpeed=0.3", "", [] { EXPECT_FLOAT_EQ(Settings::IslandDragSpeed(), 0.2f); }},
        {".islandDragSpeed = 0.3;", ".islandDragSpeed = 0.3;",
         [] {
             // The semicolon ends the value. Without it the row above ran nothing, since "0.3"
             // might still be continued; spaces around the equals sign are accepted.
             EXPECT_FLOAT_EQ(Settings::IslandDragSpeed(), 0.3f);
             EXPECT_EQ(DebugManager::LastLog(), "'islandDragSpeed' updated to '0.3'");
         }},
        {".islandDragSpeed=0,3;", ".islandDragSpeed=0,3;",
         [] {
             // A rejected value still counts as a command that ran, so Type returns its text, but
             // the setting keeps 0.3. A decimal comma is not read as a decimal point.
             EXPECT_FLOAT_EQ(Settings::IslandDragSpeed(), 0.3f);
             EXPECT_EQ(DebugManager::LastLog(),
                       "while updating 'islandDragSpeed' we encountered :\n\"0,3\" is not a valid "
                       "value for Single");
         }},
        {".islandDragSpeed=-1;", ".islandDragSpeed=-1;",
         [] {
             // Here the text is a proper number and fails the range check instead, which gives a
             // different message and again leaves 0.3.
             EXPECT_FLOAT_EQ(Settings::IslandDragSpeed(), 0.3f);
             EXPECT_EQ(DebugManager::LastLog(),
                       "while updating 'islandDragSpeed' we encountered :\n-1 is out of range: "
                       "islandDragSpeed must be above 0");
         }},
        {".max_hint_amount=500;", ".max_hint_amount=500;",
         [] { EXPECT_EQ(Settings::Instance()->max_hint_amount, 5); }},
        {".max_hint_amount=3;", ".max_hint_amount=3;",
         [] { EXPECT_EQ(Settings::Instance()->max_hint_amount, 3); }},
        {".GyroEnabled=FALSE;", ".GyroEnabled=FALSE;",
         [] {
             EXPECT_FALSE(Settings::GyroEnabled());
             // The default of -1 tells a stored 0 from a key that was never written, so this
             // proves that the setter saved the value.
             EXPECT_EQ(engine::PrefStore::Current().GetInt("Set_GyroEnabled", -1), 0);
             EXPECT_EQ(DebugManager::LastLog(), "'GyroEnabled' updated to 'False'");
         }},
        {".speed=1;", ".speed=1;",
         [] { EXPECT_EQ(DebugManager::LastLog(), "la propiedad 'speed' no existe en Settings"); }},
        // The optional first character eats the name's first letter without the dot.
        {"islandDragSpeed=0.5;", "islandDragSpeed=0.5;",
         [] {
             EXPECT_EQ(DebugManager::LastLog(),
                       "la propiedad 'slandDragSpeed' no existe en Settings");
             // The 0.5 reached no member: the drag speed is still the one set with the dot.
             EXPECT_FLOAT_EQ(Settings::IslandDragSpeed(), 0.3f);
         }},
        // Members outside the table are not reachable, whatever Settings holds.
        {".themes=x;", ".themes=x;",
         [] { EXPECT_EQ(DebugManager::LastLog(), "la propiedad 'themes' no existe en Settings"); }},
        // An earlier command in the table wins.
        {".postfx=1;", ".post",
         [] { EXPECT_TRUE(twin::PostProccesingCheat::post_procces_enabled); }},
        {"testregex_1.5_-2_word_", "testregex_1.5_-2_word_",
         [] {
             // 1.5 and -2 add up to -0.5. The last underscore closes the word; without it the
             // command would have to fire at the first letter, on "testregex_1.5_-2_w".
             EXPECT_EQ(DebugManager::LastLog(),
                       "test cheat triggered with numbers 1.5 and -2 (which add to -0.5, and "
                       "lastly a string: word");
         }},
        {"hello", "", [] {}},
    };
    for (const Case& c : cases) {
        // Names the typed input in each failure of this row. The checks do not stop the loop, so
        // after one failing row later ones may fail merely because they build on its state.
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Type(c.typed), c.firesAt);
        c.effect();
    }
}

TEST_F(Cheats, OverlongTextNeverRunsAndNeverStrains) {
    // Filler plus the seven letters of "debugon" come to exactly the limit, the longest text that
    // may still run.
    std::string text(DebugManager::kMaxCheatText - 7, 'a');
    text += "debugon";
    ASSERT_EQ(text.size(), DebugManager::kMaxCheatText);
    EXPECT_TRUE(DebugManager::TryRunCheatCode(text));
    // Switched off again so that the check after the longer text can tell whether that call turned
    // it on.
    DebugManager::DebugModeEnabled(false);
    // One character over the limit. The command still stands at the end of the text, so only the
    // length can be the reason for refusing it.
    text.insert(0, "x");
    EXPECT_FALSE(DebugManager::TryRunCheatCode(text));
    EXPECT_FALSE(DebugManager::DebugModeEnabled());
    // Far over the limit and made of the character that separates name and value in a settings
    // command, which would be costly input for a pattern matcher.
    EXPECT_FALSE(DebugManager::TryRunCheatCode(std::string(100000, '=')));
}

TEST_F(Cheats, TheSettingsCommandWaitsForAGameThatRuns) {
    world->SetPlaying(false);
    // The text is recognised and reported as run, so true comes back even though the setting is
    // left alone.
    EXPECT_TRUE(DebugManager::TryRunCheatCode(".islandDragSpeed=0.9;"));
    EXPECT_FLOAT_EQ(Settings::IslandDragSpeed(), 0.2f);
    // Outside play mode the listing is a single line of explanation in place of the members.
    EXPECT_EQ(DebugManager::GetSettingsPropertiesAndFields(""),
              std::vector<std::string>{"not in play mode"});
}

TEST_F(Cheats, TestUnlockSharesPerTheme) {
    const std::vector<std::shared_ptr<twin::Theme>>& themes = Settings::Instance()->themes;
    // The expected counts below are worked out for three themes of eight objects. With other sizes
    // they would mean nothing, so the test stops here.
    ASSERT_EQ(themes.size(), 3u);
    for (const auto& t : themes)
        ASSERT_EQ(t->ObjectsList.size(), 8u) << t->id;
    struct Case {
        const char* command;
        std::vector<int> unlocked;  // Kings, Emperors, Pharaohs afterwards
    };
    // Shares round up: a tenth of 8 is 1, a half 4. Nothing is ever locked again.
    for (const Case& c :
         {Case{"kings10", {1, 0, 0}}, Case{"emperorshalf", {1, 4, 0}}, Case{"kingshalf", {4, 4, 0}},
          Case{"kings10", {4, 4, 0}}, Case{"pharaohsall", {4, 4, 8}}, Case{"10percent", {4, 4, 8}},
          Case{"unlock", {8, 8, 8}}}) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(DebugManager::TryRunCheatCode(c.command));
        // A share is a total to reach, not an amount to add: "kings10" after "kingshalf" leaves 4,
        // not 5. The counts carry over from row to row, so the order of the commands matters.
        EXPECT_EQ(UnlockedPerTheme(), c.unlocked);
    }
    // In list order: the first of the land went first.
    for (const auto& t : themes) {
        for (const auto& o : t->ObjectsList)
            o->IsUnlocked(false);
    }
    // Half of 8 is 4, so indexes 0 to 3 end up unlocked and 4 to 7 stay locked. The theme is
    // picked by its id.
    DebugManager::TestUnlock(0.5, themes[1]->id);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(themes[1]->ObjectsList[i]->IsUnlocked(), i < 4) << i;
    for (const auto& o : themes[0]->ObjectsList)
        o->IsUnlocked(false);
    // An unknown id unlocks nothing, not even the single object that a tenth would round up to.
    DebugManager::TestUnlock(0.1, "no such theme");
    EXPECT_EQ(UnlockedPerTheme(), (std::vector<int>{0, 4, 0}));
    for (const auto& t : themes) {
        for (const auto& o : t->ObjectsList)
            o->IsUnlocked(false);
    }
}

TEST_F(Cheats, ListingMembersByTheStartOfTheirName) {
    // The match is case-sensitive: "isl" finds only the field and "Island" only the property,
    // though both show the same 0.2.
    EXPECT_EQ(DebugManager::GetSettingsPropertiesAndFields("isl"),
              std::vector<std::string>{"islandDragSpeed = 0.2"});
    EXPECT_EQ(DebugManager::GetSettingsPropertiesAndFields("Island"),
              std::vector<std::string>{"IslandDragSpeed = 0.2"});
    const std::vector<std::string> all = DebugManager::GetSettingsPropertiesAndFields("");
    // An empty start matches every member, so the listing is as long as the two tables together.
    EXPECT_EQ(all.size(),
              DebugManager::SettingsProperties().size() + DebugManager::SettingsFields().size());
    EXPECT_EQ(all.front().rfind("IslandDragSpeed = ", 0), 0u);  // properties first
}

TEST_F(Cheats, TheConsoleFieldRunsCommandsAndListsMembers) {
    // Set before the first frame, because the console looks at debug mode when it starts and would
    // otherwise hide itself.
    DebugManager::DebugModeEnabled(true);
    twin::CheatConsoleParts console = twin::CheatConsole::Build(*world);
    world->Frame(1.0f / 30.0f);
    ASSERT_TRUE(console.console->activeInHierarchy());
    console.field->SetText(".isl");
    EXPECT_EQ(console.messageArea->text, "islandDragSpeed = 0.2");
    // The extra dot and everything from the space on are left out of the search, so only "Vib" is
    // looked up.
    console.field->SetText("..Vib x");
    EXPECT_EQ(console.messageArea->text, "VibrationEnabled = True");
    console.field->SetText(".");
    // A lone dot searches for an empty name and lists everything, one member per line with a
    // semicolon between them.
    EXPECT_NE(console.messageArea->text.find("IslandDragSpeed = 0.2;\n"), std::string::npos);
    console.field->SetText(".islandDragSpeed=0.4;");
    EXPECT_EQ(console.field->text(), "");  // a command that ran empties the field
    EXPECT_EQ(console.messageArea->text, "'islandDragSpeed' updated to '0.4'");
}

TEST_F(Cheats, DebugModeDecidesWhetherTheConsoleShowsAtTheStartOfAScene) {
    for (bool on : {false, true}) {
        DebugManager::DebugModeEnabled(on);
        // Each round adds another console to the same world and checks only the one it has just
        // built.
        twin::CheatConsoleParts console = twin::CheatConsole::Build(*world);
        world->Frame(1.0f / 30.0f);
        EXPECT_EQ(console.console->activeSelf(), on);
    }
}

TEST_F(Cheats, QuickTapsOnTheHiddenSpotShowTheConsoleAndAPauseStartsAgain) {
    DebugManager::DebugModeEnabled(false);
    twin::CheatConsoleParts console = twin::CheatConsole::Build(*world);
    world->Frame(0.1f);
    ASSERT_FALSE(console.console->activeSelf());
    twin::CheatInputTrick& trick = *console.trick;
    // One tap short of the number needed, each followed by 0.2 seconds, which is quick enough to
    // keep the count going.
    for (int i = 0; i < trick.times - 1; ++i) {
        trick.OnTouch();
        world->Frame(0.2f);
    }
    // With the frame that ended the loop this makes 0.6 seconds without a tap.
    world->Frame(0.2f);
    world->Frame(0.2f);  // longer than maxTimeBetween since the last tap
    trick.OnTouch();     // counts as the first again
    // Had the pause not reset the count, the tap above would have been the last one needed and the
    // console would show.
    EXPECT_FALSE(console.console->activeSelf());
    // The tap after the pause plus these make exactly the required number.
    for (int i = 0; i < trick.times - 1; ++i) {
        world->Frame(0.2f);
        trick.OnTouch();
    }
    EXPECT_TRUE(console.console->activeSelf());
    EXPECT_FALSE(DebugManager::DebugModeEnabled());  // for this scene only
}

TEST_F(Cheats, PostProcessingFollowsTheToggleOnCamerasThatStartAfterIt) {
    for (bool on : {false, true}) {
        // Set before the camera is made, since the component takes the toggle over when it starts
        // in the frame below. The camera of the first round stays in the world but is not checked
        // again.
        twin::PostProccesingCheat::post_procces_enabled = on;
        engine::GameObject* cam = world->CreateGameObject("cam");
        auto* layer = cam->AddComponent<engine::PostProcessLayer>();
        cam->AddComponent<twin::PostProccesingCheat>();
        world->Frame(1.0f / 30.0f);
        EXPECT_EQ(layer->enabled(), on);
    }
}

}  // namespace
