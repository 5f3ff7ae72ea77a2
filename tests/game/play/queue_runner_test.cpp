/*
 * Checks that queued work runs one item at a time in the expected order, and that the queue and
 * the routine host outlive a scene load. The Queue fixture's actions and routines write to one
 * shared log, so a test reads the order of events from it. Plain actions finish inside AddToQueue
 * when nothing is running; a Hold routine keeps later items waiting until release is set and a
 * frame is stepped. The last test drives Coroutinator directly and counts resumptions instead.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/play/coroutinator.h"
#include "game/play/queue_runner.h"

using engine::NextFrame;
using engine::Routine;
using engine::World;
using twin::Coroutinator;
using twin::QueueRunner;

namespace {

struct Queue : ::testing::Test {
    World world;
    std::vector<std::string> log;
    bool release = false;

    void SetUp() override { QueueRunner::Init(); }

    // The name comes by value so that it is copied into the coroutine frame; a reference to the
    // caller's temporary would dangle after the first co_await. The two references point at
    // fixture members, which outlive the steps taken in a test.
    static Routine Hold(bool& release, std::vector<std::string>& log, std::string name) {
        log.push_back(name + ".begin");
        while (!release) co_await NextFrame();
        log.push_back(name + ".end");
    }
    std::function<void()> Act(std::string name) {
        return [this, name] { log.push_back(name); };
    }
    std::vector<std::string> Groups() const {
        std::vector<std::string> out;
        for (auto& item : QueueRunner::items()) out.push_back(item.InsertGroupName());
        return out;
    }
    void Drain() {
        release = true;
        for (int i = 0; i < 5; ++i) world.Frame(0.016f);
    }
};

TEST_F(Queue, GroupedItemsGoBehindTheLeadingRunOfTheirGroup) {
    // A named item goes behind the items of its group at the very front, or to the front if there
    // are none; an unnamed one goes to the end. For g, h, g the list grows as [g], [h, g], [g, h,
    // g]: the last g finds h in front, so its run has length zero.
    struct Case {
        std::vector<std::string> adds;  // group names, in the order the items are queued
        std::vector<std::string> waiting;
    } cases[] = {
        {{"g", "", "", "g"}, {"g", "g", "", ""}},
        {{"g", "", "", "h"}, {"h", "g", "", ""}},
        {{"g", "", "g"}, {"g", "g", ""}},
        {{"g", "g", "g"}, {"g", "g", "g"}},  // the run reaches the end: appended
        {{"g", "h", "g"}, {"g", "h", "g"}},  // the run is counted from the front only
        {{"g", ""}, {"g", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.adds));
        // Drain left this true for the previous case; a Hold started now would end at once and
        // nothing would be left waiting.
        release = false;
        QueueRunner::AddToQueue(Hold(release, log, "busy"));  // keeps the rest waiting
        for (auto& g : c.adds) QueueRunner::AddToQueue(Act(g), g);
        EXPECT_EQ(Groups(), c.waiting);
        Drain();
        EXPECT_TRUE(QueueRunner::items().empty());
        EXPECT_FALSE(QueueRunner::running());
    }
}

TEST_F(Queue, ActionsRunAtOnceAndRoutinesHoldTheQueueUntilTheyEnd) {
    QueueRunner::AddToQueue(Act("A"));
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
    EXPECT_FALSE(QueueRunner::running());

    QueueRunner::AddToQueue(Hold(release, log, "R"));
    QueueRunner::AddToQueue(Act("B"));
    QueueRunner::AddToQueue(Act("C"));
    EXPECT_TRUE(QueueRunner::running());
    world.Frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "R.begin"}));
    release = true;
    world.Frame(0.016f);  // R ends; B and C follow within the same frame
    EXPECT_EQ(log, (std::vector<std::string>{"A", "R.begin", "R.end", "B", "C"}));
    EXPECT_FALSE(QueueRunner::running());
}

TEST_F(Queue, ARoutineThatNeverWaitsDoesNotStallTheQueue) {
    auto instant = [](std::vector<std::string>& log) -> Routine {
        log.push_back("instant");
        co_return;
    };
    // Ends before it ever suspends, so the queue has to be free again without a frame being
    // stepped.
    QueueRunner::AddToQueue(instant(log));
    QueueRunner::AddToQueue(Act("after"));
    EXPECT_EQ(log, (std::vector<std::string>{"instant", "after"}));
}

TEST_F(Queue, TheRunnerSurvivesSceneLoads) {
    world.RegisterScene("Next", [](engine::Scene&) {});
    QueueRunner::AddToQueue(Hold(release, log, "R"));
    QueueRunner::AddToQueue(Act("B"));
    world.LoadScene("Next");
    world.Frame(0.016f);
    ASSERT_NE(QueueRunner::instance(), nullptr);
    EXPECT_EQ(QueueRunner::instance()->gameObject().name(), "Queue Runner");
    Drain();
    EXPECT_EQ(log, (std::vector<std::string>{"R.begin", "R.end", "B"}));
}

TEST(Coroutinator, RunsOnlyWhilePlayingAndOutlivesScenes) {
    World world;
    world.RegisterScene("Next", [](engine::Scene&) {});
    int ticks = 0;
    auto counting = [](int& ticks) -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };

    world.SetPlaying(false);
    EXPECT_EQ(Coroutinator::Instance(), nullptr);
    EXPECT_FALSE(Coroutinator::Start(counting(ticks)).Running());
    EXPECT_EQ(ticks, 0);

    world.SetPlaying(true);
    engine::RoutineHandle h = Coroutinator::Start(counting(ticks));
    EXPECT_EQ(Coroutinator::Instance()->gameObject().name(), ">>> Coroutinator");
    world.LoadScene("Next");
    world.Frame(0.016f);
    world.Frame(0.016f);
    // One tick when Start enters the body, then one for each of the two frames; the scene load
    // neither stops nor restarts the routine.
    EXPECT_EQ(ticks, 3);
    Coroutinator::Stop(h);
    world.Frame(0.016f);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(Coroutinator::Instance(), Coroutinator::Instance());
}

}  // namespace
