/*
 * Pins the numbers behind level generation: the seed made from a challenge id and a level, the
 * tiers by which free play grows, and the sizes, biome, theme and prize a quest level gets. Random
 * results are checked by running a second generator from the same seed, so the order and number of
 * draws are part of what is tested. GenerateLevel reseeds the shared RandomManager, which ties
 * each draw check to the call just before it. Parameters are set by hand in the first group, while
 * the free-play group reads them from a loaded data set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/platform/pref_store.h"
#include "game/generation/challenge.h"
#include "game/generation/game_data.h"
#include "game/generation/island_generation_params.h"
#include "game/generation/progression_manager.h"
#include "game/generation/random_manager.h"
#include "game/generation/settings.h"
#include "game/generation/subtractive_random.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "tests/game/generation/generation_fixture.h"

using twin::Biome;
using twin::Challenge;
using twin::IslandGenerationParams;
using twin::IslandProperties;
using twin::ProgressionManager;
using twin::RandomManager;
using twin::SubtractiveRandom;

namespace {

// h from a digest computed outside the game, e.g. `printf '%s' Freeplay | md5sum`: the first
// four bytes, little-endian, as a signed 32-bit integer.
int32_t FirstWordLittleEndian(const std::string& hexDigest) {
    uint32_t h = 0;
    // Going from the fourth byte back to the first makes the first the lowest: "271a7a3f" is read
    // as 3f 7a 1a 27, or 1064966695.
    for (int i = 3; i >= 0; --i)
        h = (h << 8) | std::stoul(hexDigest.substr(2 * i, 2), nullptr, 16);
    // A fourth byte of 80 or more makes the result negative, as with "797683ea".
    return static_cast<int32_t>(h);
}

TEST(LevelSeed, FirstDigestWordPlusTheLevelWrapping) {
    struct Case {
        std::string id;
        std::string md5;  // printf '%s' ID | md5sum
    } cases[] = {
        {"Freeplay", "271a7a3fc06fa0ad0747558c8ab90d88"},
        {"kings_1", "797683eaf57e7259f2f0cf39b2404e69"},          // a negative first word
        {"Pir\xc3\xa1mide", "3ca5d4db39559e91b4430c0dbd561511"},  // UTF-8 bytes, no BOM
    };
    for (const Case& c : cases) {
        // Held in 64 bits so that the sums below cannot overflow in the test itself.
        const int64_t h = FirstWordLittleEndian(c.md5);
        EXPECT_EQ(ProgressionManager::LevelSeed(c.id, 0), h) << c.id;
        EXPECT_EQ(ProgressionManager::LevelSeed(c.id, 17), h + 17) << c.id;
        // current_level + h wraps in 32 bits.
        int64_t sum = h + INT32_MAX;
        // Keeps the low 32 bits. For Freeplay, 1064966695 + 2147483647 = 3212450342, which becomes
        // -1082516954.
        int32_t wrapped = static_cast<int32_t>(static_cast<uint32_t>(sum));
        EXPECT_EQ(ProgressionManager::LevelSeed(c.id, INT32_MAX), wrapped) << c.id;
    }
    // Checks the helper against a fixed value, since the expectations above all rest on it.
    EXPECT_EQ(FirstWordLittleEndian("271a7a3fc06fa0ad0747558c8ab90d88"), 1064966695);
}

class Params : public ::testing::Test {
protected:
    IslandGenerationParams p;
    // S is 1 + 2 + 3 + 4, the last level of tier 4, so tier 5 starts at level 11.
    void SetUp() override { p.maxLevel = 5; }  // S = 10
};

TEST_F(Params, SumsAndTheirInverseAtTierEdges) {
    EXPECT_EQ(IslandGenerationParams::Sum(0), 0);
    EXPECT_EQ(IslandGenerationParams::Sum(-1), 0);
    EXPECT_EQ(IslandGenerationParams::Sum(4), 10);
    // Tier n holds n levels and ends at Sum(n) = n(n + 1) / 2; InvSum gives the first tier whose
    // sum reaches the level. Level 4 lies past Sum(2) = 3 and within Sum(3) = 6, so its tier is 3.
    // 2147450880 is exactly Sum(65535); Sum(65536) no longer fits in 32 bits, so the last two
    // cases catch an overflow.
    struct Case {
        int level, tier;
    } cases[] = {{-3, 0},
                 {0, 0},
                 {1, 1},
                 {2, 2},
                 {3, 2},
                 {4, 3},
                 {6, 3},
                 {7, 4},
                 {10, 4},
                 {11, 5},
                 {2147450880, 65535},
                 {2147450881, 65536},
                 {INT32_MAX, 65536}};
    for (const Case& c : cases)
        EXPECT_EQ(IslandGenerationParams::InvSum(c.level), c.tier) << c.level;
}

TEST_F(Params, ProgressRatioRunsThroughEachTier) {
    // The ratio is the level's place in its tier, counted from 0, over the tier's length. Level 10
    // is the fourth of the four levels in tier 4, so it gives 3 / 4. The ratio falls back to 0 at
    // each new tier and never reaches 1.
    struct Case {
        int l;
        float ratio;
    } cases[] = {{1, 0.0f},        {2, 0.0f},  {3, 0.5f},  {4, 0.0f}, {5, 1.0f / 3.0f},
                 {6, 2.0f / 3.0f}, {7, 0.0f},  {8, 0.25f}, {9, 0.5f}, {10, 0.75f},
                 {11, 0.0f},       {15, 0.8f}, {16, 0.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(p.GetProgressRatio(c.l), c.ratio) << "L = " << c.l;
    // Levels below 1 fall in tier 0, whose length is 0: the float division of a negative number by
    // zero gives minus infinity, and callers must expect it.
    EXPECT_EQ(p.GetProgressRatio(0), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(p.GetProgressRatio(-7), -std::numeric_limits<float>::infinity());
    // The offset is added before the tiers apply.
    p.levelOffset = 3;
    EXPECT_EQ(p.GetProgressRatio(0), 0.5f);   // L = 3
    EXPECT_EQ(p.GetProgressRatio(7), 0.75f);  // L = 10
    // The largest levels neither overflow nor leave [0, 1).
    p.levelOffset = INT32_MAX;
    // Level and offset add up to 4294967294 here, which fits only in a type wider than 32 bits.
    float far = p.GetProgressRatio(INT32_MAX);
    EXPECT_GE(far, 0.0f);
    EXPECT_LT(far, 1.0f);
}

TEST_F(Params, RadiusBoundsAndLandmarkChanceFollowOverallProgress) {
    // The first pair is the range of the minimum radius and the second that of the maximum. At
    // half progress they give 4 + 2 * 0.5 = 5 and 8 + 4 * 0.5 = 10.
    p.min_min_island_radius = 4;
    p.min_max_island_radius = 6;
    p.max_min_island_radius = 8;
    p.max_max_island_radius = 12;
    p.min_landmark_probability = 0.1f;
    p.max_landmark_probability = 0.5f;
    EXPECT_EQ(p.GetMinRadiusAtLevel(0), 4.0f);
    EXPECT_EQ(p.GetMinRadiusAtLevel(5), 5.0f);    // L / S = 0.5
    EXPECT_EQ(p.GetMinRadiusAtLevel(10), 6.0f);   // L = S: the end of growth
    EXPECT_EQ(p.GetMinRadiusAtLevel(400), 6.0f);  // clamped past it
    EXPECT_EQ(p.GetMinRadiusAtLevel(-4), 4.0f);
    EXPECT_EQ(p.GetMaxRadiusAtLevel(5), 10.0f);
    EXPECT_EQ(p.GetLandmarkProbabilityAtLevel(10), 0.5f);
    p.levelOffset = 5;
    // With an offset of 5, level 0 gives what level 5 gave above.
    EXPECT_EQ(p.GetMinRadiusAtLevel(0), 5.0f);
}

TEST_F(Params, DifferencesFollowTheRadiusAndRoundDown) {
    // Radius span 5..12, counts 3..5.
    struct Case {
        // The count is 3 plus 2 times the radius's share of the span, rounded down. 8.5 is
        // halfway, so 3 + 1 = 4; 8.49 gives 3.997 and so 3. Radii outside the span are clamped to
        // its ends. The span and counts are the defaults, as the fixture sets only maxLevel.
        float radius;
        int count;
    } cases[] = {{5.0f, 3}, {8.5f, 4}, {8.49f, 3}, {12.0f, 5}, {11.99f, 4}, {100.0f, 5}, {1.0f, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(p.GetDifferencesAtRadius(c.radius), c.count) << c.radius;
}

// The next draws of RandomManager equal those of a fresh generator with the level's seed after
// `used` draws: proof of how many draws GenerateLevel made.
void ExpectDrawsUsed(const std::string& id, int level, int used) {
    // Call this right after GenerateLevel and once per call: the comparison itself takes three
    // draws from RandomManager and so moves the shared state on.
    SubtractiveRandom replica(ProgressionManager::LevelSeed(id, level));
    for (int i = 0; i < used; ++i)
        replica.Next();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RandomManager::Next(), replica.Next()) << id << " " << level;
}

class Quests : public gen_test::ScratchTest {
protected:
    // The template must be declared before prize, because members are initialised in order and
    // prize points to a component the template owns.
    std::unique_ptr<engine::GameObject> prizeTemplate = engine::GameObject::CreateTemplate("prize");
    twin::ThemedObject* prize = prizeTemplate->AddComponent<twin::ThemedObject>();

    // In each pair x is the value at t = 0 and y the value at t = 1.
    Challenge Quest(int islands, glm::vec2 radius = {3, 9}, glm::ivec2 diffs = {3, 9}) {
        Challenge c;
        c.id = "quest_a";
        c.biome = Biome::snow | Biome::forest;
        c.islands_count = islands;
        c.radius = radius;
        c.diff_count = diffs;
        c.landmark_probability = {0.2f, 0.6f};
        return c;
    }
};

TEST_F(Quests, FiveLevelQuestInterpolatesFromOneFifthAndEndsWithItsPrize) {
    prize->id = "p";
    Challenge c = Quest(5);
    c.to_prefab = prize;
    for (int level = 0; level < 5; ++level) {
        IslandProperties ip = ProgressionManager::GenerateLevel(c, level);
        // At level 0, t is 1/5, so the radius is 3 + 6 * 0.2 = 4.2. From level 1 on it is already
        // at its upper end.
        EXPECT_EQ(ip.radius, level == 0 ? 4.2f : 9.0f) << level;
        EXPECT_EQ(ip.island_number, level);
        // The prize belongs to the last index, islands_count - 1, and to no level before it.
        EXPECT_EQ(ip.special == prize, level == 4) << level;
        EXPECT_TRUE(ip.biome == Biome::snow || ip.biome == Biome::forest);
        ExpectDrawsUsed(c.id, level, 1);  // the biome only
    }
    IslandProperties first = ProgressionManager::GenerateLevel(c, 0);
    EXPECT_EQ(first.suggested_dif_count, 4);  // 3 + 6 * 0.2 = 4.2
    // Written out in the order the result is computed, because the comparison is exact and a
    // literal 0.28f could differ in the last bit.
    EXPECT_EQ(first.landmarkProbability, 0.2f + (0.6f - 0.2f) * 0.2f);
}

TEST_F(Quests, DifferenceCountRoundsHalvesToEven) {
    // Two islands: level 0 sits at t = 0.5.
    EXPECT_EQ(ProgressionManager::GenerateLevel(Quest(2, {3, 9}, {3, 8}), 0).suggested_dif_count,
              6);
    EXPECT_EQ(ProgressionManager::GenerateLevel(Quest(2, {3, 9}, {3, 6}), 0).suggested_dif_count,
              4);
}

TEST_F(Quests, EndlessQuestDrawsItsFactorAndNeverHasASpecial) {
    // A count of 0 makes the quest endless. It has no last level, so the prize set next is never
    // handed out.
    Challenge c = Quest(0);
    c.to_prefab = prize;
    for (int level : {0, 1, 5}) {
        IslandProperties ip = ProgressionManager::GenerateLevel(c, level);
        SubtractiveRandom replica(ProgressionManager::LevelSeed(c.id, level));
        // The sample is narrowed to float before use; scaling it in double could break the exact
        // comparison of the radius.
        float t = static_cast<float>(replica.Sample());
        EXPECT_EQ(ip.radius, 3.0f + 6.0f * t) << level;
        EXPECT_FALSE(ip.special);
        ExpectDrawsUsed(c.id, level, 2);  // the factor, then the biome
    }
}

TEST_F(Quests, SameChallengeAndLevelGiveTheSameIslandAndGeneratorState) {
    Challenge c = Quest(3);
    IslandProperties a = ProgressionManager::GenerateLevel(c, 2);
    int nextA = RandomManager::Next();
    // Disturbs the shared generator. The second call can only match if GenerateLevel seeds it
    // afresh.
    RandomManager::StartRandomSeeded(12345);  // anything in between
    IslandProperties b = ProgressionManager::GenerateLevel(c, 2);
    EXPECT_EQ(a.radius, b.radius);
    EXPECT_EQ(a.biome, b.biome);
    EXPECT_EQ(a.suggested_dif_count, b.suggested_dif_count);
    EXPECT_EQ(a.landmarkProbability, b.landmarkProbability);
    EXPECT_EQ(nextA, RandomManager::Next());
}

TEST_F(Quests, BiomeIsPickedAmongTheSetFlagsInAscendingOrder) {
    Challenge c = Quest(3);
    c.biome = Biome::desert | Biome::forest;
    // Runs well past the quest's three islands: later levels are still generated and still use one
    // draw.
    for (int level = 0; level < 30; ++level) {
        IslandProperties ip = ProgressionManager::GenerateLevel(c, level);
        SubtractiveRandom replica(ProgressionManager::LevelSeed(c.id, level));
        // A sample below 0.5 gives index 0, the lower flag, here desert. A sample that rounds to
        // 1.0f would give 2, which the check below also takes as forest.
        int index = static_cast<int>(2.0f * static_cast<float>(replica.Sample()));
        EXPECT_EQ(ip.biome, index == 0 ? Biome::desert : Biome::forest) << level;
    }
}

TEST_F(Quests, LevelCounterIsPersistedAnnouncedAndUsedByDefault) {
    Challenge c = Quest(5);
    // A counter that was never stored reads as 0.
    EXPECT_EQ(c.Current_level(), 0);
    std::string seenId;
    int seenLevel = -1;
    // The event is static and the lambda refers to locals, so the connection must end with this
    // test.
    engine::ScopedConnection connection =
        Challenge::OnCurrentLevelChange.Subscribe([&](const std::string& id, int level) {
            seenId = id;
            seenLevel = level;
        });
    engine::LogCapture log;
    c.Current_level(3);
    EXPECT_EQ(seenId, "quest_a");
    EXPECT_EQ(seenLevel, 3);
    EXPECT_TRUE(
        log.Contains("<color=blue>CAMBIANDO NIVEL DE CHALLENGE: <color=green>3</color></color>"));
    // Reopening the store shows that the level was saved and is not just remembered by the running
    // store. The key ends in the challenge id, so changing an id loses its progress.
    ReopenPrefs();
    EXPECT_EQ(engine::PrefStore::Current().GetInt("Challenge_lvl_current_quest_a"), 3);
    EXPECT_EQ(c.Current_level(), 3);
    // Without a level argument, GenerateLevel takes the stored counter.
    EXPECT_EQ(ProgressionManager::GenerateLevel(c).island_number, 3);
}

TEST_F(Quests, CompletedOnlyWithAnUnlockedPrize) {
    Challenge c = Quest(5);
    // Without a prize the quest never counts as completed, and a locked prize changes nothing. The
    // level counter is not moved in this test, so completion depends on the unlock alone.
    EXPECT_FALSE(c.IsCompleted());
    prize->id = "crown";
    c.to_prefab = prize;
    EXPECT_FALSE(c.IsCompleted());
    prize->IsUnlocked(true);
    EXPECT_TRUE(c.IsCompleted());
}

using FreePlay = gen_test::DataSetTest;

TEST_F(FreePlay, ThreeDrawsThemeFromSettingsAndSizesFromTheParameters) {
    std::shared_ptr<Challenge> freePlay = twin::Settings::Instance()->freeplayChallenge();
    ASSERT_TRUE(freePlay->IsFreePlay());
    // A prize set on the free-play record changes nothing: its theme is drawn, no special.
    freePlay->to_prefab = twin::WorldObjectManager::Instance()->FindThemedObject("t_statue");
    const auto& themes = twin::Settings::Instance()->themes;
    const IslandGenerationParams& p = *IslandGenerationParams::Instance();
    for (int level = 0; level < 12; ++level) {
        IslandProperties ip = ProgressionManager::GenerateLevel(*freePlay, level);
        SubtractiveRandom replica(ProgressionManager::LevelSeed("Freeplay", level));
        // The draw has to be repeated in the replica although its value is unused; without it the
        // theme would be read from the wrong sample.
        replica.Next();  // the factor, drawn and ignored
        // The data set has two themes, hence the factor 2.
        int index = static_cast<int>(2.0f * static_cast<float>(replica.Sample()));
        EXPECT_EQ(ip.theme, themes[index]) << level;
        EXPECT_FALSE(ip.special);
        // The level acts twice on the radius: overall progress moves both bounds, and the progress
        // within the tier picks the point between them.
        float radius = engine::Lerp(p.GetMinRadiusAtLevel(level), p.GetMaxRadiusAtLevel(level),
                                    p.GetProgressRatio(level));
        EXPECT_EQ(ip.radius, radius);
        EXPECT_EQ(ip.suggested_dif_count, p.GetDifferencesAtRadius(radius));
        EXPECT_EQ(ip.landmarkProbability, p.GetLandmarkProbabilityAtLevel(level));
        ExpectDrawsUsed("Freeplay", level, 3);
    }
}

TEST_F(FreePlay, IdentityNotTheIdMakesFreePlay) {
    std::shared_ptr<Challenge> freePlay = twin::Settings::Instance()->freeplayChallenge();
    EXPECT_EQ(freePlay, twin::Settings::Instance()->freeplayChallenge());
    EXPECT_EQ(freePlay->id, "Freeplay");
    EXPECT_EQ(freePlay->islands_count, -1);
    EXPECT_EQ(freePlay->biome, Biome::snow | Biome::desert | Biome::forest);
    // A copy is another object with the same id and so the same seed, yet it takes the quest path:
    // two draws in place of three, and no theme.
    Challenge lookalike = *freePlay;
    EXPECT_FALSE(lookalike.IsFreePlay());
    // A look-alike is sized as a quest: (3, 9) at a drawn t, not by the parameters.
    IslandProperties ip = ProgressionManager::GenerateLevel(lookalike, 0);
    EXPECT_FALSE(ip.theme);
    ExpectDrawsUsed("Freeplay", 0, 2);
}

// A quest draws no theme; it takes the one its prize belongs to, already at level 0 and not just
// on the level that hands out the prize.
TEST_F(FreePlay, QuestTakesItsPrizesTheme) {
    std::shared_ptr<Challenge> q1 = twin::QuestList::Instance()->Find("q1");
    ASSERT_TRUE(q1);
    IslandProperties ip = ProgressionManager::GenerateLevel(*q1, 0);
    ASSERT_TRUE(ip.theme);
    EXPECT_EQ(ip.theme->id, "A");
}

}  // namespace
