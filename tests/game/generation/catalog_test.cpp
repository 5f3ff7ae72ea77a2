/*
 * Checks which templates the catalog offers for a biome, pack and role, how themed objects are
 * unlocked and tied to themes, and whether the shipped data fits together. The Catalog tests fill
 * a manager of their own by hand, so each query can be compared with a known list. The Themes
 * tests work on a small loaded data set through the shared instances, with unlock state kept in
 * the prefs. The shipped data is loaded once in a single test that follows the links between
 * themes, quests and catalog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/platform/pref_store.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh_renderer.h"
#include "game/generation/collision_checker.h"
#include "game/generation/game_data.h"
#include "game/generation/mesh_loader_object.h"
#include "game/generation/quest_list.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/generation/world_object.h"
#include "game/generation/world_object_manager.h"
#include "tests/game/generation/generation_fixture.h"

using twin::Biome;
using twin::Pack;
using twin::WorldObject;
using twin::WorldObjectManager;

namespace {

// The fields are filled by position, so in the tests the first flag after the pack is allowDiff
// and the second isLandmark. Left out, both are false.
struct Entry {
    const char* name;
    Biome biome;
    Pack pack;
    bool allowDiff = false;
    bool isLandmark = false;
};

// Keeps the order of the list, so the comparisons below also check that results come in the order
// templates were added.
std::vector<std::string> Names(const std::vector<engine::Ref<WorldObject>>& list) {
    std::vector<std::string> out;
    for (const auto& wo : list)
        out.push_back(wo->gameObject().name());
    return out;
}

class Catalog : public ::testing::Test {
protected:
    WorldObjectManager catalog;
    void Add(const Entry& s) {
        auto t = engine::GameObject::CreateTemplate(s.name);
        auto* wo = t->AddComponent<WorldObject>();
        wo->biome = s.biome;
        wo->pack = s.pack;
        wo->allowDiff = s.allowDiff;
        wo->isLandmark = s.isLandmark;
        // The template is handed over to the catalog here, so everything is set on it first.
        catalog.Add(std::move(t));
    }
};

// A template fits when its biomes include every biome asked for; extra ones do no harm. Asking for
// snow finds the snow and forest template, but asking for snow and forest does not find the one
// with snow only.
TEST_F(Catalog, TemplateMustCoverTheBiomeAskedFor) {
    Add({"snow_and_forest", Biome::snow | Biome::forest, Pack::general});
    Add({"desert_only", Biome::desert, Pack::general});
    Add({"snow_only", Biome::snow, Pack::general});
    Add({"everywhere", Biome::snow | Biome::desert | Biome::forest, Pack::general});
    EXPECT_EQ(Names(catalog.GetWorldObjects(Biome::snow, false, false)),
              (std::vector<std::string>{"snow_and_forest", "snow_only", "everywhere"}));
    EXPECT_EQ(Names(catalog.GetWorldObjects(Biome::desert, false, false)),
              (std::vector<std::string>{"desert_only", "everywhere"}));
    // Asking for two biomes needs templates that have both.
    EXPECT_EQ(Names(catalog.GetWorldObjects(Biome::snow | Biome::forest, false, false)),
              (std::vector<std::string>{"snow_and_forest", "everywhere"}));
}

// This runs the other way round from biomes: every pack of the template must be among those asked
// for. With general alone "both_packs" is left out, because pre_register is not covered, while a
// template without a pack needs nothing and always fits.
TEST_F(Catalog, PacksAskedForMustCoverTheTemplatesPack) {
    Add({"general", Biome::forest, Pack::general});
    Add({"pre_register", Biome::forest, Pack::pre_register});
    Add({"both_packs", Biome::forest, Pack::general | Pack::pre_register});
    Add({"no_pack", Biome::forest, Pack::none});
    EXPECT_EQ(Names(catalog.GetWorldObjects(Biome::forest, false, false,
                                            Pack::general | Pack::pre_register)),
              (std::vector<std::string>{"general", "pre_register", "both_packs", "no_pack"}));
    // Without the last argument only the general pack is asked for.
    EXPECT_EQ(Names(catalog.GetWorldObjects(Biome::forest, false, false)),
              (std::vector<std::string>{"general", "no_pack"}));
    EXPECT_EQ(Names(catalog.GetWorldObjects(Biome::forest, false, false, Pack::pre_register)),
              (std::vector<std::string>{"pre_register", "no_pack"}));
}

// False asks for templates without the flag and does not mean either will do. Each of the four
// combinations therefore finds exactly one template.
TEST_F(Catalog, RoleFlagsMustMatchExactly) {
    Add({"plain", Biome::snow, Pack::general});
    Add({"diffable", Biome::snow, Pack::general, true});
    Add({"landmark", Biome::snow, Pack::general, true, true});
    Add({"plain_landmark", Biome::snow, Pack::general, false, true});
    EXPECT_EQ(Names(catalog.GetWorldObjects(Biome::snow, false, false)),
              std::vector<std::string>{"plain"});
    EXPECT_EQ(Names(catalog.GetWorldObjects(Biome::snow, true, false)),
              std::vector<std::string>{"diffable"});
    EXPECT_EQ(Names(catalog.GetWorldObjects(Biome::snow, true, true)),
              std::vector<std::string>{"landmark"});
    EXPECT_EQ(Names(catalog.GetWorldObjects(Biome::snow, false, true)),
              std::vector<std::string>{"plain_landmark"});
    // A new list each time: changing it leaves the catalog alone.
    auto list = catalog.GetWorldObjects(Biome::snow, false, false);
    list.clear();
    EXPECT_EQ(catalog.GetWorldObjects(Biome::snow, false, false).size(), 1u);
}

TEST(EnumList, ValuesInAscendingOrder) {
    // Only the single flags are listed, from the lowest up; Pack::none, used above, is not among
    // them.
    EXPECT_EQ(WorldObject::GetEnumList<Biome>(),
              (std::vector<Biome>{Biome::snow, Biome::desert, Biome::forest}));
    EXPECT_EQ(WorldObject::GetEnumList<Pack>(),
              (std::vector<Pack>{Pack::general, Pack::pre_register}));
}

class Themes : public gen_test::DataSetTest {
protected:
    twin::ThemedObject* Object(const char* id) {
        // Searches by the themed object's own id, such as "t_statue", not by the template name
        // "statue" that Find takes.
        return WorldObjectManager::Instance()->FindThemedObject(id);
    }
};

TEST_F(Themes, UnlockedOnlyWhenStoredAsExactlyOne) {
    twin::ThemedObject* statue = Object("t_statue");
    ASSERT_TRUE(statue);
    // Nothing is stored yet, and a missing value counts as locked.
    EXPECT_FALSE(statue->IsUnlocked());
    statue->IsUnlocked(true);
    EXPECT_EQ(engine::PrefStore::Current().GetInt("themed_obj_t_statue"), 1);
    EXPECT_TRUE(statue->IsUnlocked());
    // The getter compares with 1 and does not accept just any nonzero value, so a stored 2 reads
    // as locked.
    engine::PrefStore::Current().SetInt("themed_obj_t_statue", 2);
    EXPECT_FALSE(statue->IsUnlocked());
    statue->IsUnlocked(false);
    // With -1 as the default, a result of 0 shows that locking writes the value and does not
    // delete the key.
    EXPECT_EQ(engine::PrefStore::Current().GetInt("themed_obj_t_statue", -1), 0);
}

TEST_F(Themes, CompletedCountAndThemeLookupByIdInSettingsOrder) {
    twin::Settings* settings = twin::Settings::Instance();
    ASSERT_EQ(settings->themes.size(), 2u);
    const auto& a = settings->themes[0];
    EXPECT_EQ(a->GetCompletedCount(), 0);
    Object("t_tower")->IsUnlocked(true);
    Object("t_vase")->IsUnlocked(true);  // in theme B: does not count for A
    EXPECT_EQ(a->GetCompletedCount(), 1);
    // An object does not need to be told its theme by the test: the lookup leads from its id to
    // the theme that lists it.
    EXPECT_EQ(Object("t_statue")->GetTheme(), a);
    EXPECT_EQ(Object("t_vase")->GetTheme(), settings->themes[1]);
    EXPECT_EQ(settings->LandOfKings, a);
    // The small data set has two themes and neither is this land, so the pointer stays null and
    // loading still succeeds.
    EXPECT_FALSE(settings->LandOfEmperors);
    EXPECT_EQ(a->ReadableThemeName(), "theme_A");
    EXPECT_EQ(Object("t_tower")->displayName(), "t_tower");
    // The themed object and the world object are components of the same template.
    EXPECT_EQ(Object("t_tower")->wo(), Object("t_tower")->GetComponent<WorldObject>());
}

TEST_F(Themes, TemplatesCarryTheirPartsAndLoaders) {
    WorldObject* statue = WorldObjectManager::Instance()->Find("statue");
    ASSERT_TRUE(statue);
    // The part is a child of the template and carries its own loader, collider, renderer and
    // collision checker, so it can be loaded and tested apart from the body.
    const auto& children = statue->gameObject().children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->name(), "statue_diff_hat");
    auto* loader = children[0]->GetComponent<twin::MeshLoaderObject>();
    ASSERT_TRUE(loader);
    // The folder and the mesh name are kept as two separate fields.
    EXPECT_EQ(loader->meshPathParent, "meshes/test/");
    EXPECT_EQ(loader->meshPath, "statue_hat");
    auto* collider = children[0]->GetComponent<engine::MeshCollider>();
    ASSERT_TRUE(collider);
    EXPECT_TRUE(collider->convex);
    EXPECT_TRUE(collider->isTrigger);
    EXPECT_FALSE(collider->sharedMesh);  // given by the loader when a copy loads
    EXPECT_TRUE(children[0]->GetComponent<engine::MeshRenderer>());
    EXPECT_TRUE(children[0]->GetComponent<twin::CollisionChecker>());
    // A box root measures its footprint without any mesh: half-size (0.5, 0.5) gives sqrt(0.5).
    WorldObject* rock = WorldObjectManager::Instance()->Find("rock");
    EXPECT_FLOAT_EQ(rock->radius, std::sqrt(0.5f));
    // A box takes its shape from its collider, so there is no mesh to load.
    EXPECT_FALSE(rock->GetComponent<twin::MeshLoaderObject>());
    EXPECT_TRUE(rock->GetComponent<engine::BoxCollider>());
}

// The shipped data: it loads without a fatal problem, every theme lists only catalog objects,
// and every quest prize sits in exactly one theme.
TEST(ShippedData, LoadsAndIsConsistent) {
    // No fixture prepares this test, so it installs a store of its own and does not depend on
    // prefs left by another test.
    auto saved = engine::PrefStore::Open(":memory:");
    engine::PrefStore::SetCurrent(std::move(saved));
    std::string error;
    ASSERT_TRUE(twin::LoadGameData(error)) << error;
    twin::Settings* settings = twin::Settings::Instance();
    ASSERT_EQ(settings->themes.size(), 3u);
    // A set, so the order of the themes in the settings does not matter here.
    std::set<std::string> ids;
    for (const auto& theme : settings->themes)
        ids.insert(theme->id);
    EXPECT_EQ(ids, (std::set<std::string>{"medieval", "japan", "egypt"}));
    EXPECT_TRUE(settings->LandOfKings && settings->LandOfEmperors && settings->LandOfPharaohs);
    ASSERT_TRUE(twin::IslandGenerationParams::Instance());
    EXPECT_GE(twin::IslandGenerationParams::Instance()->maxLevel, 2);

    twin::QuestList* quests = twin::QuestList::Instance();
    ASSERT_TRUE(quests && !quests->challenges.empty());
    for (const auto& quest : quests->challenges) {
        // Stops the test, because the prize is dereferenced just below.
        ASSERT_TRUE(quest->to_prefab) << quest->id;
        int listed = 0;
        // Each theme adds 1 if it lists the prize. A sum of 0 would be a prize in no theme, and 2
        // one shared by two themes.
        for (const auto& theme : settings->themes)
            listed += theme->Lists(quest->to_prefab->id);
        EXPECT_EQ(listed, 1) << quest->id;
        EXPECT_GE(quest->islands_count, 1) << quest->id;
    }
    // Every biome has props of each kind to place.
    WorldObjectManager* catalog = WorldObjectManager::Instance();
    // Both packs are allowed for the props, so the minimum of four may be reached with the help of
    // pre_register templates.
    const Pack packs = Pack::general | Pack::pre_register;
    for (Biome b : WorldObject::GetEnumList<Biome>()) {
        EXPECT_GE(catalog->GetWorldObjects(b, true, false, packs).size(), 4u) << twin::BiomeName(b);
        EXPECT_GE(catalog->GetWorldObjects(b, false, false, packs).size(), 4u)
            << twin::BiomeName(b);
        // The pack is left at its default here, so each biome needs a landmark from the general
        // pack alone.
        EXPECT_GE(catalog->GetWorldObjects(b, true, true).size(), 1u) << twin::BiomeName(b);
    }
    // The random pools are the catalog's query as it stands, so no collectible may be among
    // its templates: a locked landmark would turn up as a prop. Each one the themes list is a
    // collectible instead.
    for (const auto& wo : catalog->allObjects)
        EXPECT_FALSE(wo->GetComponent<twin::ThemedObject>()) << wo->gameObject().name();
    for (const auto& theme : settings->themes) {
        for (const auto& themed : theme->ObjectsList) {
            ASSERT_TRUE(themed) << theme->id;
            // Compares the objects themselves and not their names, so the theme must point at the
            // very template held in the collectibles.
            EXPECT_NE(
                std::find(catalog->collectibles.begin(), catalog->collectibles.end(), themed->wo()),
                catalog->collectibles.end())
                << themed->id;
        }
    }
}

// A collectible written among the random templates is named and kept out of every pool; a
// template in "collectibles" that names no themed object is pointed out.
TEST_F(Themes, ACollectibleAmongTheRandomTemplatesIsKeptOutOfThePools) {
    gen_test::DataSet d;
    auto& lists = d.files["world_objects.json"];
    // Copied before the original is erased. The rock is already at index 0, so the vase lands at
    // index 1, the one named in the expected message.
    lists["allObjects"].push_back(lists["collectibles"][2]);  // the vase
    lists["collectibles"].erase(2);
    lists["collectibles"][0].erase("themedObject");  // the tower
    d.Write(dir);
    // The fixture has already loaded the valid set, so its instances are dropped before the edited
    // one is loaded.
    ClearInstances();
    engine::LogCapture log;
    std::string error;
    ASSERT_TRUE(twin::LoadGameData(error)) << error;
    EXPECT_TRUE(
        log.Contains("world_objects.json: $.allObjects[1].themedObject: a collectible "
                     "belongs in \"collectibles\"; kept out of the random props"));
    EXPECT_TRUE(
        log.Contains("world_objects.json: $.collectibles[0].themedObject: missing for a "
                     "collectible; no theme can list it and it is never placed"));
    WorldObjectManager* catalog = WorldObjectManager::Instance();
    // The vase now stands in the file's random list, yet no prop query for the desert returns it.
    EXPECT_TRUE(catalog->GetWorldObjects(Biome::desert, true, false).empty());
    EXPECT_EQ(Names(catalog->allObjects), std::vector<std::string>{"rock"});
    // Left out of the random pools but not lost: it can still be found by its themed id and by its
    // template name, and both lead to the same object.
    ASSERT_TRUE(Object("t_vase"));
    EXPECT_EQ(Object("t_vase")->wo(), catalog->Find("vase"));
    // A collectible that lost its themed object does not become a random landmark either.
    EXPECT_TRUE(catalog->GetWorldObjects(Biome::forest, true, true).empty());
}

}  // namespace
