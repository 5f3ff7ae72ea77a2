/*
 * Checks the order in which a world calls component hooks, by having recorders append a line per
 * hook to a shared journal. Awake and OnEnable run as soon as an object becomes active, Start
 * waits for the next frame, and destruction waits for the end of a frame. Most tests run a frame
 * to get past the start-up hooks, clear the journal and compare the lines that follow.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"

using engine::GameObject;
using engine::World;
using twin_test::Journal;
using twin_test::Recorder;

namespace {

// Passing false for frames keeps the per-frame hooks out of the journal, while Awake, Start and
// the enable, disable and destroy hooks are still recorded. The recorder holds only a pointer to
// the journal.
Recorder* AddRecorder(GameObject* o, Journal& j, std::string id, bool frames = true) {
    auto* r = o->AddComponent<Recorder>();
    r->journal = &j;
    r->id = std::move(id);
    r->recordFrames = frames;
    return r;
}

// On a live object AddComponent wakes the component before the journal is attached, so tests
// that need those first hooks copy a template instead.
struct Lifecycle : ::testing::Test {
    Journal j;  // outlives the world, which journals its last hooks
    World world;
};

TEST_F(Lifecycle, FrameOrderOfHooks) {
    auto tpl = GameObject::CreateTemplate("t");
    AddRecorder(tpl.get(), j, "a");
    // The copy carries over the journal pointer and the id, so even its first hooks are recorded,
    // and they run before Instantiate returns.
    world.Instantiate(*tpl);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    j.lines.clear();

    world.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, TemplatesNeverRun) {
    auto tpl = GameObject::CreateTemplate("t");
    AddRecorder(tpl.get(), j, "a");
    world.Frame(0.02f);
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(Lifecycle, ActivationOfParentsDrivesEnableAndDisable) {
    auto tpl = GameObject::CreateTemplate("root");
    GameObject* child = tpl->CreateChild("child");
    AddRecorder(child, j, "c", false);
    GameObject* root = world.Instantiate(*tpl);
    GameObject* c = &root->transform().GetChild(0)->gameObject();
    // Runs Start now, so that only activation hooks can appear after the journal is cleared.
    world.Frame(0.016f);
    j.lines.clear();

    root->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    c->SetActive(false);  // no change in hierarchy state: no hook
    // The child switched itself off in the meantime, so waking the root does not enable it.
    // OnEnable comes only with the next line.
    root->SetActive(true);
    c->SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(Lifecycle, AwakeWaitsForActivationAndStartForEnable) {
    GameObject* o = world.CreateGameObject("o");
    // Deactivating first holds Awake back until the journal is attached, so it can be recorded on
    // a live object.
    o->SetActive(false);
    auto* r = AddRecorder(o, j, "r", false);
    r->SetEnabled(false);
    world.Frame(0.016f);
    EXPECT_TRUE(j.lines.empty());

    o->SetActive(true);  // Awake even while disabled; no OnEnable
    world.Frame(0.016f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake"}));

    r->SetEnabled(true);
    world.Frame(0.016f);
    // Switching off and on again repeats OnDisable and OnEnable but not Start, which runs once per
    // component.
    r->SetEnabled(false);
    r->SetEnabled(true);
    world.Frame(0.016f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable",
                                                 "r.OnEnable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    auto tpl = GameObject::CreateTemplate("t");
    AddRecorder(tpl.get(), j, "a");
    GameObject* o = world.Instantiate(*tpl);
    engine::Ref<GameObject> ref(o);
    // Two frames of 0.005 add up to less than one fixed step of 0.02, so no FixedUpdate appears in
    // the expected lines.
    world.Frame(0.005f);
    j.lines.clear();

    world.Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.Frame(0.005f);
    EXPECT_FALSE(ref);
    // Update and LateUpdate still run in the frame after Destroy was called, and the teardown
    // hooks follow them.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    GameObject* o = world.CreateGameObject("o");
    auto* r = AddRecorder(o, j, "r", false);
    engine::Ref<Recorder> ref(r);
    world.Destroy(r);
    world.Frame(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    // Awake and OnEnable ran inside AddComponent, before the journal was attached. Start still
    // runs although the component is already marked for destruction.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Start", "r.OnDisable", "r.OnDestroy"}));
}

// A component created during Update gets Start before the routines of that frame resume.
class Spawner : public engine::ComponentOf<Spawner> {
public:
    Journal* journal = nullptr;
    const GameObject* tpl = nullptr;
    bool armed = false;
    void Update() override {
        if (!armed) return;
        // Disarmed before spawning, so one arming gives exactly one copy.
        armed = false;
        journal->Add("spawn");
        world().Instantiate(*tpl);
    }
};

TEST_F(Lifecycle, ObjectsMadeInUpdateStartBeforeRoutinesResume) {
    auto tpl = GameObject::CreateTemplate("t");
    AddRecorder(tpl.get(), j, "b", false);
    GameObject* host = world.CreateGameObject("host");
    auto* s = host->AddComponent<Spawner>();
    s->journal = &j;
    s->tpl = tpl.get();
    // The journal is a parameter and not a capture, because a coroutine lambda's captures live in
    // the lambda object and not in the coroutine frame.
    auto routine = [](Journal& j) -> engine::Routine {
        co_await engine::NextFrame{};
        j.Add("routine");
    };
    world.Frame(0.016f);  // Spawner starts
    s->armed = true;
    s->StartRoutine(routine(j));
    world.Frame(0.016f);
    // The copy's Awake and OnEnable run inside Instantiate, in the middle of Update. Its Start
    // follows in the same frame, ahead of the resumed routine.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"spawn", "b.Awake", "b.OnEnable", "b.Start", "routine"}));
}

TEST_F(Lifecycle, ManyObjectsUpdateOncePerFrame) {
    int updates = 0;
    // A local class cannot use the function's local variables, so the counter is reached through a
    // pointer. It must be set before the first frame, since Update dereferences it unchecked.
    class Counter : public engine::ComponentOf<Counter> {
    public:
        int* n = nullptr;
        void Update() override { ++*n; }
    };
    for (int i = 0; i < 50; ++i) {
        world.CreateGameObject("o")->AddComponent<Counter>()->n = &updates;
    }
    world.Frame(0.016f);
    world.Frame(0.016f);
    EXPECT_EQ(updates, 100);
}

}  // namespace
