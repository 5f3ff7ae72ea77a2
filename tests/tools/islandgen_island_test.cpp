/*
 * Runs the inspector's island command as a separate process and judges the JSON it prints. Output
 * is compared between two runs and with stored files, and the parsed result goes through
 * CheckIsland for rules that hold whatever the level. Tests that depend on particular objects or
 * stored bytes pass kFixture as the asset root, so that changes to the game's own assets do not
 * alter their expectations.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/tools/islandgen_run.h"

namespace {

using tools_test::RunIslandgen;
using tools_test::ToolRun;

// Binary mode keeps the bytes as stored for the exact comparison. A missing file yields an empty
// string, which the caller must check.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line where two outputs part, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        // Both streams advance before either result is tested, which keeps the line numbers in
        // step. Comparing the two flags as well catches an extra blank line at the end, where both
        // texts are empty but only one read succeeded.
        bool ga = static_cast<bool>(std::getline(x, la)),
             gb = static_cast<bool>(std::getline(y, lb));
        if (!ga && !gb) return "none";
        if (la != lb || ga != gb) {
            return "line " + std::to_string(line) + ":\n  got:      " + la + "\n  expected: " + lb;
        }
    }
}

const std::string kFixture = std::string(TWIN_TOOLS_DATA) + "/islandgen_fixture";
const std::string kExpected = std::string(TWIN_TOOLS_DATA) + "/islandgen_expected/";

// What holds for any island the inspector prints.
void CheckIsland(const nlohmann::json& j) {
    const auto& placements = j["placements"];
    // A fatal assertion here leaves only this helper; the calling test carries on.
    ASSERT_FALSE(placements.empty());
    long long draws = 0;
    for (const auto& p : placements) {
        // The draw count may stay level or grow from one placement to the next but never fall, and
        // the island's total is at least the last of them.
        EXPECT_GE(p["draws"].get<long long>(), draws) << p;
        draws = p["draws"];
        EXPECT_EQ(p["position"].size(), 3u);
        EXPECT_EQ(p["rotation"].size(), 4u);
    }
    EXPECT_GE(j["draws"].get<long long>(), draws);
    // A reference must point at a kept placement made from the same object. The range test comes
    // first, so an index such as -1 gives false instead of reading outside the array.
    auto kept = [&](const nlohmann::json& ref) {
        int i = ref["placement"];
        return i >= 0 && i < static_cast<int>(placements.size()) && placements[i]["kept"] == true &&
               placements[i]["template"] == ref["object"];
    };
    // The suggested count is an upper limit, so an island with fewer differences passes.
    EXPECT_LE(j["differences"].size(), j["suggested_dif_count"].get<size_t>());
    for (const auto& d : j["differences"])
        EXPECT_TRUE(kept(d)) << d;
    for (const auto& h : j["hidden"])
        EXPECT_TRUE(kept(h)) << h;
    EXPECT_EQ(j["palette"]["bioma"], j["biome"]);
}

TEST(IslandgenIsland, PrintsTheSameIslandOnEveryRun) {
    for (const char* args : {"island Freeplay 0", "island kings_1 2"}) {
        ToolRun first = RunIslandgen(args);
        // Stopping on a bad status keeps the text of a failed run from reaching the parser, which
        // would throw.
        ASSERT_EQ(first.status, 0) << args;
        ToolRun second = RunIslandgen(args);
        EXPECT_EQ(second.out, first.out) << args << ": " << FirstDifference(second.out, first.out);
        nlohmann::json j = nlohmann::json::parse(first.out);
        CheckIsland(j);
    }
}

// The checked-in outputs come from a release build on the fixture assets of this folder; the
// build under test must print them byte for byte. After a deliberate change to generation,
// make them again with a release build, for each level below:
//   TWINISLES_ASSETS=tests/tools/data/islandgen_fixture build/release/bin/islandgen
//     island Freeplay 3 > tests/tools/data/islandgen_expected/Freeplay_3.json
TEST(IslandgenIsland, EveryBuildPrintsTheOutputOfTheReleaseBuild) {
    for (const char* level : {"Freeplay 3", "fixture_quest 1"}) {
        std::string name = level;
        // The argument text doubles as the file name: "Freeplay 3" becomes "Freeplay_3" and
        // ".json" is added.
        name[name.find(' ')] = '_';
        const std::string expected = ReadFile(kExpected + name + ".json");
        ASSERT_FALSE(expected.empty()) << "missing " << kExpected << name << ".json";
        ToolRun r = RunIslandgen(std::string("island ") + level, kFixture);
        ASSERT_EQ(r.status, 0) << level;
        EXPECT_EQ(r.out, expected) << level << ": " << FirstDifference(r.out, expected);
        CheckIsland(nlohmann::json::parse(r.out));
    }
}

TEST(IslandgenIsland, AQuestsLastLevelStartsWithItsPrizeAsTheFirstDifference) {
    ToolRun r = RunIslandgen("island fixture_quest 1", kFixture);
    ASSERT_EQ(r.status, 0);
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["special"], "fx_idol");
    EXPECT_EQ(j["placements"][0]["template"], "fx_idol");
    // Indexing the first difference needs a list that is not empty, hence the fatal check.
    ASSERT_FALSE(j["differences"].empty());
    EXPECT_EQ(j["differences"][0]["placement"], 0);

    // Some copies of the crowded fixture islands do not find a free spot.
    ToolRun crowded = RunIslandgen("island Freeplay 3", kFixture);
    // This searches the raw text, so it relies on JSON printed without a space after the colon. It
    // also shows that the fixture exercises dropped placements, not just kept ones.
    EXPECT_NE(crowded.out.find("\"kept\":false"), std::string::npos);
}

TEST(IslandgenIsland, BadArgumentsExitWithTwo) {
    // In order: a missing level, an unknown challenge, a negative level and one argument too many.
    // Standard output must stay empty in each case, so no partial island is printed.
    for (const char* args :
         {"island Freeplay", "island Atlantis 0", "island Freeplay -1", "island Freeplay 1 2"}) {
        ToolRun r = RunIslandgen(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

}  // namespace
