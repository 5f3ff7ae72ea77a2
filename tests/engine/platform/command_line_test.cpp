/*
 * Checks the command line parser in its two steps: Parse sorts raw arguments into named options,
 * and IntValue later turns one stored text into a number. The tests build the same set of options
 * through MakeCommandLine and pass arguments through Args, which provides a main-style argv.
 * Tables of cases pin down the exact error texts as well as the values. Separate tests cover what
 * is left after a failed parse, the meaning of an absent option and the layout of the help text.
 */
#include "engine/platform/command_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/app.h"

namespace engine {
namespace {

// Owns the argv strings for one Parse call.
struct Args {
    // Fills strings completely before taking any pointer, since growing the vector would move the
    // texts. The closing null matches the argv that main receives and is not part of Count.
    explicit Args(std::vector<std::string> list) : strings(std::move(list)) {
        strings.insert(strings.begin(), "twinisles");
        for (std::string& s : strings)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    int Count() const { return static_cast<int>(strings.size()); }
    char** Values() { return pointers.data(); }

    std::vector<std::string> strings;
    // These point into strings, so that vector must not change after construction, and a copied
    // Args would still point into the original.
    std::vector<char*> pointers;
};

// The engine's options plus the kind the game adds on the same command line.
CommandLine MakeCommandLine() {
    // The engine's options go in first, and the help test relies on this order. AddOption takes a
    // placeholder for its value, while AddFlag has none because a flag takes no value.
    CommandLine commandLine;
    App::RegisterOptions(commandLine);
    commandLine.AddOption("scene", "NAME", "Scene to open first");
    commandLine.AddFlag("autoplay", "Let the bot play");
    return commandLine;
}

struct ParseCase {
    const char* label;
    std::vector<std::string> args;
    std::string error;  // empty: parses
    // nullopt means the option must be absent. An empty string means it was given, either as a
    // flag or with an empty value.
    std::vector<std::pair<std::string, std::optional<std::string>>> values;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.label;
}

class CommandLineParse : public testing::TestWithParam<ParseCase> {};

// Rows that expect an error list no values, so for them only the result and the message are
// checked.
TEST_P(CommandLineParse, GivesValuesOrNamesTheBadArgument) {
    const ParseCase& c = GetParam();
    CommandLine commandLine = MakeCommandLine();
    Args args(c.args);
    std::string error;
    bool ok = commandLine.Parse(args.Count(), args.Values(), error);
    EXPECT_EQ(ok, c.error.empty()) << error;
    EXPECT_EQ(error, c.error);
    for (const auto& [name, value] : c.values) {
        // Has and Value must agree: an option given with empty text is present, not missing.
        EXPECT_EQ(commandLine.Has(name), value.has_value()) << name;
        EXPECT_EQ(commandLine.Value(name), value) << name;
    }
}

// An equals sign splits only at its first occurrence, so --screenshot=a=b.png keeps a=b.png. A
// separate value may start with one dash, which lets --frames -3 through, but a following
// --headless is taken as an option and leaves --screenshot without its value. Parse does not judge
// numbers, so -3 is fine here even though the app refuses it later.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParse,
    testing::Values(
        ParseCase{"Nothing", {}, "", {{"headless", std::nullopt}, {"frames", std::nullopt}}},
        ParseCase{"Flag", {"--headless"}, "", {{"headless", ""}, {"autoplay", std::nullopt}}},
        ParseCase{"SeparateValue", {"--frames", "5"}, "", {{"frames", "5"}}},
        ParseCase{"EqualsValue", {"--frames=5"}, "", {{"frames", "5"}}},
        ParseCase{
            "ValueKeepsLaterEquals", {"--screenshot=a=b.png"}, "", {{"screenshot", "a=b.png"}}},
        ParseCase{"EmptyEqualsValue", {"--screenshot="}, "", {{"screenshot", ""}}},
        ParseCase{"NegativeNumberIsAValue", {"--frames", "-3"}, "", {{"frames", "-3"}}},
        ParseCase{"LastRepeatWins", {"--frames", "3", "--frames=7"}, "", {{"frames", "7"}}},
        ParseCase{"GameAndEngineMixed",
                  {"--scene", "Game", "--headless", "--autoplay", "--width=640"},
                  "",
                  {{"scene", "Game"}, {"headless", ""}, {"autoplay", ""}, {"width", "640"}}},
        ParseCase{"Unknown", {"--headless", "--nope"}, "unknown option --nope", {}},
        ParseCase{"UnknownWithValue", {"--nope=3"}, "unknown option --nope", {}},
        ParseCase{"MissingValueAtEnd", {"--frames"}, "option --frames needs a value (N)", {}},
        ParseCase{"MissingValueBeforeOption",
                  {"--screenshot", "--headless"},
                  "option --screenshot needs a value (PATH)",
                  {}},
        ParseCase{"FlagWithValue", {"--headless=1"}, "option --headless takes no value", {}},
        ParseCase{"Positional", {"--headless", "game"}, "unexpected argument 'game'", {}},
        ParseCase{"SingleDash", {"-h"}, "unexpected argument '-h'", {}},
        ParseCase{"BareDashes", {"--"}, "unexpected argument '--'", {}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

TEST(CommandLine, FailedParseForgetsEarlierResults) {
    CommandLine commandLine = MakeCommandLine();
    std::string error;
    Args good({"--headless", "--frames", "2"});
    ASSERT_TRUE(commandLine.Parse(good.Count(), good.Values(), error));
    // The valid --frames 4 comes before the unknown option, so neither it nor the 2 from the first
    // parse may remain after the failure.
    Args bad({"--frames", "4", "--bogus"});
    EXPECT_FALSE(commandLine.Parse(bad.Count(), bad.Values(), error));
    EXPECT_FALSE(commandLine.Has("headless"));
    EXPECT_FALSE(commandLine.Has("frames"));
}

struct IntCase {
    const char* label;
    std::string value;  // given as --frames=<value>
    // nullopt for text that is not an int, in which case error holds the message.
    std::optional<int> expected;
    std::string error;
};
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.label;
}

class CommandLineInt : public testing::TestWithParam<IntCase> {};

TEST_P(CommandLineInt, AcceptsWholeIntsOnly) {
    const IntCase& c = GetParam();
    CommandLine commandLine = MakeCommandLine();
    Args args({"--frames=" + c.value});
    std::string error;
    // Parse must accept even the bad texts; refusing them is the job of IntValue. The equals form
    // is used so that an empty value can be passed too.
    ASSERT_TRUE(commandLine.Parse(args.Count(), args.Values(), error));
    EXPECT_EQ(commandLine.IntValue("frames", error), c.expected);
    EXPECT_EQ(error, c.error);
}

// The limits are those of a 32-bit int: 2147483647 passes and 2147483648 is out of range. Text
// that is only partly a number, such as 5x or 1.5, is refused as a whole instead of being read as
// 5 or 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineInt,
    testing::Values(
        IntCase{"Plain", "5", 5, ""}, IntCase{"Zero", "0", 0, ""},
        IntCase{"Negative", "-7", -7, ""}, IntCase{"Max", "2147483647", INT_MAX, ""},
        IntCase{"Min", "-2147483648", INT_MIN, ""},
        IntCase{"AboveMax", "2147483648", std::nullopt, "--frames: 2147483648 is out of range"},
        IntCase{"BelowMin", "-2147483649", std::nullopt, "--frames: -2147483649 is out of range"},
        IntCase{"Word", "abc", std::nullopt, "--frames expects a whole number, got 'abc'"},
        IntCase{"TrailingJunk", "5x", std::nullopt, "--frames expects a whole number, got '5x'"},
        IntCase{"Fraction", "1.5", std::nullopt, "--frames expects a whole number, got '1.5'"},
        IntCase{"LeadingSpace", " 5", std::nullopt, "--frames expects a whole number, got ' 5'"},
        IntCase{"Empty", "", std::nullopt, "--frames expects a whole number, got ''"}),
    [](const testing::TestParamInfo<IntCase>& info) { return std::string(info.param.label); });

TEST(CommandLine, IntValueOfAnAbsentOptionIsEmptyWithoutError) {
    CommandLine commandLine = MakeCommandLine();
    Args args({"--headless"});
    // Filled beforehand to show that an old message does not survive. An absent option and an
    // unreadable one both give nullopt, so the empty error is what tells a caller which of the two
    // it got.
    std::string error = "stale";
    ASSERT_TRUE(commandLine.Parse(args.Count(), args.Values(), error));
    EXPECT_EQ(commandLine.IntValue("frames", error), std::nullopt);
    EXPECT_EQ(error, "");
}

TEST(CommandLine, HelpListsEveryOptionWithAlignedHelp) {
    CommandLine commandLine = MakeCommandLine();
    std::string help = commandLine.HelpText("twinisles");
    EXPECT_TRUE(help.starts_with("Usage: twinisles [options]\n")) << help;

    // Listed in the order of registration, with --help in front although MakeCommandLine does not
    // add it. The help texts may be just the beginning of the real ones.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"--help", "Show this help and exit"},     {"--headless", "No window"},
        {"--frames N", "Stop after N frames"},     {"--screenshot PATH", "Write the last"},
        {"--pref-dir DIR", "Keep saved progress"}, {"--width W", "Window width"},
        {"--height H", "Window height"},           {"--fps N", "Frame rate"},
        {"--scene NAME", "Scene to open first"},   {"--autoplay", "Let the bot play"},
    };
    // npos stands for a column not yet measured; the first option sets it and the others must
    // match.
    size_t helpColumn = std::string::npos;
    size_t searchFrom = 0;
    for (const auto& [column, text] : expected) {
        // The newline and two spaces tie the match to the start of a line, and the trailing space
        // stops a longer placeholder from matching, as --frames NUM would for --frames N.
        size_t line = help.find("\n  " + column + " ", searchFrom);
        ASSERT_NE(line, std::string::npos) << column << " missing from:\n" << help;
        // Steps over the newline, so columns are counted from the first character of the line.
        size_t lineStart = line + 1;
        size_t textAt = help.find(text, lineStart);
        ASSERT_NE(textAt, std::string::npos) << column;
        ASSERT_LT(textAt, help.find('\n', lineStart)) << column << " help on another line";
        if (helpColumn == std::string::npos) helpColumn = textAt - lineStart;
        EXPECT_EQ(textAt - lineStart, helpColumn) << column << " not aligned:\n" << help;
        // The next search begins after this line's own newline, so it can only find a later line.
        // An option listed out of order is therefore reported as missing.
        searchFrom = lineStart;  // registration order
    }
}

}  // namespace
}  // namespace engine
