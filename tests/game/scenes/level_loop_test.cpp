// The level loop on the real "Game" scene, played with synthetic touches: a free-play island
// from its start to the next one, the last two finds close together, quests paying their prizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/island_layers.h"
#include "game/generation/themed_object.h"
#include "game/play/diference_counter.h"
#include "tests/game/scenes/game_scene_fixture.h"

using scene_test::GameSceneTest;
using twin::WorldObject;

namespace {

// Gives null both when the child is missing and when it has no renderer, so callers need a single
// check.
engine::MeshRenderer* RendererAt(WorldObject& wo, const char* child) {
    engine::Transform* t = wo.transform().Find(child);
    return t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

// Seen in both views: the view copy and the revealed copy on the two view layers, both drawn.
void ExpectMarkedInBothViews(WorldObject& wo) {
    SCOPED_TRACE(wo.gameObject().name());
    engine::MeshRenderer* seen = RendererAt(wo, "subObj");
    engine::MeshRenderer* other = RendererAt(wo, "subObj2");
    // An ASSERT in a helper returns from the helper only; the calling test carries on after it.
    ASSERT_TRUE(seen && other);
    EXPECT_TRUE(seen->enabled());
    EXPECT_TRUE(other->enabled());
    // The set ignores which copy is on which layer, but two copies on the same layer would
    // collapse into one element and fail the comparison.
    std::set<int> layers{seen->gameObject().layer(), other->gameObject().layer()};
    EXPECT_EQ(layers,
              (std::set<int>{twin::IslandLayers::kDiffViewA, twin::IslandLayers::kDiffViewB}));
}

TEST_F(GameSceneTest, AFreePlayIslandFromItsStartToTheNextIslandSavesTheLevel) {
    // The capture has to exist before Start, or the START line would be logged before anything
    // listens.
    engine::LogCapture log;
    twin::GameManager* loop = Start(FreePlay());
    ASSERT_TRUE(loop);
    ASSERT_TRUE(WaitForPlay()) << "play never opened";
    EXPECT_TRUE(log.Contains("<color=blue>Debug: <color=green>START</color></color>"));
    const int count = gm()->DifferencesLeft();
    auto* dots = world->FindObjectOfType<twin::DiferenceCounter>();
    ASSERT_TRUE(dots);
    EXPECT_EQ(static_cast<int>(dots->Dots().size()), count);
    // Taken as strings now, because the island itself is gone by the time the next one is compared
    // with it.
    const std::vector<std::string> firstIsland = Layout();

    std::vector<engine::Ref<WorldObject>> found;
    while (gm()->DifferencesLeft() > 0) {
        // A find takes the object out of differences, so the front is a new target on each pass.
        // The ASSERT on the count below also ends the loop when a tap misses, which would
        // otherwise repeat without end.
        WorldObject* target = island().differences.front().Get();
        const int before = gm()->DifferencesLeft();
        TapDifference(*target);
        ASSERT_EQ(gm()->DifferencesLeft(), before - 1)
            << "the tap missed " << target->gameObject().name();
        found.emplace_back(target);
        // The last find is left out here because it closes the input and starts the win; its
        // effects are checked after the loop.
        if (gm()->DifferencesLeft() > 0) {
            // The reveal comes a quarter second after the tap, in both views.
            Step(10);
            ExpectMarkedInBothViews(*target);
            EXPECT_EQ(dots->FoundCount(), static_cast<int>(found.size()));
        }
    }
    EXPECT_FALSE(twin::InputToggler::Allow_input()) << "the last find closes the gate at once";
    ASSERT_TRUE(WaitForWon());
    EXPECT_EQ(dots->FoundCount(), count);
    EXPECT_EQ(island().found.size(), static_cast<size_t>(count));
    // Saved as soon as the island was won, where a fresh start reads it.
    EXPECT_EQ(StoredInt("Challenge_lvl_current_Freeplay", -1), 1);

    Press(ButtonNamed(gm()->endLevelPopUp->gameObject(), "Next"));
    // Read straight after the press, before any waiting, so the permission to continue must be
    // gone at once.
    EXPECT_FALSE(gm()->CanContinue());
    ASSERT_TRUE(WaitForPlay()) << "the next island never opened";
    EXPECT_EQ(gm(), loop) << "the next island is played in the same scene";
    EXPECT_TRUE(island().found.empty());
    EXPECT_NE(Layout(), firstIsland);
    EXPECT_EQ(static_cast<int>(dots->Dots().size()), gm()->DifferencesLeft());
    EXPECT_EQ(dots->FoundCount(), 0);
    EXPECT_EQ(FreePlay()->Current_level(), 1) << "only a win advances the level";
}

TEST_F(GameSceneTest, TheLastTwoFindsCloseTogetherRevealBothAndWinOnce) {
    Start(FreePlay());
    ASSERT_TRUE(WaitForPlay());
    ASSERT_GE(gm()->DifferencesLeft(), 2);
    while (gm()->DifferencesLeft() > 2)
        TapDifference(*island().differences.front());

    // Subscribed only once play is open and two differences are left, so the arrival of this first
    // island is not counted. inEvents staying at 0 then means that no further island came in.
    int inEvents = 0, completeEvents = 0;
    engine::ScopedConnection in = twin::GameManager::OnIslandIn.Subscribe([&] { ++inEvents; });
    engine::ScopedConnection complete =
        twin::GameManager::OnIslandComplete.Subscribe([&] { ++completeEvents; });

    // Both objects and their screen points are fetched before the first touch. Once a is found the
    // list has one entry left, and differences[1] would be out of range.
    WorldObject* a = island().differences[0].Get();
    WorldObject* b = island().differences[1].Get();
    glm::vec2 pa = PointFor(*a);
    glm::vec2 pb = PointFor(*b);
    // Two fingers, four frames in all: well inside the quarter second before the first reveal.
    Finger(engine::TouchPhase::Began, pa, 1);
    Step();
    // One finger lifts and the other lands in the same frame; the separate ids 1 and 2 keep them
    // two taps instead of one moving touch.
    Finger(engine::TouchPhase::Ended, pa, 1);
    Finger(engine::TouchPhase::Began, pb, 2);
    Step();
    Finger(engine::TouchPhase::Ended, pb, 2);
    Step();
    ASSERT_EQ(gm()->DifferencesLeft(), 0);
    ASSERT_TRUE(WaitForWon());
    ExpectMarkedInBothViews(*a);
    ExpectMarkedInBothViews(*b);
    EXPECT_EQ(completeEvents, 1);
    EXPECT_EQ(inEvents, 0);
    EXPECT_EQ(FreePlay()->Current_level(), 1);
    // Gives a second end sequence time to show itself; both the event count and the saved level
    // must stay at 1.
    Step(60);
    EXPECT_EQ(completeEvents, 1) << "a second end sequence started";
    EXPECT_EQ(FreePlay()->Current_level(), 1);
}

struct QuestCase {
    const char* id;
    int keysBefore, hintsBefore;
    bool landmarkAlreadyUnlocked;
    int keysAfter, hintsAfter;
    // What the unlock screen is told to show, which can differ from the change in the balance: in
    // the second case it is handed 1 hint while the balance stays at 5.
    int unlockKeys, unlockHints;
    friend void PrintTo(const QuestCase& c, std::ostream* os) {
        *os << c.id << (c.landmarkAlreadyUnlocked ? " replayed" : " first time") << " with "
            << c.hintsBefore << " hints";
    }
};

class QuestEnd : public GameSceneTest, public ::testing::WithParamInterface<QuestCase> {
protected:
    // Expects Start to have been called already. Checking that each tap removes exactly one
    // difference keeps a missed tap from looping forever.
    void PlayIslandToWin() {
        ASSERT_TRUE(WaitForPlay());
        while (gm()->DifferencesLeft() > 0) {
            const int before = gm()->DifferencesLeft();
            TapDifference(*island().differences.front());
            ASSERT_EQ(gm()->DifferencesLeft(), before - 1);
        }
        ASSERT_TRUE(WaitForWon());
    }
};

TEST_P(QuestEnd, TheLastIslandUnlocksTheLandmarkAndPaysKeysAndClampedHints) {
    const QuestCase& c = GetParam();
    std::shared_ptr<twin::Challenge> quest = Quest(c.id);
    ASSERT_TRUE(quest && quest->to_prefab);
    // The saved state is set up before Start. Levels count from 0, so islands_count - 1 is the
    // last island, and winning it brings the counter to islands_count.
    quest->to_prefab->IsUnlocked(c.landmarkAlreadyUnlocked);
    quest->Current_level(quest->islands_count - 1);
    twin::Currency::Keys(c.keysBefore);
    twin::Currency::Hints(c.hintsBefore);

    Start(quest);
    ASSERT_TRUE(WaitForPlay());
    // The prize stands on the last island and is one of its differences.
    ASSERT_TRUE(gm()->CurrentIslandProperties().special);
    PlayIslandToWin();
    EXPECT_EQ(quest->Current_level(), quest->islands_count);
    EXPECT_TRUE(quest->to_prefab->IsUnlocked());
    EXPECT_EQ(twin::Currency::Keys(), c.keysAfter);
    EXPECT_EQ(twin::Currency::Hints(), c.hintsAfter);
    // Reads the stored value itself, to show that the prize was saved and not just held in memory.
    EXPECT_EQ(StoredInt("Currency_keys", -1), c.keysAfter);

    Press(ButtonNamed(gm()->endLevelPopUp->gameObject(), "Next"));
    // The landmark and the rewards travel through static state of UnlockScreen, so they can be
    // checked here before the Unlock scene has become active.
    ASSERT_TRUE(
        RunUntil([] { return static_cast<bool>(twin::UnlockScreen::objectToShow()); }, 20.0f))
        << "the unlock screen was never handed its landmark";
    EXPECT_EQ(twin::UnlockScreen::objectToShow().Get(), quest->to_prefab.Get());
    EXPECT_EQ(twin::UnlockScreen::rewardToGive(), c.unlockKeys);
    EXPECT_EQ(twin::UnlockScreen::hintsToGive(), c.unlockHints);
    ASSERT_TRUE(RunUntil([this] { return world->ActiveScene()->name() == "Unlock"; }, 5.0f));
    // Rewards were paid once, by the win; the scene change pays nothing more.
    EXPECT_EQ(twin::Currency::Keys(), c.keysAfter);
    EXPECT_EQ(twin::Currency::Hints(), c.hintsAfter);
}

// Row by row: 0 + 2 keys is 2 and 3 + 1 hints is 4; then 5 + 1 hints is held at 5; on the replay 2
// + 1 keys is 3 and the hints stay at 5.
INSTANTIATE_TEST_SUITE_P(
    FirstAndSecondTime, QuestEnd,
    ::testing::Values(
        // kings_3 pays 2 keys, 1 key the second time, and 1 hint each time up to the ceiling 5.
        QuestCase{"kings_3", 0, 3, false, 2, 4, 2, 1},
        QuestCase{"kings_3", 0, 5, false, 2, 5, 2, 1},
        QuestCase{"kings_3", 2, 5, true, 3, 5, 1, 0}),
    [](const auto& info) {
        const QuestCase& c = info.param;
        // Yields FirstTimeHints3, FirstTimeHints5 and ReplayHints5. GoogleTest needs these names
        // to be unique, so a new row with the same unlock state and the same hintsBefore needs
        // more in its name.
        return std::string(c.landmarkAlreadyUnlocked ? "Replay" : "FirstTime") + "Hints" +
               std::to_string(c.hintsBefore);
    });

}  // namespace

// Prizes and saved counters at the 32-bit ceiling: the sums saturate instead of wrapping.
using PrizeCeiling = GameSceneTest;

TEST_F(PrizeCeiling, AQuestPayingTheLargestPrizesSaturatesKeysAndClampsHints) {
    std::shared_ptr<twin::Challenge> quest = Quest("kings_3");
    ASSERT_TRUE(quest);
    // The quest record is changed in place, so the authored prizes are kept here and put back
    // after the win.
    const int keysPrize = quest->keysPrize, hintPrize = quest->hintPrize;
    quest->keysPrize = INT32_MAX;
    quest->hintPrize = INT32_MAX;
    quest->to_prefab->IsUnlocked(false);
    quest->Current_level(quest->islands_count - 1);
    twin::Currency::Keys(7);
    twin::Currency::Hints(3);
    Start(quest);
    WinOneIsland();
    quest->keysPrize = keysPrize;
    quest->hintPrize = hintPrize;
    // 7 + INT32_MAX would wrap to -2147483642 in 32 bits; the balance must stop at the largest
    // value instead.
    EXPECT_EQ(twin::Currency::Keys(), INT32_MAX);
    EXPECT_EQ(twin::Currency::Hints(), twin::Settings::Instance()->max_hint_amount);
}

TEST_F(PrizeCeiling, FreePlayPayingTheLargestHintPrizeClampsToTheCeiling) {
    twin::Settings* settings = twin::Settings::Instance();
    const int authored = settings->hintPerEndlessLevel;
    settings->hintPerEndlessLevel = INT32_MAX;
    twin::Currency::Hints(3);
    Start(FreePlay());
    WinOneIsland();
    // Settings::Instance() is shared, so the authored value goes back as soon as the win has paid.
    settings->hintPerEndlessLevel = authored;
    EXPECT_EQ(twin::Currency::Hints(), settings->max_hint_amount);
}
