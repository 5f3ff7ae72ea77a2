// Hints and the countdown on the real "Game" scene, pressed and tapped with synthetic touches.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/play/hint_effect.h"
#include "tests/game/scenes/game_scene_fixture.h"

using scene_test::GameSceneTest;
using twin::Currency;
using twin::HintCounter;
using twin::HintEffect;
using twin::WorldObject;

namespace {

class Hints : public GameSceneTest {
protected:
    HintCounter& counter() { return *gm()->hint_counter; }
    // Play is open and the button has faded in with its dots.
    void StartAndWaitForTheButton() {
        Start(FreePlay());
        ASSERT_TRUE(WaitForPlay());
        ASSERT_GE(gm()->DifferencesLeft(), 2) << "the hint cases need two differences";
        Step(30);
    }
    size_t Markers() const { return world->FindObjectsOfType<HintEffect>().size(); }
    WorldObject* OtherThan(WorldObject* hinted) {
        for (auto& d : island().differences) {
            if (d.Get() != hinted) return d.Get();
        }
        return nullptr;
    }
};

TEST_F(Hints, AHintMarksOneDifferenceUntilThatOneIsFound) {
    Currency::Hints(3);
    StartAndWaitForTheButton();
    Press(HintButton());
    EXPECT_EQ(Currency::Hints(), 2);
    EXPECT_FALSE(counter().allow_input);
    WorldObject* hinted = counter().current_diff.Get();
    ASSERT_TRUE(hinted);
    EXPECT_NE(std::find(island().differences.begin(), island().differences.end(), hinted),
              island().differences.end());
    ASSERT_TRUE(counter().CurrentHintEffect());
    EXPECT_EQ(counter().CurrentHintEffect()->target.Get(), &hinted->gameObject());
    // The dots show the hints left, in the running hint's colour.
    const auto& dots = counter().points_image;
    ASSERT_EQ(dots.size(), 5u);
    for (size_t i = 0; i < dots.size(); ++i) {
        EXPECT_FLOAT_EQ(dots[i]->color.a, i < 2 ? counter().color_activated.a : counter().off_alpha)
            << i;
    }

    Press(HintButton());  // one hint at a time
    EXPECT_EQ(Currency::Hints(), 2);
    EXPECT_EQ(Markers(), 1u);

    TapDifference(*OtherThan(hinted));
    Step(10);
    EXPECT_EQ(counter().current_diff.Get(), hinted) << "another find leaves the hint running";
    EXPECT_EQ(Markers(), 1u);
    EXPECT_FALSE(counter().allow_input);

    TapDifference(*hinted);
    Step(2);
    EXPECT_EQ(Markers(), 0u) << "finding the hinted difference removes its marker";
    EXPECT_TRUE(counter().allow_input);
    EXPECT_EQ(counter().icon->color, counter().color_normal);
    EXPECT_EQ(Currency::Hints(), 2);
}

TEST_F(Hints, TheLastHintHidesTheButtonWhichComesBackOnceHintsArePaid) {
    Currency::Hints(1);
    StartAndWaitForTheButton();
    engine::GameObject* button = counter().Button();
    ASSERT_TRUE(button->activeSelf());
    Press(HintButton());
    EXPECT_EQ(Currency::Hints(), 0);
    EXPECT_FALSE(button->activeSelf()) << "no hint and no rewarded ad: no button";
    TapDifference(*counter().current_diff);
    Step(2);

    // Whatever reaches the button now (a press in the frame it hid) never goes below zero.
    counter().OnClick();
    EXPECT_EQ(Currency::Hints(), 0);
    EXPECT_EQ(Markers(), 0u);
    Step(45);
    EXPECT_FALSE(button->activeSelf());

    Currency::Hints(2);
    ASSERT_TRUE(RunUntil([button] { return button->activeSelf(); }, 1.2f))
        << "the button did not come back";
    Press(HintButton());
    EXPECT_EQ(Currency::Hints(), 1);
    EXPECT_EQ(Markers(), 1u);
}

TEST_F(Hints, ThePickNeverGoesBeyondTheLastDifference) {
    Currency::Hints(5);
    StartAndWaitForTheButton();
    while (gm()->DifferencesLeft() > 1)
        TapDifference(*island().differences.front());
    WorldObject* last = island().differences.front().Get();
    Press(HintButton());
    EXPECT_EQ(counter().current_diff.Get(), last);
    TapDifference(*last);
    ASSERT_TRUE(WaitForWon());
    // The button is still under the finger on the won screen: it must not charge for nothing.
    const int before = Currency::Hints();
    counter().OnClick();
    EXPECT_EQ(Currency::Hints(), before);
    EXPECT_EQ(Markers(), 0u);
}

// A timed quest record of our own, so the limits are the ones the cases need.
std::shared_ptr<twin::Challenge> Timed(twin::Challenge::TimeLimitType type, glm::ivec2 limit,
                                       int islands) {
    auto c = std::make_shared<twin::Challenge>();
    c->id = "scene_test_timed";
    c->biome = twin::Biome::forest;
    c->timeLimitType = type;
    c->time_limit = limit;
    c->islands_count = islands;
    c->radius = {3.5f, 4.0f};
    c->diff_count = {3, 4};
    c->landmark_probability = {0.0f, 0.0f};
    c->hintPrize = 0;
    return c;
}

struct LimitCase {
    twin::Challenge::TimeLimitType type;
    glm::ivec2 limit;
    int islands;
    int level;
    float expected;  // 0: no timer at all
    friend void PrintTo(const LimitCase& c, std::ostream* os) {
        *os << "type " << static_cast<int>(c.type) << ", limit (" << c.limit.x << ", " << c.limit.y
            << "), " << c.islands << " islands, level " << c.level;
    }
};

class TimeLimit : public GameSceneTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TimeLimit, StartsWithTheLimitOfItsLevel) {
    const LimitCase& c = GetParam();
    auto quest = Timed(c.type, c.limit, c.islands);
    quest->Current_level(c.level);
    Start(quest);
    ASSERT_TRUE(WaitForPlay());
    twin::TimeCounter& timer = *gm()->time_counter;
    if (c.expected <= 0) {
        EXPECT_FALSE(timer.IsShown());
        EXPECT_FALSE(timer.timerContainer->activeSelf());
        return;
    }
    EXPECT_TRUE(timer.IsShown());
    EXPECT_FLOAT_EQ(timer.MaxTime(), c.expected);
    EXPECT_EQ(timer.t_counter->text, std::to_string(static_cast<int>(c.expected)));
}

