// `islandgen visibility` run as designers run it, on a few islands at a small screen size: the
// lines keep their form, differences are really drawn, two renders of one state do not differ,
// and the parallel run reports what the single one does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/generation/challenge.h"
#include "game/generation/quest_list.h"
#include "tests/game/game_data_fixture.h"
#include "tests/support/offscreen.h"
#include "tests/tools/islandgen_run.h"

namespace {

using tools_test::ToolRun;

// Puts the subcommand in front, so a test passes only options and levels.
ToolRun Visibility(const std::string& args) {
    return tools_test::RunIslandgen("visibility " + args);
}

// Splits on tabs. An empty field in the middle is kept, but std::getline yields nothing after a
// final tab: "a\t\tb" gives three fields and "a\t" gives one. A record whose last column is empty
// therefore fails the size checks below.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string s; std::getline(in, s, '\t');)
        f.push_back(s);
    return f;
}

// True for a non-empty run of digits, so a minus sign, a decimal point or a blank column is
// refused before std::stoi gets the text.
bool Count(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The measured lines only: the game's own log lines are interleaved on stderr.
std::vector<std::string> Records(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // The tab belongs to the prefix, so the "# summary" and "# median" lines fall out and the
        // first field is later exactly one of these three tags.
        if (line.rfind("diff\t", 0) == 0 || line.rfind("island\t", 0) == 0 ||
            line.rfind("error\t", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

class IslandgenVisibility : public twin_test::GameDataTest {
protected:
    // Takes the id from the loaded quest list, so the test is not tied to one quest. An empty list
    // gives "" instead of a call to front(), and the caller asserts on that.
    static std::string FirstQuest() {
        const auto& quests = twin::QuestList::Instance()->challenges;
        return quests.empty() ? "" : quests.front()->id;
    }
};

TEST_F(IslandgenVisibility, MeasuresEveryDifferenceOfEachIslandAndRepeatsInParallel) {
    const std::string quest = FirstQuest();
    ASSERT_FALSE(quest.empty());
    const std::string levels = "Freeplay:0,3 " + quest + ":0";
    const ToolRun one = Visibility("--size 320x180 " + levels);
    if (one.status == 1 && one.err.find("no offscreen GL context") != std::string::npos)
        TWIN_SKIP_WITHOUT_GL(one.err);
    ASSERT_EQ(one.status, 0) << one.err;

    const std::vector<std::string> records = Records(one.out);
    std::vector<std::string> islands;
    int diffs = 0, seen = 0;
    // Tallies since the last island line. An island's diff lines must come before its own line,
    // which checks both tallies and sets them back to zero.
    int perIsland = 0, seenOnIsland = 0;
    for (const std::string& line : records) {
        const std::vector<std::string> f = Fields(line);
        ASSERT_NE(f[0], "error") << line;
        if (f[0] == "diff") {
            ASSERT_EQ(f.size(), 11u) << line;
            EXPECT_TRUE(f[5] == "left" || f[5] == "right") << line;
            // Columns 6 to 10 must be digits before the conversions below, since std::stoi throws
            // on text it cannot read.
            for (size_t i = 6; i < 11; ++i)
                ASSERT_TRUE(Count(f[i])) << "field " << i << " of " << line;
            const int start = std::stoi(f[6]), yawMin = std::stoi(f[7]), yawMax = std::stoi(f[8]);
            EXPECT_LE(yawMin, start) << line;
            EXPECT_GE(yawMax, start) << line;
            EXPECT_LE(std::stoi(f[9]), std::stoi(f[10])) << line;
            ++diffs;
            ++perIsland;
            // Counts are not negative, so a maximum of zero means the minimum is zero too and
            // testing the upper ends is enough.
            if (yawMax > 0 || std::stoi(f[10]) > 0) {
                ++seen;
                ++seenOnIsland;
            }
        } else {
            ASSERT_EQ(f.size(), 7u) << line;
            islands.push_back(f[1] + ":" + f[2]);
            EXPECT_EQ(f[3], std::to_string(perIsland)) << "the island line counts its differences";
            EXPECT_GT(seenOnIsland, 0) << "no difference of " << line << " changed a pixel";
            for (size_t i = 3; i < 7; ++i)
                ASSERT_TRUE(Count(f[i])) << "field " << i << " of " << line;
            // Two renders of one state: were this not zero, every count would measure noise.
            EXPECT_EQ(f[6], "0") << line;
            // With every difference revealed the two views are the same picture.
            EXPECT_EQ(f[4], "0") << "false difference at the start: " << line;
            EXPECT_EQ(f[5], "0") << "false difference zoomed in: " << line;
            perIsland = seenOnIsland = 0;
        }
    }
    EXPECT_EQ(islands, (std::vector<std::string>{"Freeplay:0", "Freeplay:3", quest + ":0"}));
    EXPECT_GT(diffs, 3);
    // Integer division still asks for more than half: of 7 differences at least 4 must show, of 8
    // at least 5.
    EXPECT_GT(seen, diffs / 2);
    EXPECT_NE(one.out.find("# summary at 320x180: " + std::to_string(diffs) +
                           " differences on 3 islands"),
              std::string::npos)
        << one.out;
    EXPECT_NE(one.out.find("# median pixels at start: "), std::string::npos);
    EXPECT_NE(one.out.find("# worst ten at start:"), std::string::npos);

    // Comparing the whole record lists catches a changed count as well as a changed order.
    const ToolRun two = Visibility("--size 320x180 -j 2 " + levels);
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(Records(two.out), records) << "the workers' lines are put back in level order";
}

TEST_F(IslandgenVisibility, RefusesWhatItCannotMeasure) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"Nowhere", "unknown challenge id 'Nowhere'"},
        {"Freeplay:5-2", "'5-2' is not a level or a range of levels"},
        {"--size 320 Freeplay:0", "'320' is not a screen size"},
        {"-j 0 Freeplay:0", "'0' is not a number of jobs"},
        {"--frames 3", "unknown option '--frames'"},
    };
    // Bad arguments end with status 2, apart from the status 1 that the test above takes for a
    // missing GL context, so these cases need no skip.
    for (const Case& c : cases) {
        const ToolRun r = Visibility(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ":\n" << r.err;
    }
}

}  // namespace
