/*
 * Loads deliberately broken copies of a small, valid data set and checks what is reported and
 * which values remain. Each table case patches the set in memory, writes it to a scratch
 * directory, applies raw text changes and then loads it with the log captured. A fatal problem
 * comes back through the error string and leaves no instance registered, while any other is logged
 * once and loading succeeds. The Fallbacks tests edit the same set in code and inspect the loaded
 * objects. The JsonReader tests skip the files and hand JSON straight to the readers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
#include "tests/support/test_data.h"

using nlohmann::json;

namespace {

// One bad data set, from data/bad_assets.json: "edit", a JSON Patch over {file: contents};
// raw changes once written ("remove" a file, "write" one, "replace" text in one); whether loading
// stops ("fatal"); and the message, whole or its start for file-not-found.
struct Case {
    std::string name;
    nlohmann::json data;
    bool fatal;
    std::string message;
};

// A trailing line break counts as one more line: "a" gives 1 and "a\n" gives 2. A fatal message
// must therefore be a single line without a break at its end.
int CountLines(const std::string& text) {
    return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class BadAssets : public gen_test::ScratchTest, public ::testing::WithParamInterface<Case> {};

void Edit(gen_test::DataSet& d, const json& patch);
void RawChanges(const gen_test::ScratchDir& d, const json& c);

TEST_P(BadAssets, OneMessageNamingFileJsonPathAndProblem) {
    const Case& c = GetParam();
    gen_test::DataSet data;
    if (c.data.contains("edit")) Edit(data, c.data["edit"]);
    // The patch works on the set in memory and has to come before writing; raw changes work on the
    // files and have to come after it.
    data.Write(dir);
    RawChanges(dir, c.data);

    engine::LogCapture log;
    std::string error;
    bool loaded = twin::LoadGameData(error);
    EXPECT_EQ(loaded, !c.fatal);

    // Counts log records that contain the message, so a problem reported twice fails just like one
    // that is not reported.
    int mentions = 0;
    for (const engine::LogRecord& r : log.Records()) {
        if (r.text.find(c.message) != std::string::npos) ++mentions;
    }
    if (c.fatal) {
        EXPECT_EQ(CountLines(error), 1) << error;
        // A position of 0 means the error starts with the expected message, which leaves room for
        // a varying end.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_EQ(mentions, 0) << "the fatal message is the caller's to show";
        EXPECT_FALSE(twin::Settings::Instance());  // nothing half-loaded is registered
        EXPECT_FALSE(twin::WorldObjectManager::Instance());
    } else {
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(mentions, 1);
        if (mentions != 1) {
            // Shows everything that was logged, so a reworded or repeated message can be read from
            // the failure.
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
    // Only the first occurrence is replaced, so the text to find must be specific enough to hit
    // the intended place.
    size_t at = text.find(from);
    // A text that is no longer in the data fails here; otherwise the case would go on with an
    // unchanged file. The assertion leaves only this helper, and the calling test continues.
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    d.Write(file, text.replace(at, from.size(), to));
}

// Returns a reference into the set, so assigning through it edits the data. An index past the end
// does not fail: nlohmann::json fills the array with nulls up to it.
json& Template(gen_test::DataSet& d, int i) {
    return d.files["world_objects.json"]["allObjects"][i];
}
json& Collectible(gen_test::DataSet& d, int i) {
    return d.files["world_objects.json"]["collectibles"][i];
}
json& Quest(gen_test::DataSet& d, int i) {
    return d.files["quests.json"]["challenges"][i];
}

// Joins the files into one object so that a single patch can reach any of them, its paths starting
// with the file name. A slash inside a name is written "~1", as in "/themes~1b.json/ObjectsList".
void Edit(gen_test::DataSet& d, const json& patch) {
    json files = json::object();
    for (const auto& [name, value] : d.files)
        files[name] = value;
    files = files.patch(patch);
    // Rebuilt from nothing, because a patch may also remove or add a whole file.
    d.files.clear();
    for (const auto& [name, value] : files.items())
        d.files[name] = value;
}

void RawChanges(const gen_test::ScratchDir& d, const json& c) {
    // The order is remove, write, replace, so a replacement can act on a file written by the same
    // case.
    if (c.contains("remove")) std::filesystem::remove(d.Path() / c["remove"].get<std::string>());
    if (c.contains("write")) d.Write(c["write"]["file"], c["write"]["text"]);
    if (c.contains("replace")) {
        const json& r = c["replace"];
        Replace(d, r["file"], r["from"], r["to"]);
    }
}

// Called while the parameterized tests are being registered, before any of them runs, so a problem
// with the table has to be turned into a case to be seen.
std::vector<Case> BadAssetCases() {
    std::vector<Case> cases;
    const json table = twin_test::ReadCases(TWIN_TEST_DATA "/bad_assets.json");
    for (const json& c : table.is_array() ? table : json::array())
        cases.push_back({c["name"], c, c["fatal"], c["message"]});
    // An unreadable table fails this case rather than leaving the suite empty.
    if (cases.empty()) cases.push_back({"CaseTableUnreadable", json::object(), true, "-"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Assets, BadAssets, ::testing::ValuesIn(BadAssetCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The name becomes part of the test's name, so each must be unique
                             // and use only letters, digits and underscores.
                             return info.param.name;
                         });

// The fallbacks behind some of the warnings above.
class Fallbacks : public gen_test::ScratchTest {
protected:
    gen_test::DataSet data;
    // Call it after editing the data, since later edits would not reach the files.
    void Load() {
        data.Write(dir);
        std::string error;
        ASSERT_TRUE(twin::LoadGameData(error)) << error;
    }
};

TEST_F(Fallbacks, BadRecordsAreLeftOutAndBadValuesKeepTheirDefaults) {
    // A quest without its biome is dropped whole, while its neighbour q1 still loads.
    Quest(data, 1).erase("biome");
    Template(data, 0)["scaleEnforce"] = -2;
    // Only the unknown id is skipped. The list keeps "t_vase", which moves up to index 0.
    data.files["themes/b.json"]["ObjectsList"] = {"t_ghost", "t_vase"};
    // An unsupported collider shape costs the statue this part, its only one, but the statue
    // itself stays in the catalog.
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
    // The vase stays in the catalog but is listed nowhere, and that is enough for the prize to be
    // refused. The quest is kept with a null prize.
    data.files["themes/b.json"]["ObjectsList"] = json::array();
    Quest(data, 0)["to_prefab"] = "t_vase";
    Load();
    EXPECT_FALSE(twin::QuestList::Instance()->Find("q1")->to_prefab);
}

TEST_F(Fallbacks, RangesOutOfOrderOrOutOfBoundsKeepTheirDefaults) {
    // In order but far too large, whereas the difference count below is within reach but reversed.
    // Both fall back to their defaults.
    Quest(data, 0)["radius"] = {1e6, 1e6};
    Quest(data, 0)["diff_count"] = {8, 4};
    Quest(data, 0)["humidity"] = {0.2, 0.6};
    // Fits in an int, so it is the setting's own limit that rejects it and keeps 5.
    data.files["settings.json"]["max_hint_amount"] = 2147483647;
    // A minimum of 9 above a maximum of 4 discards both values, giving 3 and 5, instead of keeping
    // whichever seems usable.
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
    // Written as raw text because 1e400 is beyond a double. The JSON library reports this as an
    // out-of-range error and not as a syntax error, so both kinds have to be caught.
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
    // Unlike the quest ranges, this one is not reset: the high end of 0.8 is raised to the low end
    // of 1.2, and the clip stays usable.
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
    // A key that is not a plain identifier is quoted in brackets, while "list" below is joined
    // with a dot.
    EXPECT_EQ(member->path(), "$[\"a b\"]");
    auto list = member->Member("list", true);
    std::vector<twin::JsonReader> items = list->Elements();
    ASSERT_EQ(items.size(), 2u);
    int v = 0;
    // Elements are handed out whatever their type; judging them is left to whoever reads them.
    EXPECT_FALSE(items[1].json().is_number());
    EXPECT_EQ(items[1].path(), "$[\"a b\"].list[1]");
    EXPECT_FALSE(r.Required("missing", v));
    // The lookups that succeeded reported nothing, so the missing field is the only problem, and
    // it counts as fatal.
    ASSERT_EQ(report.Problems().size(), 1u);
    EXPECT_EQ(report.Problems()[0].Message(), "f.json: $.missing: missing field");
    EXPECT_TRUE(report.HasFatal());
}

}  // namespace
