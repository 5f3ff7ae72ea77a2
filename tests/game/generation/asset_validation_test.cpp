#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/audio/audio_library.h"
#include "game/config/json_reader.h"
#include "game/generation/game_data.h"
#include "game/generation/island_generation_params.h"
#include "game/generation/quest_list.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/generation/world_object.h"
#include "game/generation/world_object_manager.h"
#include "tests/game/generation/generation_fixture.h"

using nlohmann::json;

namespace {

struct Case {
    const char* name;
    std::function<void(gen_test::DataSet&)> edit;
    std::function<void(const gen_test::ScratchDir&)> after;  // raw changes once written
    bool fatal;
    std::string message;  // the whole line, or its start for file-not-found
};

int CountLines(const std::string& text) {
    return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class BadAssets : public gen_test::ScratchTest, public ::testing::WithParamInterface<Case> {};

TEST_P(BadAssets, OneMessageNamingFileJsonPathAndProblem) {
    const Case& c = GetParam();
    gen_test::DataSet data;
    if (c.edit) c.edit(data);
    data.Write(dir);
    if (c.after) c.after(dir);

    engine::LogCapture log;
    std::string error;
    bool loaded = twin::LoadGameData(error);
    EXPECT_EQ(loaded, !c.fatal);

    int mentions = 0;
    for (const engine::LogRecord& r : log.Records()) {
        if (r.text.find(c.message) != std::string::npos) ++mentions;
    }
    if (c.fatal) {
        EXPECT_EQ(CountLines(error), 1) << error;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_EQ(mentions, 0) << "the fatal message is the caller's to show";
        EXPECT_FALSE(twin::Settings::Instance());  // nothing half-loaded is registered
        EXPECT_FALSE(twin::WorldObjectManager::Instance());
    } else {
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(mentions, 1);
        if (mentions != 1) {
            for (const engine::LogRecord& r : log.Records())
                ADD_FAILURE() << r.text;
        }
    }
}

// Edits a written file's text, for values no JSON value can hold.
void Replace(const gen_test::ScratchDir& d, const std::string& file, const std::string& from,
             const std::string& to) {
    std::ifstream in(d.Path() / file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    d.Write(file, text.replace(at, from.size(), to));
}

json& Template(gen_test::DataSet& d, int i) {
    return d.files["world_objects.json"]["allObjects"][i];
}
json& Collectible(gen_test::DataSet& d, int i) {
    return d.files["world_objects.json"]["collectibles"][i];
}
json& Quest(gen_test::DataSet& d, int i) {
    return d.files["quests.json"]["challenges"][i];
}

const Case kCases[] = {
    {"MissingFile", nullptr,
     [](const gen_test::ScratchDir& d) { std::filesystem::remove(d.Path() / "settings.json"); },
     true, "settings.json: $: file not found"},
    {"MalformedJson", nullptr,
     [](const gen_test::ScratchDir& d) {
         d.Write("quests.json", "{\"challenges\": [\n  {\"id\": }\n]}");
     },
     true, "quests.json: $: malformed JSON: parse error at line 2, column 10"},
    {"RootOfWrongKind", [](gen_test::DataSet& d) { d.files["world_objects.json"] = json::array(); },
     nullptr, true, "world_objects.json: $: expected an object, found an array"},
    {"MissingRequiredField",
     [](gen_test::DataSet& d) { d.files["settings.json"].erase("FreeplayBiomes"); }, nullptr, true,
     "settings.json: $.FreeplayBiomes: missing field"},
    {"RequiredValueOutOfRange",
     [](gen_test::DataSet& d) { d.files["island_generation_params.json"]["maxLevel"] = 1; },
     nullptr, true,
     "island_generation_params.json: $.maxLevel: out of range: 1 (must be between 2 and 46340)"},
    {"RequiredValueOfWrongType",
     [](gen_test::DataSet& d) { d.files["settings.json"]["themes"] = "themes/a.json"; }, nullptr,
     true, "settings.json: $.themes: expected an array, found a string"},
    {"ReferencedFileMissing",
     [](gen_test::DataSet& d) { d.files["settings.json"]["themes"].push_back("themes/c.json"); },
     nullptr, true, "themes/c.json: $: file not found"},
    {"UnknownFlagName",
     [](gen_test::DataSet& d) {
         d.files["settings.json"]["FreeplayBiomes"] = {"snow", "tundra"};
     },
     nullptr, true,
     "settings.json: $.FreeplayBiomes: element 1: unknown value \"tundra\" (known: snow, desert, "
     "forest)"},
    {"NoBiomeForFreePlay",
     [](gen_test::DataSet& d) { d.files["settings.json"]["FreeplayBiomes"] = json::array(); },
     nullptr, true, "settings.json: $.FreeplayBiomes: free play needs at least one biome"},
    {"EmptyRadiusSpan",
     [](gen_test::DataSet& d) {
         d.files["island_generation_params.json"]["min_min_island_radius"] = 8;
         d.files["island_generation_params.json"]["max_max_island_radius"] = 8;
     },
     nullptr, true,
     "island_generation_params.json: $.max_max_island_radius: must be above min_min_island_radius "
     "(8)"},

    {"UnknownField", [](gen_test::DataSet& d) { Template(d, 0)["probabilty"] = 2; }, nullptr, false,
     "world_objects.json: $.allObjects[0].probabilty: unknown field; ignored"},
    {"MissingFieldDropsTheRecord", [](gen_test::DataSet& d) { Quest(d, 1).erase("biome"); },
     nullptr, false, "quests.json: $.challenges[1].biome: missing field; quest left out"},
    {"OptionalValueOfWrongType",
     [](gen_test::DataSet& d) { Template(d, 0)["scaleEnforce"] = "big"; }, nullptr, false,
     "world_objects.json: $.allObjects[0].scaleEnforce: expected a number, found a string; keeping "
     "1"},
    {"OptionalValueOutOfRange", [](gen_test::DataSet& d) { Template(d, 0)["scaleRandom"] = 1.5; },
     nullptr, false,
     "world_objects.json: $.allObjects[0].scaleRandom: out of range: 1.5 (must be at least 0 and "
     "below 1); keeping 0"},
    {"IntegerWrittenAsFraction", [](gen_test::DataSet& d) { Quest(d, 1)["islands_count"] = 2.5; },
     nullptr, false,
     "quests.json: $.challenges[1].islands_count: expected an integer, found a fractional number; "
     "keeping 5"},
    {"ThemeListsUnknownObject",
     [](gen_test::DataSet& d) { d.files["themes/b.json"]["ObjectsList"].push_back("t_ghost"); },
     nullptr, false,
     "themes/b.json: $.ObjectsList[1]: unknown themed object \"t_ghost\" (no catalog template has "
     "that id); entry left out"},
    {"PrizeListedInNoTheme",
     [](gen_test::DataSet& d) {
         d.files["themes/b.json"]["ObjectsList"] = json::array();
         Quest(d, 0)["to_prefab"] = "t_vase";
     },
     nullptr, false,
     "quests.json: $.challenges[0].to_prefab: prize \"t_vase\" is listed in no theme; the quest "
     "has no prize"},
    {"PrizeListedInTwoThemes",
     [](gen_test::DataSet& d) { d.files["themes/b.json"]["ObjectsList"].push_back("t_statue"); },
     nullptr, false,
     "quests.json: $.challenges[0].to_prefab: prize \"t_statue\" is listed in 2 themes (A, B); its "
     "islands use A"},
    {"UnknownPrize", [](gen_test::DataSet& d) { Quest(d, 0)["to_prefab"] = "t_ghost"; }, nullptr,
     false,
     "quests.json: $.challenges[0].to_prefab: unknown themed object \"t_ghost\"; the quest has no "
     "prize"},
    {"UnknownSettingsTheme",
     [](gen_test::DataSet& d) { d.files["settings.json"]["LandOfPharaohs"] = "P"; }, nullptr, false,
     "settings.json: $.LandOfPharaohs: unknown theme \"P\"; the land stays unset"},
    {"DuplicateTemplateName", [](gen_test::DataSet& d) { Collectible(d, 0)["name"] = "rock"; },
     nullptr, false,
     "world_objects.json: $.collectibles[0].name: another template is called \"rock\"; template "
     "left "
     "out"},
    {"TemplateWithoutFootprint", [](gen_test::DataSet& d) { Template(d, 0).erase("collider"); },
     nullptr, false,
     "world_objects.json: $.allObjects[0].collider: missing field (the root's collider gives the "
     "footprint); "
     "template left out"},
    {"BadPartLeavesOnlyThePartOut",
     [](gen_test::DataSet& d) {
         Collectible(d, 1)["parts"][0]["collider"] = {{"shape", "sphere"}};
     },
     nullptr, false,
     "world_objects.json: $.collectibles[1].parts[0].collider.shape: unknown value \"sphere\" "
     "(known: box, mesh); "
     "part left out"},
    {"MeshMissingFromItsFolder", nullptr,
     [](const gen_test::ScratchDir& d) {
         d.Write("meshes/test/tower.obj", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n");
     },
     false,
     "world_objects.json: $.collectibles[1].mesh: mesh \"statue\" not found (no "
     "meshes/test/statue.obj in the "
     "asset folders); the part shows nothing"},

    // Numbers the JSON library cannot hold, in every file that the game data reads.
    {"NumberOverflowInSettings", nullptr,
     [](const gen_test::ScratchDir& d) {
         Replace(d, "settings.json", "\"LandOfKings\"", "\"x\": 1e400, \"LandOfKings\"");
     },
     true, "settings.json: $: malformed JSON: number overflow parsing '1e400'"},
    {"NumberOverflowInQuests", nullptr,
     [](const gen_test::ScratchDir& d) {
         Replace(d, "quests.json", "\"islands_count\": 2", "\"islands_count\": -1e400");
     },
     true, "quests.json: $: malformed JSON: number overflow parsing '-1e400'"},
    {"NumberOverflowInTheCatalog", nullptr,
     [](const gen_test::ScratchDir& d) {
         Replace(d, "world_objects.json", "\"allowDiff\": true", "\"probability\": 1e400");
     },
     true, "world_objects.json: $: malformed JSON: number overflow parsing '1e400'"},
    {"NumberOverflowInPalettes", nullptr,
     [](const gen_test::ScratchDir& d) {
         d.Write("island_palettes.json", "[{\"name\": \"p\", \"noiseSize\": 1E+999}]");
     },
     false,
     "island_palettes.json: $: malformed JSON: number overflow parsing '1E+999'; islands use plain "
     "fallback colours"},

    // Counts, sizes and ranges: a sane ceiling, and the low end first.
    {"HintCeilingTooHigh",
     [](gen_test::DataSet& d) { d.files["settings.json"]["max_hint_amount"] = 2147483647; },
     nullptr, false,
     "settings.json: $.max_hint_amount: out of range: 2147483647 (must be between 0 and 99); "
     "keeping 5"},
    {"HintsPerIslandTooHigh",
     [](gen_test::DataSet& d) { d.files["settings.json"]["hintPerEndlessLevel"] = 2147483647; },
     nullptr, false,
     "settings.json: $.hintPerEndlessLevel: out of range: 2147483647 (must be between 0 and 99); "
     "keeping 0"},
    {"HugeQuestRadius",
     [](gen_test::DataSet& d) {
         Quest(d, 0)["radius"] = {1e6, 1e6};
     },
     nullptr, false,
     "quests.json: $.challenges[0].radius: element 0: out of range: 1000000.0 (must be above 0 and "
     "at most 50); keeping [3, 9]"},
    {"ReversedQuestRadius",
     [](gen_test::DataSet& d) {
         Quest(d, 0)["radius"] = {9, 3};
     },
     nullptr, false,
     "quests.json: $.challenges[0].radius: reversed range: [9, 3] (the low end comes first); "
     "keeping [3, 9]"},
    {"ReversedDifferenceCount",
     [](gen_test::DataSet& d) {
         Quest(d, 1)["diff_count"] = {6, 4};
     },
     nullptr, false,
     "quests.json: $.challenges[1].diff_count: reversed range: [6, 4] (the low end comes first); "
     "keeping [3, 9]"},
    {"TooManyDifferences",
     [](gen_test::DataSet& d) {
         Quest(d, 1)["diff_count"] = {10000, 10000};
     },
     nullptr, false,
     "quests.json: $.challenges[1].diff_count: element 0: out of range: 10000 (must be between 1 "
     "and 50); keeping [3, 9]"},
    {"ReversedHumidity",
     [](gen_test::DataSet& d) {
         Quest(d, 0)["humidity"] = {0.8, 0.2};
     },
     nullptr, false,
     "quests.json: $.challenges[0].humidity: reversed range: [0.8, 0.2] (the low end comes "
     "first); keeping [0, 1]"},
    {"ReversedWindiness",
     [](gen_test::DataSet& d) {
         Quest(d, 0)["windiness"] = {1, 0};
     },
     nullptr, false,
     "quests.json: $.challenges[0].windiness: reversed range: [1, 0] (the low end comes first); "
     "keeping [0, 1]"},
    {"ReversedLandmarkProbability",
     [](gen_test::DataSet& d) {
         Quest(d, 0)["landmark_probability"] = {0.6, 0.3};
     },
     nullptr, false,
     "quests.json: $.challenges[0].landmark_probability: reversed range: [0.6, 0.3] (the low end "
     "comes first); keeping [0, 1]"},
    {"ReversedTimeLimit",
     [](gen_test::DataSet& d) {
         Quest(d, 0)["time_limit"] = {90, 30};
     },
     nullptr, false,
     "quests.json: $.challenges[0].time_limit: reversed range: [90, 30] (the low end comes "
     "first); keeping [0, 60]"},
    {"HugeKeysPrize", [](gen_test::DataSet& d) { Quest(d, 0)["keysPrize"] = 2147483647; }, nullptr,
     false,
     "quests.json: $.challenges[0].keysPrize: out of range: 2147483647 (must be between 0 and "
     "1000); keeping 0"},
    {"FreePlayDifferencesReversed",
     [](gen_test::DataSet& d) {
         d.files["island_generation_params.json"]["min_differences_count"] = 9;
         d.files["island_generation_params.json"]["max_differences_count"] = 4;
     },
     nullptr, false,
     "island_generation_params.json: $.min_differences_count: 9 is above max_differences_count "
     "(4); keeping 3 and 5"},
    {"FreePlayRadiusTooLarge",
     [](gen_test::DataSet& d) {
         d.files["island_generation_params.json"]["max_max_island_radius"] = 1e6;
     },
     nullptr, false,
     "island_generation_params.json: $.max_max_island_radius: out of range: 1000000.0 (must be "
     "above 0 and at most 50); keeping 12"},
    {"HugeCollider",
     [](gen_test::DataSet& d) {
         Template(d, 0)["collider"]["size"] = {1, 1e9, 1};
     },
     nullptr, false,
     "world_objects.json: $.allObjects[0].collider.size: element 1: out of range: 1000000000.0 "
     "(must be above 0 and at most 100); template left out"},
};

INSTANTIATE_TEST_SUITE_P(Assets, BadAssets, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

// The fallbacks behind some of the warnings above.
class Fallbacks : public gen_test::ScratchTest {
protected:
    gen_test::DataSet data;
    void Load() {
        data.Write(dir);
        std::string error;
        ASSERT_TRUE(twin::LoadGameData(error)) << error;
    }
};

TEST_F(Fallbacks, BadRecordsAreLeftOutAndBadValuesKeepTheirDefaults) {
    Quest(data, 1).erase("biome");
    Template(data, 0)["scaleEnforce"] = -2;
    data.files["themes/b.json"]["ObjectsList"] = {"t_ghost", "t_vase"};
    Collectible(data, 1)["parts"][0]["collider"] = {{"shape", "sphere"}};
    Load();
    EXPECT_TRUE(twin::QuestList::Instance()->Find("q1"));
    EXPECT_FALSE(twin::QuestList::Instance()->Find("q2"));
    twin::WorldObjectManager* catalog = twin::WorldObjectManager::Instance();
    EXPECT_EQ(catalog->Find("rock")->scaleEnforce, 1.0f);
    EXPECT_TRUE(catalog->Find("statue")->gameObject().children().empty());
    const auto& b = twin::Settings::Instance()->themes[1];
    ASSERT_EQ(b->ObjectsList.size(), 1u);
    EXPECT_EQ(b->ObjectsList[0]->id, "t_vase");
}

TEST_F(Fallbacks, APrizeInNoThemeLeavesTheQuestWithoutOne) {
    data.files["themes/b.json"]["ObjectsList"] = json::array();
    Quest(data, 0)["to_prefab"] = "t_vase";
    Load();
    EXPECT_FALSE(twin::QuestList::Instance()->Find("q1")->to_prefab);
}

TEST_F(Fallbacks, RangesOutOfOrderOrOutOfBoundsKeepTheirDefaults) {
    Quest(data, 0)["radius"] = {1e6, 1e6};
    Quest(data, 0)["diff_count"] = {8, 4};
    Quest(data, 0)["humidity"] = {0.2, 0.6};
    data.files["settings.json"]["max_hint_amount"] = 2147483647;
    data.files["island_generation_params.json"]["min_differences_count"] = 9;
    data.files["island_generation_params.json"]["max_differences_count"] = 4;
    Load();
    const auto quest = twin::QuestList::Instance()->Find("q1");
    EXPECT_EQ(quest->radius, glm::vec2(3, 9));
    EXPECT_EQ(quest->diff_count, glm::ivec2(3, 9));
    EXPECT_EQ(quest->humidity, glm::vec2(0.2f, 0.6f)) << "a range in order is read";
    EXPECT_EQ(twin::Settings::Instance()->max_hint_amount, 5);
    const twin::IslandGenerationParams* params = twin::IslandGenerationParams::Instance();
    EXPECT_EQ(params->min_differences_count, 3);
    EXPECT_EQ(params->max_differences_count, 5);
}

TEST_F(Fallbacks, AudioLibraryWithAnOverflowingNumberIsReportedNotThrown) {
    dir.Write("audio_library.json", "{\"sfxVolumeMultiplier\": 1e400, \"clips\": []}");
    engine::LogCapture log;
    EXPECT_EQ(twin::AudioLibrary::LoadAsset("audio_library.json"), nullptr);
    EXPECT_TRUE(
        log.Contains("audio_library.json: $: malformed JSON: number overflow parsing '1e400'"));
}

TEST(JsonReader, APitchRangeOutOfOrderKeepsTheLowEnd) {
    twin::AssetReport report;
    json doc = {
        {"clips", {{{"id", "a"}, {"clipIds", {"a.ogg"}}, {"pitch_min", 1.2}, {"pitch_max", 0.8}}}}};
    auto library = twin::AudioLibrary::FromJson(doc, "audio_library.json", report);
    ASSERT_EQ(library->clips.size(), 1u);
    EXPECT_EQ(library->clips[0].pitch_max, 1.2f);
    ASSERT_EQ(report.Problems().size(), 1u);
    EXPECT_EQ(report.Problems()[0].Message(),
              "audio_library.json: $.clips[0].pitch_max: below pitch_min (1.2); keeping 1.2");
}

TEST(JsonReader, PathsOfOddKeysAndNestedLists) {
    twin::AssetReport report;
    json doc = {{"a b", {{"list", {1, "x"}}}}};
    twin::JsonReader r(doc, "f.json", report);
    auto member = r.Member("a b", true);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->path(), "$[\"a b\"]");
    auto list = member->Member("list", true);
    std::vector<twin::JsonReader> items = list->Elements();
    ASSERT_EQ(items.size(), 2u);
    int v = 0;
    EXPECT_FALSE(items[1].json().is_number());
    EXPECT_EQ(items[1].path(), "$[\"a b\"].list[1]");
    EXPECT_FALSE(r.Required("missing", v));
    ASSERT_EQ(report.Problems().size(), 1u);
    EXPECT_EQ(report.Problems()[0].Message(), "f.json: $.missing: missing field");
    EXPECT_TRUE(report.HasFatal());
}

}  // namespace
