/*
 * Checks island generation by what it draws from the random source and which placements it
 * decides. Generation subscribes to the generator's events and stores each decision with the draw
 * count at that moment, which the tests compare with counts worked out by hand. A test first fills
 * the catalog with templates, then calls Generate, which clears the records, seeds the source and
 * runs the routine to its end. The draw count restarts at each seeding, so an added or dropped
 * draw shifts the later figures. SeededIslands uses a mixed catalog to check that a seed repeats
 * exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/data/island_layers.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "tests/game/generation/island_fixture.h"

using twin::Biome;
using twin::IslandGenerator;
using twin::IslandProperties;
using twin::RandomManager;
using twin::WorldObject;

namespace {

// One placement decision, copied by value so that it can still be read once the copy is discarded
// or the island cleared. The defaulted comparison is exact, floats included: two runs match only
// if every position, rotation and scale is identical and came after the same number of draws.
struct Decision {
    std::string name;
    bool kept;
    long long draws;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    bool operator==(const Decision&) const = default;
};

class Generation : public gen_test::IslandTest {
protected:
    // In the order decided, discarded copies included.
    std::vector<Decision> decisions;
    // Not reset by Generate, so two islands in one test make it 2.
    int generated = 0;
    twin::GeneratedIsland announced;
    // Held by the fixture because OnIslandGenerated is static and its handler captures this.
    engine::ScopedConnection onGenerated;

    void SetUp() override {
        // Must come first: it builds the island, and gen() dereferences a pointer filled in there.
        IslandTest::SetUp();
        gen().onPlacementDecided.Subscribe([this](WorldObject* wo, bool kept) {
            const engine::Transform& t = wo->transform();
            // Draws() is read inside the event, so it covers the draws up to this decision and
            // none after it. That is how a test can tell which step drew.
            decisions.push_back({wo->gameObject().name(), kept, Draws(), t.localPosition(),
                                 t.localRotation(), t.localScale()});
        });
        onGenerated =
            IslandGenerator::OnIslandGenerated.Subscribe([this](const twin::GeneratedIsland& g) {
                generated += g.island == &gen().gameObject();
                announced = g;
            });
    }

    // A landmark probability of 0 makes the landmark test fail, but it still takes its draw. A
    // level without a quest prize therefore opens with three draws.
    static IslandProperties Level(float radius, Biome biome = Biome::forest) {
        IslandProperties ip;
        ip.radius = radius;
        ip.biome = biome;
        ip.suggested_dif_count = 3;
        ip.landmarkProbability = 0;
        return ip;
    }
    // Seeding comes right before the run, so draw 1 is the first draw of this island.
    void Generate(const IslandProperties& ip, int seed) {
        decisions.clear();
        RandomManager::StartRandomSeeded(seed);
        Run(gen().GenerateIsland(ip));
    }
    // allowDiff decides which batch a prop is picked for. The result is the template in the
    // catalog, so a change made to it afterwards still affects the copies placed later.
    WorldObject* Prop(const std::string& name, bool allowDiff, float size = 0.1f) {
        WorldObject* wo = Add(gen_test::MakeProp(name, glm::vec3(size)));
        wo->allowDiff = allowDiff;
        return wo;
    }
    // A collectible: a template of the catalog's collectibles with a ThemedObject, listed in
    // `theme`.
    WorldObject* Collectible(twin::Theme& theme, const std::string& id, bool landmark,
                             bool unlocked, float size = 0.1f) {
        auto t = gen_test::MakeProp(id, glm::vec3(size));
        auto* themed = t->AddComponent<twin::ThemedObject>();
        themed->id = id;
        themed->IsUnlocked(unlocked);
        WorldObject* wo = Add(std::move(t), true);
        wo->allowDiff = true;
        wo->isLandmark = landmark;
        // The pointer was taken before the template went into the catalog and still holds, because
        // moving a unique_ptr leaves the object where it is.
        theme.ObjectsList.emplace_back(themed);
        return wo;
    }
    // Counts kept and discarded copies alike. With a start position of 0, rfind can match only at
    // the beginning of the name: "t" counts both "t0" and "tland".
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const Decision& d : decisions)
            n += d.name.rfind(prefix, 0) == 0;
        return n;
    }
    // Points into decisions, so the result goes stale at the next Generate; null when no name
    // matches.
    const Decision* First(const std::string& prefix) const {
        for (const Decision& d : decisions) {
            if (d.name.rfind(prefix, 0) == 0) return &d;
        }
        return nullptr;
    }
};

// Radius 50 gives props of size 0.1 so much room that each is expected to succeed on its first
// try. The tenth diffable prop ends at draw 53, the difference picks bring the count to 56, and
// the first plain prop ends at 61: differences are chosen before any plain prop is placed.
TEST_F(Generation, DrawsComeInTheOrderOfTheLevel) {
    Prop("diffable", true);
    Prop("plain", false);
    Generate(Level(50), 99);
    ASSERT_EQ(decisions.size(), 26u);
    // Palette, noise offset, landmark test; then per prop a pick and one try of four draws.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(decisions[i].name, "diffable");
        EXPECT_TRUE(decisions[i].kept);
        EXPECT_EQ(decisions[i].draws, 3 + 5 * (i + 1)) << i;
    }
    // Three difference picks between the two kinds of props.
    for (int j = 0; j < 16; ++j) {
        EXPECT_EQ(decisions[10 + j].name, "plain");
        EXPECT_EQ(decisions[10 + j].draws, 3 + 50 + 3 + 5 * (j + 1)) << j;
    }
    EXPECT_EQ(Draws(), 136);  // nothing after the last placement draws
    EXPECT_EQ(island().differences.size(), 3u);
    EXPECT_EQ(island().objects.size(), 26u);
    EXPECT_EQ(generated, 1);
    for (WorldObject* wo : Placed())
        EXPECT_NEAR(wo->transform().position().y, gen().objects_surface_offset, 1e-4f);

    // The listeners hear the measured island, not a second measure of their own.
    EXPECT_EQ(announced.boundsCenter, island().bounds.center);
    EXPECT_EQ(announced.boundsExtents, island().bounds.extents);
    EXPECT_EQ(announced.radius, 50.0f);
    EXPECT_EQ(announced.biome, Biome::forest);
    // Measured in the XZ plane from the generator's axis to each pivot. A pivot says nothing of
    // the prop's width, so reach may exceed the farthest one but must not fall short of it.
    const glm::vec3 axis = gen().transform().position();
    float farthest = 0.0f;
    for (WorldObject* wo : Placed()) {
        const glm::vec3 p = wo->transform().position();
        farthest = std::max(farthest, glm::length(glm::vec2(p.x - axis.x, p.z - axis.z)));
    }
    EXPECT_GT(farthest, 0.0f);
    EXPECT_GE(announced.reach, farthest);
}

TEST_F(Generation, TheQuestPrizeComesFirstAsDifferenceOneAndNoLandmarkIsTried) {
    twin::Theme theme;
    // The prize is locked and is placed all the same: the unlocked state that limits themed
    // objects does not apply to the special one.
    WorldObject* prize = Collectible(theme, "prize", false, false, 0.6f);
    gen_test::AddPart(prize->gameObject(), "prize_diff_a", glm::vec3(0.3f), {0, 0.6f, 0}, true);
    gen_test::AddPart(prize->gameObject(), "prize_diff_b", glm::vec3(0.3f), {0, 0.9f, 0}, true);
    WorldObject* landmark = Prop("tower", true, 1);
    landmark->isLandmark = true;
    for (int i = 0; i < 4; ++i)
        Prop("prop" + std::to_string(i), true);

    IslandProperties ip = Level(6);
    ip.special = prize->GetComponent<twin::ThemedObject>();
    ip.landmarkProbability = 1;  // would always pass, were it tried
    ip.suggested_dif_count = 5;
    Generate(ip, 5);
    ASSERT_FALSE(decisions.empty());
    EXPECT_EQ(decisions[0].name, "prize");
    EXPECT_EQ(decisions[0].draws, 2 + 4);  // palette, noise, one try: no landmark test
    EXPECT_EQ(Count("tower"), 0);
    ASSERT_EQ(island().differences.size(), 5u);
    // The prize's variant part, picked with the draw right after its placement.
    const int part = static_cast<int>(2 * Sample(5, 7));
    // Placement ended at draw 6, so the seventh sample chooses between the two parts: below 0.5
    // gives index 0, otherwise index 1.
    EXPECT_EQ(&island().differences[0]->gameObject(),
              &island().objects[0]->diffChildrenList[part]->gameObject());
    ASSERT_TRUE(decisions.size() > 1);
    // Draw 7 chose the part. The level has no theme and so draws no count; the first ordinary prop
    // takes its pick and four more, ending at 12.
    EXPECT_EQ(decisions[1].draws, 7 + 5);
}

struct ThemedCase {
    const char* name;
    float radius;
    int unlocked;
    int top;  // the count is drawn from 0 to this; -1: no draw
};

const ThemedCase kThemed[] = {
    {"ThreeOnRadius4_2", 4.2f, 3, 3},
    {"ThreeOnRadius2_5GoToTheEvenTwo", 2.5f, 3, 2},
    {"OneOnRadius6", 6.0f, 1, 1},
    {"NoneUnlockedNoDraw", 6.0f, 0, -1},
};

class ThemedCount : public Generation, public ::testing::WithParamInterface<ThemedCase> {};

TEST_P(ThemedCount, CountIsDrawnUpToTheRoundedMinimum) {
    const ThemedCase& c = GetParam();
    auto theme = std::make_shared<twin::Theme>();
    for (int i = 0; i < 3; ++i)
        Collectible(*theme, "t" + std::to_string(i), false, i < c.unlocked);
    Collectible(*theme, "tland", true, true);  // a landmark never counts here
    Prop("diffable", true);
    IslandProperties ip = Level(c.radius);
    ip.theme = theme;
    constexpr int kSeed = 31;
    Generate(ip, kSeed);

    const Decision* first = First("diffable");
    ASSERT_TRUE(first);
    if (c.top < 0) {
        EXPECT_EQ(Count("t"), 0);
        // Without a count draw the first prop ends at 8 instead of 9.
        EXPECT_EQ(first->draws, 3 + 5);
        return;
    }
    // The count takes the fourth draw. Scaling by top + 1 and cutting off the fraction gives 0 to
    // top: with top 3, a sample of 0.6 becomes 2.4 and so 2.
    const int n = static_cast<int>(static_cast<float>(c.top + 1) * Sample(kSeed, 4));
    // The prefix also matches "tland", so a themed landmark placed here would break this equality
    // too.
    EXPECT_EQ(Count("t"), n);
    EXPECT_EQ(Count("tland"), 0);
    // Three opening draws, one for the count, five for each themed prop (a pick and one try) and
    // five for the first ordinary prop: with n = 2 that is 19.
    EXPECT_EQ(first->draws, 3 + 1 + 5 * n + 5);
}

INSTANTIATE_TEST_SUITE_P(Themed, ThemedCount, ::testing::ValuesIn(kThemed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Generation, LandmarkCandidatesAreTheCatalogsThatFitThenTheUnlockedThemedOnes) {
    auto theme = std::make_shared<twin::Theme>();
    WorldObject* small = Prop("lm_small", true, 1);
    WorldObject* huge = Prop("lm_huge", true, 1);
    huge->radius = 20;  // larger than the island
    Collectible(*theme, "lm_themed", true, true, 1);
    Collectible(*theme, "lm_locked", true, false, 1);
    small->isLandmark = huge->isLandmark = true;
    Prop("diffable", true);

    std::set<std::string> seen;
    for (int seed = 1; seed <= 16; ++seed) {
        IslandProperties ip = Level(6);
        ip.theme = theme;
        ip.landmarkProbability = 1;
        Generate(ip, seed);
        ASSERT_FALSE(decisions.empty());
        // Two candidates remain, with equal chances and the catalog's one first, so a fourth
        // sample below 0.5 means lm_small. Swapping the order would swap the landmark of every
        // seed.
        const char* expected = Sample(seed, 4) * 2 < 1 ? "lm_small" : "lm_themed";
        EXPECT_EQ(decisions[0].name, expected) << seed;
        // The opening three and the pick: unlike a prop, the landmark takes no draws for its
        // placement.
        EXPECT_EQ(decisions[0].draws, 4);
        seen.insert(decisions[0].name);
    }
    // Guards the loop itself: had all the seeds picked the same candidate, the order would not
    // have been tested.
    EXPECT_EQ(seen.size(), 2u);

    // Nothing fits: the pick is drawn all the same and nothing is placed.
    small->radius = 20;
    theme->ObjectsList.clear();
    IslandProperties ip = Level(6);
    ip.landmarkProbability = 1;
    Generate(ip, 3);
    EXPECT_EQ(Count("lm_"), 0);
    ASSERT_FALSE(decisions.empty());
    // The fourth draw is the pick from the empty pool. Skipping it would change what the same seed
    // gives for the rest of the level.
    EXPECT_EQ(decisions[0].draws, 4 + 5);
}

TEST_F(Generation, EmptyPoolsAndAMissingPaletteStillMakeALevel) {
    gen().palettes = {palettes[0]};  // snow only
    engine::LogCapture log;
    Generate(Level(6, Biome::desert), 8);
    EXPECT_EQ(generated, 1);
    EXPECT_TRUE(island().objects.empty());
    // Three differences were asked for, but with no objects the selection ends without a draw, so
    // the total below has no term for it.
    EXPECT_TRUE(island().differences.empty());
    // Palette, noise, landmark test, then 10 + 16 picks from empty pools.
    EXPECT_EQ(Draws(), 3 + 10 + 16);
    // A missing palette is replaced, not left null: the island gets one marked with the biome
    // asked for, and that biome's base is still shown.
    ASSERT_TRUE(island().palette);
    EXPECT_EQ(island().palette->bioma, Biome::desert);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no palette for biome 'desert'"));
    ASSERT_TRUE(parts.base->current_base);
    EXPECT_EQ(parts.base->current_base->name(), "bottom_desert");
}

TEST_F(Generation, WeightedPickFollowsTheRunningSum) {
    IslandGenerator::Pool pool{Prop("a", true), Prop("zero", true), Prop("c", true)};
    pool[0]->probability = 1;
    pool[1]->probability = 0;
    pool[2]->probability = 3;
    for (int seed = 1; seed <= 40; ++seed) {
        RandomManager::StartRandomSeeded(seed);
        WorldObject* pick = gen().GetRandomWithProbability(pool);
        // The running sums are 1, 1 and 4, and the first one to reach the threshold wins. A sample
        // of 0.25 gives exactly 1 and still takes "a"; 0.5 gives 2 and takes "c". The weight of 0
        // adds nothing to the sum, so the walk cannot stop there.
        const double threshold = 4.0 * static_cast<double>(Sample(seed, 1));
        EXPECT_EQ(pick, threshold <= 1.0 ? pool[0].Get() : pool[2].Get()) << seed;
    }
    RandomManager::StartRandomSeeded(1);
    EXPECT_EQ(gen().GetRandomWithProbability({}), nullptr);
    EXPECT_EQ(Draws(), 1);  // drawn for an empty pool too

    // Three weights of 0.1f sum to 0.3000000045, which rounds up to 0.3000000119f; the first
    // sample of this seed rounds to 1.0f, so the threshold lies past the end of the walk.
    IslandGenerator::Pool tenths{Prop("t1", true), Prop("t2", true), Prop("t3", true)};
    for (auto& wo : tenths)
        wo->probability = 0.1f;
    constexpr int kSeedWhoseFirstSampleRoundsToOne = 24917099;
    // Checks the premise first: if this seed stopped rounding to 1.0f, the null expected below
    // would fail for an unrelated reason.
    ASSERT_EQ(Sample(kSeedWhoseFirstSampleRoundsToOne, 1), 1.0f);
    RandomManager::StartRandomSeeded(kSeedWhoseFirstSampleRoundsToOne);
    // So a pool with props in it can also yield null, and callers must be ready for that.
    EXPECT_EQ(gen().GetRandomWithProbability(tenths), nullptr);
    EXPECT_EQ(Draws(), 1);
}

TEST_F(Generation, DifferencesStopWhenNoObjectHasOneLeft) {
    PrepareIsland(6);
    std::vector<WorldObject*> objects;
    for (const char* name : {"a", "b", "plain"}) {
        WorldObject* wo = Prop(name, std::string(name) != "plain");
        RandomManager::StartRandomSeeded(1);
        Run(gen().PlaceObjects(false, IslandGenerator::Pool{wo}));
    }
    ASSERT_EQ(island().objects.size(), 3u);
    RandomManager::StartRandomSeeded(1);
    // Five are asked for, but only "a" and "b" allow a difference: one draw for each, and none
    // once nobody is left.
    gen().SelectRandomDiffs(5);
    EXPECT_EQ(island().differences.size(), 2u);
    EXPECT_EQ(Draws(), 2);

    // Those already chosen (the prize's) count toward the number asked for.
    gen().Clear();
    world.Frame(0.02f);
    // Clear empties the island but not the catalog, so the same templates can be found by name.
    for (const char* name : {"a", "b"}) {
        RandomManager::StartRandomSeeded(1);
        Run(gen().PlaceObjects(false, IslandGenerator::Pool{catalog->Find(name)}));
    }
    island().differences.emplace_back(island().objects[0]->SelectDiff());
    RandomManager::StartRandomSeeded(1);
    // The two asked for include the one already chosen, so a single pick is made.
    gen().SelectRandomDiffs(2);
    EXPECT_EQ(island().differences.size(), 2u);
    EXPECT_EQ(Draws(), 1);
}

// A catalog with every kind of prop: variant parts, scale jitter, hops, border, underground.
class SeededIslands : public Generation {
protected:
    void SetUp() override {
        Generation::SetUp();
        for (int i = 0; i < 4; ++i) {
            WorldObject* wo = Prop("var" + std::to_string(i), true, 0.8f);
            wo->scaleRandom = 0.2f;
            // Gives 1, 2, 3 and 1 parts for i = 0 to 3. They are stacked from height 0.8, where
            // the prop's own box ends, in steps of their own height of 0.3.
            for (int k = 0; k <= i % 3; ++k) {
                gen_test::AddPart(wo->gameObject(), "var_diff_" + std::to_string(k),
                                  glm::vec3(0.3f), {0, 0.8f + 0.3f * k, 0}, true);
            }
        }
        WorldObject* hopper = Prop("hopper", true, 0.5f);
        hopper->jumping = true;
        Prop("rock", false, 1.2f)->scaleRandom = 0.3f;
        Prop("rim", false, 0.8f)->border = true;
        Prop("roots", false, 0.8f)->underground = true;
        WorldObject* lm = Prop("lm", true, 2);
        lm->isLandmark = true;
    }
    struct Result {
        std::vector<Decision> decisions;
        std::vector<std::string> differences, hidden;
        long long draws;
    };
    // Has to be taken before the next Generate, which clears both the records and the objects the
    // names are read from.
    Result Snapshot() {
        Result r{decisions, {}, {}, Draws()};
        // The parent's name is needed because "var_diff_0" exists on all four var props.
        for (auto& d : island().differences)
            r.differences.push_back(d->gameObject().parent()->name() + "/" +
                                    d->gameObject().name());
        for (auto& wo : island().objects) {
            for (auto& part : wo->diffChildrenList) {
                if (!part->gameObject().activeSelf()) {
                    r.hidden.push_back(wo->gameObject().name() + "/" + part->gameObject().name());
                }
            }
        }
        return r;
    }
};

TEST_F(SeededIslands, TheSameSeedGivesTheSameIsland) {
    // A radius of 2.5 is tight for props up to 1.2 wide, so discarded copies enter the comparison
    // too. A landmark probability of 0.5 leaves that branch to the seed.
    IslandProperties ip = Level(2.5f);
    ip.landmarkProbability = 0.5f;
    ip.suggested_dif_count = 6;
    Generate(ip, 2024);
    Result first = Snapshot();
    Generate(ip, 2024);
    Result second = Snapshot();
    ASSERT_GT(first.decisions.size(), 20u);
    EXPECT_TRUE(std::any_of(first.decisions.begin(), first.decisions.end(), [](const Decision& d) {
        return !d.kept;
    })) << "a crowded island should discard some copies";
    EXPECT_FALSE(first.hidden.empty());
    EXPECT_EQ(first.decisions, second.decisions);
    EXPECT_EQ(first.differences, second.differences);
    EXPECT_EQ(first.hidden, second.hidden);
    EXPECT_EQ(first.draws, second.draws);

    Generate(ip, 2025);
    // Catches a seed that is ignored, which the equalities above would not notice.
    EXPECT_NE(Snapshot().decisions, first.decisions);
}

TEST_F(SeededIslands, ANewIslandClearsTheOldOneButNotWhatWasFound) {
    // Away from the origin, because with the root at zero, world bounds and bounds relative to the
    // island would be equal and the last check could not tell them apart.
    parts.root->transform().SetPosition({10, -30, 5});
    Generate(Level(5), 1);
    std::vector<engine::Ref<WorldObject>> old = island().objects;
    island().found.push_back(old.front());
    Generate(Level(5), 2);
    for (auto& r : old)
        EXPECT_FALSE(r);
    EXPECT_EQ(island().found.size(), 1u);
    EXPECT_EQ(generated, 2);
    // Discarded copies and the previous island must have left the container, not just the list.
    EXPECT_EQ(parts.objects_cont->transform().childCount(),
              static_cast<int>(island().objects.size()));

    // The bounds hold every visible part, relative to the island's position, and touch them.
    const engine::Bounds& b = island().bounds;
    const glm::vec3 origin = parts.root->transform().position();
    // Inverted at the start, so the first part replaces both corners. Subtracting the origin turns
    // a world corner of (12, -30, 5) into (2, 0, 0).
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (auto* r : parts.root->GetComponentsInChildren<engine::MeshRenderer>()) {
        engine::Bounds rb = r->bounds();
        lo = glm::min(lo, rb.min() - origin);
        hi = glm::max(hi, rb.max() - origin);
    }
    EXPECT_NEAR(glm::distance(b.min(), lo), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(b.max(), hi), 0.0f, 1e-4f);
}

}  // namespace
