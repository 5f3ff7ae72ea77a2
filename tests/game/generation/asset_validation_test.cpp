#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/config/json_reader.h"
#include "game/generation/game_data.h"
#include "game/generation/quest_list.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/generation/world_object.h"
#include "game/generation/world_object_manager.h"
#include "game/play/settings.h"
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
