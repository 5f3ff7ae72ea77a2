/*
 * Checks the curve inversion in GameManager and the sideways shift of the camera centre that
 * IslandToSide runs over several frames. The fixture makes a rig and a manager without a
 * challenge, then sets a linear one-second move, so the offset after a number of frames can be
 * worked out by hand. CanContinue stays false during a move, and the test uses it to see when one
 * has ended.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "game/camera/camera_control.h"
#include "game/camera/camera_rig_builder.h"
#include "game/data/input_toggler.h"
#include "game/generation/challenge.h"
#include "game/play/game_manager.h"

using twin::GameManager;

namespace {

TEST(InverseCurve, FindsTheInputOnRisingAndFallingCurvesAndStopsOnAPointCurve) {
    const engine::AnimationCurve rising = engine::AnimationCurve::EaseInOut(0, 0, 2, 1);
    const engine::AnimationCurve falling = engine::AnimationCurve::Linear(1, 1, 3, -1);
    for (float v : {0.0f, 0.1f, 0.5f, 0.93f, 1.0f}) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(rising.Evaluate(GameManager::InverseCurve(rising, v)), v, 1e-4f);
        EXPECT_NEAR(falling.Evaluate(GameManager::InverseCurve(falling, v)), v, 1e-4f);
    }
    // The falling curve drops by 1 per unit of time from 1 at time 1, so it passes 0.5 at time
    // 1.5.
    EXPECT_NEAR(GameManager::InverseCurve(falling, 0.5f), 1.5f, 1e-4f);
    // First and last key at one time: that time, at once.
    engine::AnimationCurve point(std::vector<engine::Keyframe>{{0.7f, 3.0f}});
    EXPECT_FLOAT_EQ(GameManager::InverseCurve(point, 12.0f), 0.7f);
}

// A level loop and a camera rig, no island: enough for the side move the panel asks for.
struct SideMove : ::testing::Test {
    engine::World world;
    GameManager* gm = nullptr;
    twin::CameraControl* rig = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        engine::Camera::SetScreenSize(1280, 720);
        world.RegisterScene("Game", [](engine::Scene&) {});
        world.LoadSceneNow(0);
        rig = twin::CameraRigBuilder::Build(world).control;
        gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        // At 0.05 s a frame the move takes 20 frames and shifts the offset by 0.01 in each; the
        // tolerance of 0.011 below is thus one frame and a little.
        gm->islandToSideTime = 1.0f;
        gm->islandToSideCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        gm->islandToSideValue = -0.2f;
        engine::LogCapture quiet;  // no challenge: the loop itself does not start
        Step(1);
        twin::InputToggler::Allow_input(true);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Frame(0.05f);
    }
};

TEST_F(SideMove, ReversesFromWherePartWayAndAcceptsNextOnlyOnceItHasEnded) {
    gm->IslandToSide(true);
    EXPECT_FALSE(gm->CanContinue());
    Step(10);  // half-way
    EXPECT_NEAR(rig->camCenterOffset(), -0.1f, 0.011f);

    gm->OnNextLevel();  // during a side move: ignored
    EXPECT_TRUE(twin::InputToggler::Allow_input()) << "the next-level sequence started anyway";

    gm->IslandToSide(false);
    Step(1);
    EXPECT_NEAR(rig->camCenterOffset(), -0.1f, 0.011f) << "the way back jumped";
    // Ten frames out need about ten back: after nine the move is still running, and three more are
    // enough to end it.
    Step(8);
    EXPECT_FALSE(gm->CanContinue());
    Step(3);
    EXPECT_TRUE(gm->CanContinue());
    EXPECT_NEAR(rig->camCenterOffset(), 0.0f, 1e-5f);

    gm->IslandToSide(true);
    Step(25);
    EXPECT_TRUE(gm->CanContinue());
    EXPECT_FLOAT_EQ(rig->camCenterOffset(), -0.2f);
}

}  // namespace
