/*
 * Checks how command-line options become a GameStart, and how the free-play level counter behaves
 * at its limits. In the two table tests the fixture's Parse registers the options on a fresh
 * engine::CommandLine, parses the arguments and passes the result to GameStart::FromCommandLine; a
 * row expects either acceptance or a piece of the error text. The last test leaves the command
 * line out: it writes raw numbers to the preference store and reads them back through
 * Challenge::Current_level.
 */
#include "game/scenes/game_start.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/command_line.h"
#include "engine/platform/pref_store.h"
#include "game/generation/challenge.h"
#include "game/play/level_labels.h"
#include "tests/game/play/level_fixture.h"

namespace {

struct StartFromCommandLine : twin_test::LevelWorld {
    // The options main() registers for the game.
    bool Parse(std::vector<std::string> args, twin::GameStart& start, std::string& error) {
        engine::CommandLine commandLine;
        commandLine.AddOption("challenge", "ID", "");
        commandLine.AddOption("level", "N", "");
        commandLine.AddFlag("autoplay", "");
        commandLine.AddOption("islands", "N", "");
        commandLine.AddOption("shots", "DIR", "");
        commandLine.AddOption("time-of-day", "H", "");
        commandLine.AddOption("weather", "H,W", "");
        commandLine.AddOption("strike", "N", "");
        args.insert(args.begin(), "twinisles");
        std::vector<char*> argv;
        // The pointers refer to the characters inside args, so args must not change after this
        // loop; that is why the program name is inserted first. args is a copy, so the caller's
        // table stays as it was.
        for (std::string& a : args)
            argv.push_back(a.data());
        // A refusal at this stage is a syntax error, which no case here expects. It is reported as
        // a test failure so that it cannot pass for a refusal by FromCommandLine.
        if (!commandLine.Parse(static_cast<int>(argv.size()), argv.data(), error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return twin::GameStart::FromCommandLine(commandLine, start, error);
    }
};

TEST_F(StartFromCommandLine, LevelAndShotsAreCheckedBeforeThePlayStarts) {
    // The stream is a temporary, so the file is written and closed when this statement ends. The
    // ShotsIntoAFile case then has a path that exists but is not a folder.
    std::ofstream((dir / "file").string()) << "x";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* error;  // nullptr: accepted
    };
    // The highest level accepted is INT_MAX - 1; one more is refused although it still fits an
    // int.
    const std::vector<Case> cases = {
        {"LastLevel", {"--level", "2147483646"}, nullptr},
        {"PastTheLastLevel", {"--level", "2147483647"}, "--level: must be 0 to 2147483646"},
        {"NegativeLevel", {"--level", "-1"}, "--level: must be 0 to"},
        {"ShotsIntoAFolder", {"--autoplay", "--shots", dir.string()}, nullptr},
        {"ShotsIntoAMissingFolder",
         {"--autoplay", "--shots", (dir / "missing").string()},
         "--shots: no folder"},
        {"ShotsIntoAFile",
         {"--autoplay", "--shots", (dir / "file").string()},
         "--shots: no folder"},
        {"ShotsEmpty", {"--autoplay", "--shots", ""}, "--shots: no folder"},
        {"AStrikeInAStorm", {"--weather", "0.9,1", "--strike", "20"}, nullptr},
        {"AStrikeAtFrameZero", {"--weather", "1,1", "--strike", "0"}, "--strike: must be frame 1"},
        {"AStrikeNotANumber", {"--strike", "soon"}, "--strike"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twin::GameStart start;
        std::string error;
        bool accepted = Parse(c.args, start, error);
        if (c.error == nullptr) {
            EXPECT_TRUE(accepted) << error;
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST_F(StartFromCommandLine, TheHourAndTheWeatherHeldForPictures) {
    struct Case {
        std::vector<std::string> args;
        std::optional<float> hour;
        std::optional<glm::vec2> weather;
        const char* error;  // nullptr: accepted
    };
    // The ends of the ranges are accepted: 0 and 24 for the hour, 0 and 1 for the weather. "nan"
    // has its own row because NaN compares false with everything, so a check for "below 0 or above
    // 24" alone would let it through.
    const std::vector<Case> cases = {
        {{}, std::nullopt, std::nullopt, nullptr},
        {{"--time-of-day", "0"}, 0.0f, std::nullopt, nullptr},
        {{"--time-of-day", "24"}, 24.0f, std::nullopt, nullptr},
        {{"--time-of-day", "18.5", "--weather", "0.9,0.8"}, 18.5f, glm::vec2(0.9f, 0.8f), nullptr},
        {{"--weather", "0,1"}, std::nullopt, glm::vec2(0.0f, 1.0f), nullptr},
        {{"--time-of-day", "25"}, {}, {}, "--time-of-day: \"25\" is not an hour from 0 to 24"},
        {{"--time-of-day", "-1"}, {}, {}, "is not an hour"},
        {{"--time-of-day", "noon"}, {}, {}, "is not an hour"},
        {{"--time-of-day", "nan"}, {}, {}, "is not an hour"},
        {{"--weather", "0.5"}, {}, {}, "--weather: \"0.5\" is not humidity,windiness"},
        {{"--weather", "0.5,1.5"}, {}, {}, "is not humidity,windiness"},
        {{"--weather", "humid,windy"}, {}, {}, "is not humidity,windiness"},
        {{"--weather", "0.5,0.5,"}, {}, {}, "is not humidity,windiness"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        twin::GameStart start;
        std::string error;
        const bool accepted = Parse(c.args, start, error);
        if (c.error) {
            EXPECT_FALSE(accepted);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(accepted) << error;
        // Two empty optionals compare equal, so this also proves that an option left out stays
        // unset and does not become 0.
        EXPECT_EQ(start.timeOfDay, c.hour);
        EXPECT_EQ(start.weather, c.weather);
    }
}

TEST_F(StartFromCommandLine, LevelCounterSaturatesInsteadOfOverflowing) {
    std::shared_ptr<twin::Challenge> c = FreePlay(0);
    engine::PrefStore& prefs = engine::PrefStore::Current();

    prefs.SetInt(c->LevelKey(), INT_MAX);  // a save from before the bound
    EXPECT_EQ(c->Current_level(), twin::Challenge::kMaxLevel);
    EXPECT_EQ(twin::LevelLabels::Shown(c->Current_level()), "2147483647");
    // INT_MAX + 1 does not fit a 32-bit int, so the label has to do its addition in a wider type.
    EXPECT_EQ(twin::LevelLabels::Shown(INT_MAX), "2147483648");

    // kMaxLevel + 1 is exactly INT_MAX, so the sum in this call does not overflow.
    c->Current_level(c->Current_level() + 1);  // winning the last level
    EXPECT_EQ(c->Current_level(), twin::Challenge::kMaxLevel);

    engine::LogCapture log;
    prefs.SetInt(c->LevelKey(), -5);
    EXPECT_EQ(c->Current_level(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c->LevelKey()));
}

}  // namespace
