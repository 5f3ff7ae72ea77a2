/*
 * Runs coroutines on components of a real World and checks the order of what they do by the lines
 * they leave in a shared Journal. On an active component StartRoutine runs the body up to its
 * first wait at once, and world.Frame then resumes whatever has become due. Handles tell whether a
 * routine still runs, and a Guard local to a routine shows when its coroutine frame is destroyed.
 * The routines hold references and pointers to the journal, the world and handles, so these must
 * outlive them.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"

using engine::GameObject;
using engine::NextFrame;
using engine::NextPhysicsStep;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitForRealSeconds;
using engine::WaitForSeconds;
using engine::WaitUntil;
using engine::World;
using twin_test::Journal;
using twin_test::Recorder;

namespace {

// An empty component: it serves only as an owner to start routines on.
class Host : public engine::ComponentOf<Host> {};

// Members are destroyed in reverse order of declaration, so j has to stay above world.
struct Routines : ::testing::Test {
    Journal j;  // outlives the world, which journals its last hooks
    World world;
    Host* host = nullptr;
    void SetUp() override { host = world.CreateGameObject("host")->AddComponent<Host>(); }
};

// Runs one step at the start and one in each later frame, so "end" comes n frames after the start.
// With n = 0 it would come at once.
Routine Steps(Journal& j, int n) {
    for (int i = 0; i < n; ++i) {
        j.Add("step" + std::to_string(i));
        co_await NextFrame{};
    }
    j.Add("end");
}

TEST_F(Routines, FirstStepRunsAtOnceThenOneStepPerFrame) {
    host->StartRoutine(Steps(j, 3));
    EXPECT_EQ(j.lines, (std::vector<std::string>{"step0"}));
    world.Frame(0.016f);
    world.Frame(0.016f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"step0", "step1", "step2"}));
    world.Frame(0.016f);
    EXPECT_EQ(j.lines.back(), "end");
}

Routine Child(Journal& j) {
    j.Add("child.begin");
    co_await NextFrame{};
    j.Add("child.end");
}

Routine Parent(Journal& j, World& w) {
    j.Add("parent.begin");
    co_await Child(j);
    // The frame number shows whether the caller resumed in the frame where the child ended or in a
    // later one.
    j.Add("parent.resumed@" + std::to_string(w.time().frameCount));
}

TEST_F(Routines, NestedRoutineResumesItsCallerInTheFrameItEnds) {
    host->StartRoutine(Parent(j, world));
    EXPECT_EQ(j.lines, (std::vector<std::string>{"parent.begin", "child.begin"}));
    world.Frame(0.016f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"parent.begin", "child.begin", "child.end",
                                                 "parent.resumed@1"}));
}

Routine Instant(Journal& j) {
    j.Add("instant");
    // The co_return makes this function a coroutine although it never suspends.
    co_return;
}

Routine AwaitsInstant(Journal& j) {
    co_await Instant(j);
    j.Add("after");
}

// No frame is run here, so both lines must come from inside StartRoutine.
TEST_F(Routines, AChildThatNeverWaitsLetsTheCallerGoOnAtOnce) {
    host->StartRoutine(AwaitsInstant(j));
    EXPECT_EQ(j.lines, (std::vector<std::string>{"instant", "after"}));
}

// The destructor runs when the routine's scope is left or when its suspended coroutine frame is
// destroyed, so "cleaned" also appears for a routine that never finishes by itself.
struct Guard {
    Journal& j;
    ~Guard() { j.Add("cleaned"); }
};

Routine Forever(Journal& j) {
    Guard g{j};
    for (;;) {
        j.Add("tick");
        co_await NextFrame{};
    }
}

TEST_F(Routines, StopThroughHandleEndsItAndRunsItsGuards) {
    RoutineHandle h = host->StartRoutine(Forever(j));
    world.Frame(0.016f);
    EXPECT_TRUE(h.Running());
    host->StopRoutine(h);
    // The handle reports the stop at once, without waiting for another frame.
    EXPECT_FALSE(h.Running());
    world.Frame(0.016f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"tick", "tick", "cleaned"}));
    host->StopRoutine(h);  // stopping twice is harmless
}

TEST_F(Routines, ARoutineDiesWithItsComponent) {
    RoutineHandle h = host->StartRoutine(Forever(j));
    // Destroy takes effect at the end of the next frame, so the routine still gets its second tick
    // there, and no third one after it.
    world.Destroy(&host->gameObject());
    world.Frame(0.016f);
    EXPECT_FALSE(h.Running());
    world.Frame(0.016f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"tick", "tick", "cleaned"}));
}

// The handle comes in by pointer because it does not exist until StartRoutine returns. The first
// wait puts off reading it until the caller has assigned it.
Routine StopsItself(Journal& j, Host* host, RoutineHandle* self) {
    Guard g{j};
    co_await NextFrame{};
    host->StopRoutine(*self);  // takes effect once this step yields
    j.Add("rest of step");
    co_await NextFrame{};
    j.Add("never");
}

TEST_F(Routines, ARoutineMayStopItself) {
    RoutineHandle h;
    h = host->StartRoutine(StopsItself(j, host, &h));
    world.Frame(0.016f);
    world.Frame(0.016f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"rest of step", "cleaned"}));
    EXPECT_FALSE(h.Running());
}

Routine Waiter(Journal& j, RoutineHandle* child) {
    co_await engine::WaitFor{*child};
    j.Add("waiter resumed");
}

// Being stopped counts as ending for whoever waits. Forever never finishes by itself, so only the
// stop can release the waiter.
TEST_F(Routines, StoppingAnAwaitedRoutineReleasesItsWaiter) {
    RoutineHandle child = host->StartRoutine(Forever(j));
    host->StartRoutine(Waiter(j, &child));
    world.Frame(0.016f);
    host->StopRoutine(child);
    world.Frame(0.016f);
    EXPECT_EQ(j.With("waiter"), (std::vector<std::string>{"waiter resumed"}));
}

// A component whose member routines others await, as a caller awaits an island's move.
class Mover : public engine::ComponentOf<Mover> {
public:
    // Must be set before Walk starts, since its Guard binds to the journal behind this pointer.
    Journal* j = nullptr;
    int steps = 0;
    Routine Walk() {
        Guard g{*j};
        for (;;) {
            co_await NextFrame{};
            ++steps;  // a dead `this` here is a use after free
            j->Add("walk");
        }
    }
    // Adds one level of awaiting on the same component. "arrived" must not appear once the
    // component is gone, because that line would use its dead this pointer.
    Routine WalkThenArrive() {
        co_await Walk();
        j->Add("arrived");
    }
};

// Takes the routine ready made, so a test can pass in one that belongs to a component other than
// the one running the caller.
Routine AwaitsWalk(Journal& j, World& w, Routine walk) {
    co_await std::move(walk);
    j.Add("caller@" + std::to_string(w.time().frameCount));
}

TEST_F(Routines, AnAwaitedMemberRoutineStopsWithItsComponent) {
    // Directly awaited, and awaited one routine deeper: both stop, the caller goes on.
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested" : "direct");
        // Both passes share one world and journal, so the lines are cleared and the frame number
        // is taken relative to destroyedAt.
        j.lines.clear();
        Mover* mover = world.CreateGameObject("mover")->AddComponent<Mover>();
        mover->j = &j;
        host->StartRoutine(AwaitsWalk(j, world, nested ? mover->WalkThenArrive() : mover->Walk()));
        world.Frame(0.016f);
        world.Destroy(&mover->gameObject());
        const int64_t destroyedAt = world.time().frameCount;
        world.Frame(0.016f);  // the destroy is flushed at the end of this frame
        EXPECT_EQ(j.lines, (std::vector<std::string>{"walk", "walk", "cleaned"}));
        world.Frame(0.016f);
        world.Frame(0.016f);
        // If the destroy is requested after frame N, the walk runs once more in N + 1 and is
        // cleaned up at its end. The caller, whose own component is alive, goes on in N + 2.
        EXPECT_EQ(j.lines, (std::vector<std::string>{"walk", "walk", "cleaned",
                                                     "caller@" + std::to_string(destroyedAt + 2)}));
    }
}

TEST_F(Routines, AMemberRoutineStartedOnAnotherComponentStopsWithItsOwnComponent) {
    Mover* mover = world.CreateGameObject("mover")->AddComponent<Mover>();
    mover->j = &j;
    RoutineHandle h = host->StartRoutine(mover->Walk());
    world.Frame(0.016f);
    // Destroys only the component, not its game object. The routine was started on host, which
    // lives on, yet it must stop because its body uses the mover.
    world.Destroy(mover);
    world.Frame(0.016f);
    EXPECT_FALSE(h.Running());
    world.Frame(0.016f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"walk", "walk", "cleaned"}));
}

TEST_F(Routines, AMemberRoutineAwaitedByItsOwnComponentStopsWithIt) {
    Mover* mover = world.CreateGameObject("mover")->AddComponent<Mover>();
    mover->j = &j;
    mover->StartRoutine(mover->WalkThenArrive());
    world.Frame(0.016f);
    world.Destroy(&mover->gameObject());
    world.Frame(0.016f);
    world.Frame(0.016f);
    // Neither "arrived" nor a third "walk" may follow: the outer routine belongs to the same
    // destroyed component, so it is not resumed when Walk stops.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"walk", "walk", "cleaned"}));
}

Routine Timed(Journal& j, World& w, bool real) {
    if (real) {
        co_await WaitForRealSeconds{1.0f};
    } else {
        co_await WaitForSeconds{1.0f};
    }
    j.Add(std::string(real ? "real" : "game") + "@" + std::to_string(w.time().frameCount));
}

// Both waits last one second and begin before the first frame. At scale 0, ten frames of 0.1 end
// the real wait at frame 10, while the game wait has counted nothing. After frame 12 the scale is
// 1, and ten more frames end it at 22.
TEST_F(Routines, GameSecondsStandStillAtTimeScaleZeroRealSecondsGoOn) {
    host->StartRoutine(Timed(j, world, false));
    host->StartRoutine(Timed(j, world, true));
    world.SetTimeScale(0.0f);
    for (int i = 0; i < 12; ++i) world.Frame(0.1f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"real@10"}));
    world.SetTimeScale(1.0f);
    for (int i = 0; i < 12; ++i) world.Frame(0.1f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"real@10", "game@22"}));
}

TEST_F(Routines, PredicateAndPhysicsStepWaits) {
    bool flag = false;
    // The lambda captures nothing and takes references as parameters. Captures live in the lambda
    // object, while parameters are kept in the coroutine frame and stay valid across a wait.
    auto pred = [](Journal& j, bool& flag) -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        j.Add("flag");
    };
    auto phys = [](Journal& j, World& w) -> Routine {
        co_await NextPhysicsStep{};
        j.Add("physics@" + std::to_string(w.routines().PhysicsSteps()));
    };
    host->StartRoutine(pred(j, flag));
    host->StartRoutine(phys(j, world));
    world.Frame(0.011f);  // no fixed step yet
    EXPECT_TRUE(j.lines.empty());
    // The fixed step needs more than 0.011 seconds, and two frames add up to 0.022, enough for
    // one. The predicate is still false, so the other routine adds nothing.
    world.Frame(0.011f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"physics@1"}));
    flag = true;
    world.Frame(0.011f);
    EXPECT_EQ(j.lines.back(), "flag");
}

// The start is refused with a warning, and not even the first step of the body runs. The handle
// that comes back is simply not running.
TEST_F(Routines, NothingStartsOnAnInactiveComponent) {
    host->gameObject().SetActive(false);
    engine::LogCapture log;
    RoutineHandle h = host->StartRoutine(Steps(j, 1));
    EXPECT_FALSE(h.Running());
    EXPECT_TRUE(j.lines.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not active and enabled"));
}

// The generator depends on this: a copy made by a routine has its Start after the routine has
// suspended and before it resumes, whether it waits for a frame or for a physics step.
Routine MakesACopy(Journal& j, World& w, const GameObject& tpl, bool physics) {
    // Awake and OnEnable of the copy run inside this call, so they come before "made". Start is
    // left for later.
    w.Instantiate(tpl);
    j.Add("made");
    if (physics) {
        co_await NextPhysicsStep{};
    } else {
        co_await NextFrame{};
    }
    j.Add("resumed");
}

TEST_F(Routines, ACopyMadeByARoutineStartsBetweenItsSuspensionAndResumption) {
    for (bool physics : {false, true}) {
        SCOPED_TRACE(physics ? "physics step" : "next frame");
        j.lines.clear();
        auto tpl = GameObject::CreateTemplate("t");
        auto* r = tpl->AddComponent<Recorder>();
        r->journal = &j;
        r->id = "copy";
        // Without this the per-frame hooks would fill the journal and the exact comparison below
        // would fail.
        r->recordFrames = false;
        host->StartRoutine(MakesACopy(j, world, *tpl, physics));
        for (int i = 0; i < 3; ++i) world.Frame(0.02f);
        EXPECT_EQ(j.lines, (std::vector<std::string>{"copy.Awake", "copy.OnEnable", "made",
                                                     "copy.Start", "resumed"}));
    }
}

}  // namespace
