// Shared fixtures of the generation tests: a scratch folder, a fresh prefs store in it, the
// resource roots pointed at it, and a small valid set of data assets that a test can spoil.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/pref_store.h"
#include "engine/platform/resources.h"
#include "game/generation/challenge.h"
#include "game/generation/game_data.h"
#include "game/generation/island_generation_params.h"
#include "game/generation/quest_list.h"
#include "game/generation/settings.h"
#include "game/generation/world_object_manager.h"
#include "tests/support/temp_dir.h"

namespace gen_test {

// A scratch folder that also writes the files a test needs into it.
class ScratchDir : public twin_test::TempDir {
public:
    explicit ScratchDir(const std::string& tag) : TempDir("twin-" + tag) {}

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = Path() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
};

// Fresh prefs in a scratch folder and resource roots at that folder, both put back afterwards;
// no asset instance is left registered.
class ScratchTest : public ::testing::Test {
protected:
    ScratchDir dir{"gen"};
    std::vector<std::filesystem::path> savedRoots = engine::Resources::Roots();

    void SetUp() override {
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(dir.Path() / "prefs.db"));
        engine::Resources::SetRoots({dir.Path()});
        ClearInstances();
    }
    void TearDown() override {
        ClearInstances();
        engine::Resources::SetRoots(savedRoots);
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
    }
    // The same prefs file opened again, as the next run of the game would.
    void ReopenPrefs() {
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(dir.Path() / "prefs.db"));
    }
    static void ClearInstances() {
        if (twin::Settings* s = twin::Settings::Instance()) s->OnDisable();
        twin::IslandGenerationParams::SetInstance(nullptr);
        twin::WorldObjectManager::SetInstance(nullptr);
        twin::QuestList::SetInstance(nullptr);
        twin::Challenge::currentChallenge().reset();
    }
};

// A small data set that loads cleanly: two themes (A lists two collectibles, B one), a plain
// prop, and two quests, one with a prize. The collectibles have their own list in the catalog.
// Files are JSON values a test may change before Write.
struct DataSet {
    std::map<std::string, nlohmann::json> files;

    DataSet() {
        using nlohmann::json;
        auto mesh = json{{"shape", "mesh"}};
        files["world_objects.json"] =
            json{{"allObjects", json::array({
                                    {{"name", "rock"},
                                     {"meshFolder", "meshes/test/"},
                                     {"collider", {{"shape", "box"}, {"size", {1, 1, 1}}}},
                                     {"biome", {"snow", "forest"}},
                                     {"pack", {"general"}}},
                                })},
                 {"collectibles", json::array({
                                      {{"name", "tower"},
                                       {"meshFolder", "meshes/test/"},
                                       {"mesh", "tower"},
                                       {"collider", mesh},
                                       {"biome", {"forest"}},
                                       {"pack", {"general"}},
                                       {"allowDiff", true},
                                       {"isLandmark", true},
                                       {"themedObject", "t_tower"}},
                                      {{"name", "statue"},
                                       {"meshFolder", "meshes/test/"},
                                       {"mesh", "statue"},
                                       {"collider", mesh},
                                       {"biome", {"forest"}},
                                       {"pack", {"general"}},
                                       {"allowDiff", true},
                                       {"themedObject", "t_statue"},
                                       {"parts", json::array({{{"name", "statue_diff_hat"},
                                                               {"mesh", "statue_hat"},
                                                               {"collider", mesh}}})}},
                                      {{"name", "vase"},
                                       {"meshFolder", "meshes/test/"},
                                       {"mesh", "vase"},
                                       {"collider", mesh},
                                       {"biome", {"desert"}},
                                       {"pack", {"general"}},
                                       {"allowDiff", true},
                                       {"themedObject", "t_vase"}},
                                  })}};
        files["themes/a.json"] = json{{"id", "A"}, {"ObjectsList", {"t_tower", "t_statue"}}};
        files["themes/b.json"] = json{{"id", "B"}, {"ObjectsList", {"t_vase"}}};
        files["island_generation_params.json"] = json{{"maxLevel", 5}, {"levelOffset", 1}};
        files["settings.json"] = json{{"islandGenerationParams", "island_generation_params.json"},
                                      {"themes", {"themes/a.json", "themes/b.json"}},
                                      {"LandOfKings", "A"},
                                      {"FreeplayBiomes", {"snow", "desert", "forest"}}};
        files["quests.json"] = json{
            {"challenges", json::array({
                               {{"id", "q1"}, {"biome", {"forest"}}, {"to_prefab", "t_statue"}},
                               {{"id", "q2"}, {"biome", {"snow", "desert"}}, {"islands_count", 2}},
                           })}};
    }

    void Write(const ScratchDir& dir) const {
        for (const auto& [name, value] : files)
            dir.Write(name, value.dump(2));
    }
};

// The small data set, as it is, written into the scratch folder and loaded as the game loads.
class DataSetTest : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        DataSet().Write(dir);
        std::string error;
        ASSERT_TRUE(twin::LoadGameData(error)) << error;
    }
};

}  // namespace gen_test
