// The development scene, headless: "testscene" in the console reaches it, three islands stand
// side by side one per biome, their objects swap and wrap around the catalogue, and the
// free-play walk keeps at most its four newest islands.
#include <set>

#include "game/debug/debug_manager.h"
#include "game/debug/test_scene.h"
#include "game/generation/island_generator.h"
#include "game/generation/world_object.h"
#include "tests/game/scenes/game_scene_fixture.h"

using scene_test::GameSceneTest;

namespace {

class TestSceneTest : public GameSceneTest {
protected:
    // Looked up afresh on each call, and null while the scene is absent, which is why the waits
    // test Scene() before Ready().
    twin::TestScene* Scene() { return world->FindObjectOfType<twin::TestScene>(); }
    static twin::Island* Record(const twin::TestIsland& t) { return t.generator->GetIsland(); }
    // Names the object an island currently shows as its first difference. A missing record, an
    // empty list or a null first entry gives an empty string.
    static std::string FirstDiff(const twin::TestIsland& t) {
        twin::Island* r = Record(t);
        return r && !r->differences.empty() && r->differences[0]
                   ? r->differences[0]->gameObject().name()
                   : "";
    }
};

TEST_F(TestSceneTest, TheCheatReachesThreeIslandsOneForEachBiomeSideBySide) {
    Start(FreePlay());
    Step();
    // The extra letters around the code show that it is recognised inside longer typed text.
    ASSERT_TRUE(twin::DebugManager::TryRunCheatCode("xtestscenex"));
    Step();
    ASSERT_EQ(world->ActiveScene()->name(), "TestScene");
    ASSERT_TRUE(RunUntil([this] { return Scene() && Scene()->Ready(); }, 60.0f));
    const auto& islands = Scene()->Islands();
    const twin::Biome biomes[] = {twin::Biome::forest, twin::Biome::desert, twin::Biome::snow};
    // The index ties place to biome: forest at x = 0, desert at sep_h and snow at twice sep_h.
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(islands[k].root);
        EXPECT_EQ(islands[k].root->transform().localPosition(),
                  glm::vec3(static_cast<float>(k) * Scene()->sep_h, 0.0f, 0.0f));
        twin::Island* r = Record(islands[k]);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->biome, biomes[k]);
        EXPECT_FALSE(r->differences.empty());
    }
}

TEST_F(TestSceneTest, NextBiomeCyclesThroughEachBiomesObjectsAndWraps) {
    world->LoadSceneNow(world->SceneIndex("TestScene"));
    ASSERT_TRUE(RunUntil([this] { return Scene() && Scene()->Ready(); }, 60.0f));
    twin::WorldObjectManager* catalog = twin::WorldObjectManager::Instance();
    // Biomes are bit flags and an object may carry several, so it counts as forest when the masks
    // share a bit, not only when they are equal.
    size_t forest = 0;
    for (const auto& wo : catalog->allObjects)
        forest += (static_cast<int>(wo->biome) & static_cast<int>(twin::Biome::forest)) != 0;
    // With a single forest object the first and last names would match without any cycling.
    ASSERT_GT(forest, 1u);
    std::vector<std::string> seen;
    // One press more than there are objects: with five, the sixth name must repeat the first.
    for (size_t i = 0; i < forest + 1; ++i) {
        Scene()->NextBiome();
        Step();
        seen.push_back(FirstDiff(Scene()->Islands()[0]));
    }
    EXPECT_EQ(seen.front(), seen.back());  // wrapped around
    // The repeated last name is left out, so a full-sized set means that no object came up twice
    // before the wrap.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end() - 1).size(), forest);
}

TEST_F(TestSceneTest, TheWalkKeepsItsFourNewestIslands) {
    world->LoadSceneNow(world->SceneIndex("TestScene"));
    auto* walk = world->FindObjectOfType<twin::TestProgression>();
    ASSERT_TRUE(walk);
    // Seven islands have indexes 0 to 6, so the four kept are 3 to 6. Both settings are made
    // before the walk is run.
    walk->maxIslands = 7;
    walk->autoGenerate = true;
    ASSERT_TRUE(RunUntil([walk] { return walk->Done(); }, 120.0f));
    ASSERT_EQ(walk->Islands().size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        // The oldest kept island comes first: k = 0 stands at 3 * sep_h and k = 3 at 6 * sep_h.
        // Positions do not shift when older islands go.
        const float x = static_cast<float>(3 + k) * walk->sep_h;
        EXPECT_FLOAT_EQ(walk->Islands()[k].root->transform().localPosition().x, x);
        ASSERT_TRUE(walk->Islands()[k].title);
        // rfind with position 0 can match only at the start, so this tests that the title begins
        // with the island's number.
        EXPECT_EQ(walk->Islands()[k].title->text.rfind(std::to_string(3 + k) + " \n ", 0), 0u);
    }
}

}  // namespace
