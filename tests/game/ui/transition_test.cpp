#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/data/input_toggler.h"
#include "game/ui/transition.h"
#include "game/ui/ui_kit.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Color;
using twin::Transition;
using twin::UiKit;
using twin_test::UiWorld;

namespace {

// A screen that uncovers before its first frame, as every scene does.
struct UncoverOnStart : engine::ComponentOf<UncoverOnStart> {
    void Start() override {
        if (Transition* t = Transition::Instance()) t->UnCover();
    }
};

// Scenes "A" and "B" each hold a transition and a screen; "A" is loaded.
struct Transitions : UiWorld {
    Transition* transition = nullptr;

    void SetUp() override {
        UiWorld::SetUp();
        for (const char* name : {"A", "B"}) {
            world.RegisterScene(name, [this, name](engine::Scene&) {
                UiKit::TransitionCover(world);
                world.CreateGameObject(std::string("Screen ") + name)
                    ->AddComponent<UncoverOnStart>();
            });
        }
        world.LoadSceneNow(world.SceneIndex("A"));
        transition = Transition::Instance();
        ASSERT_NE(transition, nullptr);
    }
    Color CoverColor() const { return transition->cover->color; }
    std::string Scene() const { return world.ActiveScene()->name(); }
};

TEST_F(Transitions, AFreshSceneStartsCoveredAndUncoversOnRealTime) {
    EXPECT_EQ(CoverColor(), transition->transitionColor);  // opaque before the first frame
    world.SetTimeScale(0.0f);                              // a paused game still uncovers
    Step();
    EXPECT_LT(CoverColor().a, 1.0f);
    EXPECT_GT(CoverColor().a, 0.9f);
    Step(58);  // durationOpen is 1 s
    EXPECT_GT(CoverColor().a, 0.0f);
    Step(3);
    EXPECT_EQ(CoverColor().a, 0.0f);
}

TEST_F(Transitions, TheFirstInstanceSurvivesSceneLoadsAndKeepsItsRoutineRunning) {
    Step(70);
    int finished = 0;
    transition->Cover([&] { ++finished; });
    Step(10);
    world.LoadScene("B");
    Step();  // the load, where B makes its own transition
    EXPECT_EQ(Scene(), "B");
    EXPECT_EQ(Transition::Instance(), transition);
    Step();
    EXPECT_EQ(world.FindObjectsOfType<Transition>(true).size(), 1u);
    // B's screen uncovers on the kept cover while the cover keeps going: both write.
    EXPECT_EQ(finished, 0);
    Step(30);
    EXPECT_EQ(finished, 1);
    Step(60);
    EXPECT_EQ(finished, 1);
}

TEST_F(Transitions, LeavingClosesTheGateCoversFirstAndLoadsWhenCovered) {
    Step(70);
    twin::InputToggler::Allow_input(true);
    Transition::GoToScene("B");
    EXPECT_FALSE(twin::InputToggler::Allow_input());
    Step(20);
    EXPECT_EQ(Scene(), "A");
    EXPECT_GT(CoverColor().a, 0.5f);
    for (int i = 0; i < 20 && Scene() == "A"; ++i)
        Step();  // durationClose is 0.5 s
    ASSERT_EQ(Scene(), "B");
    EXPECT_EQ(CoverColor().a, 1.0f);  // loaded only once fully covered
    Step();
    // The new screen starts uncovering before its first frame is drawn.
    EXPECT_LT(CoverColor().a, 1.0f);
    EXPECT_GT(CoverColor().a, 0.95f);
    Step(70);
    EXPECT_EQ(CoverColor().a, 0.0f);
}

TEST_F(Transitions, AGivenColourIsForThatCoverOnly) {
    Step(70);
    const Color white = Color::kWhite;
    bool covered = false;
    transition->Cover([&] { covered = true; }, white);
    Step(40);
    ASSERT_TRUE(covered);
    EXPECT_EQ(CoverColor(), white);
    transition->UnCover();
    Step();
    EXPECT_EQ(CoverColor().r, 1.0f);  // the uncover keeps the colour it finds
    Step(70);
    transition->Cover();
    Step();
    EXPECT_EQ(CoverColor().r, transition->transitionColor.r);
    EXPECT_EQ(CoverColor().b, transition->transitionColor.b);
}

TEST_F(Transitions, ZeroDurationsStillCoverAndUncoverFully) {
    Step(70);
    transition->durationClose = 0.0f;
    transition->durationOpen = 0.0f;
    bool covered = false;
    transition->Cover([&] { covered = true; });
    EXPECT_TRUE(covered);  // within the call
    EXPECT_EQ(CoverColor().a, 1.0f);
    bool uncovered = false;
    transition->UnCover([&] { uncovered = true; });
    EXPECT_TRUE(uncovered);
    EXPECT_EQ(CoverColor().a, 0.0f);
}

TEST_F(Transitions, TheCoverNeverTakesTaps) {
    engine::GameObject* canvas = MakeCanvas("Screen Canvas", 0);
    int clicks = 0;
    MakeButton(canvas, "Button", {0, 0}, {100, 100}, &clicks);
    Tap(At({0, 0}));  // while still mostly covered
    Step(70);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 2);
}

TEST(TransitionAlone, WithoutOneTheSceneLoadsAtTheEndOfTheFrame) {
    engine::World world;
    world.RegisterScene("A", [](engine::Scene&) {});
    world.RegisterScene("B", [](engine::Scene&) {});
    world.LoadSceneNow(0);
    ASSERT_EQ(Transition::Instance(), nullptr);
    Transition::GoToScene(1);
    EXPECT_FALSE(twin::InputToggler::Allow_input());
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(world.ActiveScene()->name(), "B");
}

}  // namespace