using TL = twin::Challenge::TimeLimitType;
INSTANTIATE_TEST_SUITE_P(
    Levels, TimeLimit,
    ::testing::Values(
        // The fraction is 1 / count + level: the first level gets x + (y - x) / count.
        LimitCase{TL::Ascending, {30, 60}, 5, 0, 36.0f},
        LimitCase{TL::Descending, {30, 60}, 5, 0, 36.0f},
        LimitCase{TL::Ascending, {30, 60}, 5, 1, 60.0f},
        LimitCase{TL::Descending, {30, 60}, 5, 3, 60.0f},
        // 30 + 5 x 0.5 = 32.5 goes to the even neighbour.
        LimitCase{TL::Ascending, {30, 35}, 2, 0, 32.0f},
        LimitCase{TL::Ascending, {0, 0}, 3, 0, 0.0f},
        LimitCase{TL::NoTimeLimit, {30, 60}, 5, 0, 0.0f}));

TEST_F(GameSceneTest, TimeOutEndsPlayAndRetryRegeneratesTheSameIsland) {
    auto quest = Timed(TL::Ascending, {6, 8}, 3);
    Start(quest);
    ASSERT_TRUE(WaitForPlay());
    const std::vector<std::string> layout = Layout();
    // A Ref, not the address: the reloaded scene's manager may reuse the old one's memory.
    engine::Ref<twin::GameManager> first(gm());
    int timeOuts = 0;
    engine::ScopedConnection ended = twin::TimeCounter::OnTimeEnd.Subscribe([&] { ++timeOuts; });
    // Find one, then let the clock run out.
    TapDifference(*island().differences.front());
    const int left = gm()->DifferencesLeft();
    twin::OpenCloseMenuSlideAlpha* timeUp = gm()->timeUpPopUp.Get();
    ASSERT_TRUE(RunUntil([timeUp] { return timeUp->IsOpen(); }, 12.0f)) << "no time-up panel";
    EXPECT_EQ(timeOuts, 1);
    EXPECT_FALSE(twin::InputToggler::Allow_input());
    EXPECT_FALSE(gm()->UserControlAllowed());
    EXPECT_EQ(gm()->time_counter->CurrentTime(), 0.0f);
    EXPECT_EQ(gm()->time_counter->t_counter->text, "0");

    glm::vec2 p{0.0f};
    ASSERT_TRUE(twin::AutoPlayer::ScreenPointFor(*island().differences.front(), p));
    Tap(p);
    Step(10);
    EXPECT_EQ(gm()->DifferencesLeft(), left) << "a difference was found after the time-out";
    EXPECT_EQ(timeOuts, 1);

    Step(30);  // the panel has slid in
    Press(ButtonNamed(timeUp->gameObject(), "Retry"));
    ASSERT_TRUE(RunUntil([this, &first] { return gm() && !first; }, 10.0f)) << "no reload";
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(quest->Current_level(), 0);
    EXPECT_EQ(Layout(), layout) << "a retry plays the same island";
    EXPECT_FLOAT_EQ(gm()->time_counter->MaxTime(), 7.0f);
}

}  // namespace
