/*
 * Checks the inspector's text commands against the game's own classes, called in this process with
 * the same seeds, ids and levels. Each test runs the program, splits or parses what it printed,
 * and computes the expected values from the loaded game data. Parsed JSON serves for most members,
 * but floats are compared as printed text so that their exact spelling counts. Random draws must
 * be made here in the same order as in the program, or the two sides drift apart.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/config/json_reader.h"
#include "game/generation/challenge.h"
#include "game/generation/island_generation_params.h"
#include "game/generation/progression_manager.h"
#include "game/generation/quest_list.h"
#include "game/generation/random_manager.h"
#include "game/generation/settings.h"
#include "game/generation/subtractive_random.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "tests/game/game_data_fixture.h"
#include "tests/tools/islandgen_run.h"

namespace {

using tools_test::RunIslandgen;
using tools_test::ToolRun;

// The newlines are dropped and a final one adds no empty entry, so the size is the number of
// records printed. Empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The raw text of a member's value in a one-line JSON object.
std::string RawValue(const std::string& line, const std::string& key) {
    // For the key radius in {"radius":1.5,"biome":...} the start moves 6 + 3 characters, past the
    // name, its two quotes and the colon, and the result is 1.5. The value ends at the first comma
    // or closing brace, so this suits plain numbers but not arrays or strings holding those
    // characters. A missing key gives an empty string.
    size_t start = line.find("\"" + key + "\":");
    if (start == std::string::npos) return "";
    start += key.size() + 3;
    size_t end = line.find_first_of(",}", start);
    return line.substr(start, end - start);
}

using Islandgen = twin_test::GameDataTest;

TEST_F(Islandgen, RandomPrintsTheGeneratorsIntegerSamples) {
    // The seeds cover zero, a negative number and the largest 32-bit int.
    for (int seed : {0, 1, -77, 2147483647}) {
        ToolRun r = RunIslandgen("random " + std::to_string(seed) + " 5");
        ASSERT_EQ(r.status, 0) << r.err;
        // One generator serves all five lines, since each Next() moves it on; a new one per line
        // would repeat the first sample.
        twin::SubtractiveRandom expected(seed);
        std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 5u);
        for (const std::string& line : lines)
            EXPECT_EQ(line, std::to_string(expected.Next()));
    }
    // A count of zero is valid here and prints nothing, unlike --count 0 for levels, which is an
    // error.
    EXPECT_EQ(RunIslandgen("random 3 0").out, "");
}

TEST_F(Islandgen, SeedAndLevelsMatchTheGameItself) {
    ToolRun seed = RunIslandgen("seed kings_2 4");
    ASSERT_EQ(seed.status, 0) << seed.err;
    EXPECT_EQ(seed.out, std::to_string(twin::ProgressionManager::LevelSeed("kings_2", 4)) + "\n");

    for (const char* id : {"Freeplay", "pharaohs_5"}) {
        // Starting at 3 with a count of 4 covers levels 3, 4, 5 and 6, so line i belongs to level
        // 3 + i.
        ToolRun r = RunIslandgen(std::string("level ") + id + " 3 --count 4");
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 4u);
        std::shared_ptr<twin::Challenge> c = std::string(id) == "Freeplay"
                                                 ? twin::Settings::Instance()->freeplayChallenge()
                                                 : twin::QuestList::Instance()->Find(id);
        ASSERT_TRUE(c);
        for (int i = 0; i < 4; ++i) {
            twin::IslandProperties ip = twin::ProgressionManager::GenerateLevel(*c, 3 + i);
            // This draw has to follow GenerateLevel directly. It is compared with the printed next
            // value, which shows that both sides left the random sequence at the same point;
            // another draw in between would shift it.
            int next = twin::RandomManager::Next();
            nlohmann::json j = nlohmann::json::parse(lines[i]);
            EXPECT_EQ(j["challenge"], id);
            EXPECT_EQ(j["level"], 3 + i);
            // A level without a theme is printed as null, which a default-constructed json equals.
            // The special object below follows the same rule.
            EXPECT_EQ(j["theme"], ip.theme ? nlohmann::json(ip.theme->id) : nlohmann::json());
            // Parsing would hide a different spelling of the same number, so the printed
            // characters are compared with FloatText.
            EXPECT_EQ(RawValue(lines[i], "radius"), twin::FloatText(ip.radius));
            EXPECT_EQ(j["suggested_dif_count"], ip.suggested_dif_count);
            EXPECT_EQ(j["biome"], twin::BiomeName(ip.biome));
            EXPECT_EQ(j["special"], ip.special ? nlohmann::json(ip.special->id) : nlohmann::json());
            EXPECT_EQ(RawValue(lines[i], "landmarkProbability"),
                      twin::FloatText(ip.landmarkProbability));
            EXPECT_EQ(j["next"], next);
        }
        // Members in the documented order.
        EXPECT_EQ(lines[0].rfind("{\"challenge\":", 0), 0u);
        EXPECT_LT(lines[0].find("\"special\""), lines[0].find("\"next\""));
    }
    // The last level of a quest carries its prize.
    ToolRun last = RunIslandgen("level kings_1 2");
    nlohmann::json j = nlohmann::json::parse(last.out);
    EXPECT_EQ(j["special"], "kings_knight");
}

TEST_F(Islandgen, ChallengeAndParamsRecords) {
    ToolRun r = RunIslandgen("challenge emperors_3");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out);
    std::shared_ptr<twin::Challenge> c = twin::QuestList::Instance()->Find("emperors_3");
    EXPECT_EQ(j["id"], "emperors_3");
    // The challenge record gives the biome as its enum number, whereas the level record gives its
    // name.
    EXPECT_EQ(j["biome"], static_cast<int>(c->biome));
    EXPECT_EQ(j["islands_count"], c->islands_count);
    // The pair becomes a two-element JSON array. The outer parentheses keep the macro from taking
    // the comma inside the braces as an argument separator.
    EXPECT_EQ(j["diff_count"], (nlohmann::json{c->diff_count.x, c->diff_count.y}));
    EXPECT_EQ(j["prize"], c->to_prefab->id);
    // Freeplay has no prize, so the member reads as null rather than as an empty id.
    EXPECT_EQ(nlohmann::json::parse(RunIslandgen("challenge Freeplay").out)["prize"], nullptr);

    ToolRun p = RunIslandgen("params");
    ASSERT_EQ(p.status, 0) << p.err;
    nlohmann::json params = nlohmann::json::parse(p.out);
    EXPECT_EQ(params["maxLevel"], twin::IslandGenerationParams::Instance()->maxLevel);
    EXPECT_EQ(RawValue(p.out, "min_landmark_probability"),
              twin::FloatText(twin::IslandGenerationParams::Instance()->min_landmark_probability));
    // The record holds the number of themes, not the themes themselves.
    EXPECT_EQ(params["themes"], twin::Settings::Instance()->themes.size());
}

TEST_F(Islandgen, BadIdsAndNumbersExitWithTwoAndListTheKnownIds) {
    // The cases cover unknown ids for each command that takes one, text or a negative number as
    // the level, a zero count, a missing argument, trailing characters after a number, and an
    // unknown command.
    for (const char* args : {"level Atlantis 0", "seed Atlantis 1", "challenge Atlantis",
                             "level Freeplay x", "level Freeplay -1", "level Freeplay 0 --count 0",
                             "random 1", "random abc 3", "random 1 2x", "frobnicate"}) {
        ToolRun r = RunIslandgen(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        // The id list is expected after every kind of error, even for the random command, which
        // takes no id. Only its beginning is matched, so quests can be added later in the list.
        EXPECT_NE(r.err.find("known challenge ids: Freeplay, kings_1"), std::string::npos)
            << args << r.err;
    }
}

}  // namespace
