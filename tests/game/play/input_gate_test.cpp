/*
 * Tests the global input gate, which works by switching the GraphicRaycaster of the canvases in
 * the world on and off. Each test builds canvases, flips the gate with InputToggler::Allow_input
 * and looks at which raycasters changed. The cases cover tagged canvases, inactive ones, scenes
 * loaded while the gate is closed and repeated calls.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/data/input_toggler.h"

using engine::GameObject;
using engine::GraphicRaycaster;
using engine::World;
using twin::InputToggler;

namespace {

// The gate is static state that this fixture does not reset, so each test finishes by opening it.
// A new test should do the same, or the next one starts closed.
struct InputGate : ::testing::Test {
    World world;
    GraphicRaycaster* AddCanvas(const std::string& name, const std::string& tag = "Untagged") {
        GameObject* o = world.CreateGameObject(name);
        o->SetTag(tag);
        return o->AddComponent<GraphicRaycaster>();
    }
};

TEST_F(InputGate, ClosingSkipsExemptCanvasesAndOpeningEnablesEvenThosePreviouslyOff) {
    GraphicRaycaster* hud = AddCanvas("hud");
    GraphicRaycaster* pause = AddCanvas("pause", "NoDisableInput");
    GraphicRaycaster* wasOff = AddCanvas("was off");
    wasOff->SetEnabled(false);

    InputToggler::Allow_input(false);
    EXPECT_FALSE(InputToggler::Allow_input());
    EXPECT_FALSE(hud->enabled());
    EXPECT_TRUE(pause->enabled());
    EXPECT_FALSE(wasOff->enabled());

    pause->SetEnabled(false);  // exempt canvases are left exactly as they are
    // Opening does not restore earlier states: wasOff was disabled before the gate closed and
    // still comes back enabled.
    InputToggler::Allow_input(true);
    EXPECT_TRUE(hud->enabled());
    EXPECT_TRUE(wasOff->enabled());
    EXPECT_FALSE(pause->enabled());
}

TEST_F(InputGate, InactiveCanvasesAreNotTouched) {
    GraphicRaycaster* hidden = AddCanvas("hidden");
    hidden->gameObject().SetActive(false);
    // The raycaster keeps its own enabled flag while its object is inactive, so it is still on
    // when the object returns, even though the gate is closed at that moment.
    InputToggler::Allow_input(false);
    EXPECT_TRUE(hidden->enabled());
    hidden->gameObject().SetActive(true);
    InputToggler::Allow_input(true);
    EXPECT_TRUE(hidden->enabled());
}

TEST_F(InputGate, ASceneLoadedWhileClosedStartsWithItsCanvasesOff) {
    world.RegisterScene("A", [this](engine::Scene&) { AddCanvas("a canvas"); });
    world.RegisterScene("B", [this](engine::Scene&) { AddCanvas("b canvas"); });
    InputToggler::AddListener();
    InputToggler::AddListener();  // once is enough; twice changes nothing
    world.LoadSceneNow(0);
    InputToggler::Allow_input(false);
    world.LoadScene("B");
    // The frame lets the requested load happen before "b canvas" is looked up.
    world.Frame(0.016f);
    auto* b = world.Find("b canvas")->GetComponent<GraphicRaycaster>();
    EXPECT_FALSE(b->enabled());
    InputToggler::Allow_input(true);
    EXPECT_TRUE(b->enabled());
}

TEST_F(InputGate, TheLastSetterWins) {
    GraphicRaycaster* hud = AddCanvas("hud");
    InputToggler::Allow_input(false);
    InputToggler::Allow_input(false);
    InputToggler::Allow_input(true);  // not a counter: one open undoes two closes
    EXPECT_TRUE(InputToggler::Allow_input());
    EXPECT_TRUE(hud->enabled());
}

}  // namespace
