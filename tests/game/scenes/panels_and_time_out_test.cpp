// The ends of an island on the real "Game" scene: a last find against the clock, the buttons of
// the time-up and end-of-level panels pressed more than once, the cover of a retry, and the
// start-up hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "game/ui/transition.h"
#include "tests/game/scenes/game_scene_fixture.h"

using scene_test::GameSceneTest;
using twin::WorldObject;

namespace {

std::shared_ptr<twin::Challenge> TimedQuest(glm::ivec2 limit) {
    auto c = std::make_shared<twin::Challenge>();
    c->id = "scene_test_panels";
    c->biome = twin::Biome::forest;
    c->timeLimitType = twin::Challenge::TimeLimitType::Ascending;
    c->time_limit = limit;
    c->islands_count = 3;
    c->radius = {3.5f, 4.0f};
    c->diff_count = {3, 4};
    c->landmark_probability = {0.0f, 0.0f};
    c->hintPrize = 0;
    return c;
}

class Panels : public GameSceneTest {
protected:
    // Plays until the clock runs out, and waits for the time-up panel to slide in.
    twin::OpenCloseMenuSlideAlpha* TimeOut(std::shared_ptr<twin::Challenge> quest) {
        Start(std::move(quest));
        EXPECT_TRUE(WaitForPlay());
        twin::OpenCloseMenuSlideAlpha* timeUp = gm()->timeUpPopUp.Get();
        EXPECT_TRUE(RunUntil([timeUp] { return timeUp->IsOpen(); }, 12.0f)) << "no time-up panel";
        Step(30);
        loads.clear();
        return timeUp;
    }
    // Both fingers lift in the same frame.
    void PressTogether(engine::Button* a, engine::Button* b) {
        ASSERT_TRUE(a && b);
        glm::vec2 pa = a->GetComponent<engine::RectTransform>()->ScreenRect().center();
        glm::vec2 pb = b->GetComponent<engine::RectTransform>()->ScreenRect().center();
        Finger(engine::TouchPhase::Began, pa, 1);
        Finger(engine::TouchPhase::Began, pb, 2);
        Step();
        Finger(engine::TouchPhase::Ended, pa, 1);
        Finger(engine::TouchPhase::Ended, pb, 2);
        Step();
    }
};

TEST_F(Panels, ALastFindInTimeWinsAndStopsTheClock) {
    auto quest = TimedQuest({20, 20});
    Start(quest);
    ASSERT_TRUE(WaitForPlay());
    int timeOuts = 0;
    engine::ScopedConnection ended = twin::TimeCounter::OnTimeEnd.Subscribe([&] { ++timeOuts; });
    while (gm()->DifferencesLeft() > 1)
        TapDifference(*island().differences.front());
    WorldObject* last = island().differences.front().Get();
    PointFor(*last);
    twin::TimeCounter& timer = *gm()->time_counter;
    // The tap lands with a few frames left, well inside the quarter second before the win.
    ASSERT_TRUE(RunUntil([&timer] { return timer.CurrentTime() < 0.15f; }, 25.0f));
    ASSERT_GT(timer.CurrentTime(), 0.0f);
    glm::vec2 p{0.0f};
    ASSERT_TRUE(twin::AutoPlayer::ScreenPointFor(*last, p));
    Tap(p);
    ASSERT_EQ(gm()->DifferencesLeft(), 0) << "the last tap missed";
    ASSERT_EQ(timeOuts, 0) << "the tap came too late for this case";
    const float left = timer.CurrentTime();
    EXPECT_GT(left, 0.0f);

    ASSERT_TRUE(WaitForWon());
    EXPECT_EQ(timeOuts, 0) << "the clock ran on after the last find";
    EXPECT_EQ(timer.CurrentTime(), left);
    EXPECT_FALSE(gm()->timeUpPopUp->IsOpen());
    EXPECT_EQ(quest->Current_level(), 1);

    // A time-out that still arrives now is too late to matter.
    twin::TimeCounter::OnTimeEnd.Invoke();
    Step(30);
    EXPECT_FALSE(gm()->timeUpPopUp->IsOpen());
    EXPECT_TRUE(twin::InputToggler::Allow_input()) << "the won panel lost its buttons";
    EXPECT_TRUE(gm()->UserControlAllowed());
}

struct TwoPresses {
    const char* first;
    const char* second;
    int framesApart;  // 0: two fingers lifting in the same frame
    const char* expectedScene;
    friend void PrintTo(const TwoPresses& c, std::ostream* os) {
        *os << c.first << " then " << c.second << ", " << c.framesApart << " frames apart";
    }
};

class TimeUpButtons : public Panels, public ::testing::WithParamInterface<TwoPresses> {};

TEST_P(TimeUpButtons, OnlyTheFirstPressCounts) {
    const TwoPresses& c = GetParam();
    twin::OpenCloseMenuSlideAlpha* timeUp = TimeOut(TimedQuest({3, 3}));
    engine::Button* first = ButtonNamed(timeUp->gameObject(), c.first);
    engine::Button* second = ButtonNamed(timeUp->gameObject(), c.second);
    if (c.framesApart == 0) {
        PressTogether(first, second);
    } else {
        Press(first);
        Step(c.framesApart - 2);
        Press(second);
    }
    // Long enough for either interstitial pause and any cover after it; the map's placeholder
    // later returns to "Game" by itself.
    RunUntil([this] { return world->ActiveScene()->name() == "Map"; }, 8.0f);
    Step(60);
    EXPECT_EQ(loads, std::vector<std::string>{c.expectedScene});
}

INSTANTIATE_TEST_SUITE_P(Presses, TimeUpButtons,
                         ::testing::Values(TwoPresses{"Retry", "Leave", 4, "Game"},
                                           TwoPresses{"Retry", "Retry", 4, "Game"},
                                           TwoPresses{"Leave", "Retry", 4, "Map"},
                                           TwoPresses{"Retry", "Leave", 0, "Game"}),
                         [](const auto& info) {
                             return std::string(info.param.first) + "Then" + info.param.second +
                                    (info.param.framesApart ? "Later" : "SameFrame");
                         });

TEST_F(Panels, RetryKeepsTheScreenCoveredUntilTheIslandReloads) {
    twin::OpenCloseMenuSlideAlpha* timeUp = TimeOut(TimedQuest({3, 3}));
    engine::Ref<twin::GameManager> first(gm());
    twin::Transition* transition = twin::Transition::Instance();
    ASSERT_TRUE(transition && transition->cover);
    Press(ButtonNamed(timeUp->gameObject(), "Retry"));
    bool covered = false;
    for (int frame = 0; frame < 400 && first; ++frame) {
        const float alpha = transition->cover->color.a;
        if (covered) {
            ASSERT_EQ(alpha, 1.0f) << "the old scene showed through " << frame << " frames in";
        }
        covered = covered || alpha >= 1.0f;
        Step();
    }
    EXPECT_TRUE(covered);
    EXPECT_FALSE(first) << "no reload";
    EXPECT_EQ(loads, std::vector<std::string>{"Game"});
}

TEST_F(Panels, TheEndOfLevelPanelTakesOneChoice) {
    // Next with another button in the same frame, and Next again once the island is back in
    // the centre (the side move lets `canContinue` up again while the island flies out).
    for (const char* other : {"Leave", "Next", "Next later"}) {
        SCOPED_TRACE(std::string("Next, then ") + other);
        TearDown();
        SetUp();
        Start(FreePlay());
        ASSERT_NO_FATAL_FAILURE(WinOneIsland());
        int islandsIn = 0;
        engine::ScopedConnection in = twin::GameManager::OnIslandIn.Subscribe([&] { ++islandsIn; });
        engine::GameObject& panel = gm()->endLevelPopUp->gameObject();
        loads.clear();
        if (std::string(other) == "Next later") {
            Press(ButtonNamed(panel, "Next"));
            ASSERT_TRUE(RunUntil([this] { return gm()->CanContinue(); }, 3.0f));
            ASSERT_EQ(islandsIn, 0);
            gm()->OnNextLevel();
        } else {
            PressTogether(ButtonNamed(panel, "Next"), ButtonNamed(panel, other));
        }
        ASSERT_TRUE(WaitForPlay()) << "the next island never opened";
        Step(120);
        EXPECT_EQ(islandsIn, 1);
        EXPECT_TRUE(loads.empty()) << "left for " << loads.front();
        EXPECT_EQ(FreePlay()->Current_level(), 1);
    }
}

TEST_F(GameSceneTest, StartUpCopiesTheTouchControllerOnceForTheWholeRun) {
    twin::Settings* settings = twin::Settings::Instance();
    settings->SetTouchControllerTemplate(engine::GameObject::CreateTemplate("Touch Controller"));
    // Kept across scene loads: a root of the persistent scene.
    auto copies = [this] {
        int n = 0;
        for (const auto& root : world->PersistentScene().roots())
            n += root->name() == "Touch Controller";
        return n;
    };
    twin::RunStartupHooks();
    twin::RunStartupHooks();
    EXPECT_EQ(copies(), 1);
    Start(FreePlay());
    Step(2);
    EXPECT_EQ(copies(), 1) << "the copy did not survive the scene load";
    settings->SetTouchControllerTemplate(nullptr);
}

}  // namespace
