// What the play screen answers with on the real "Game" scene: nothing of an island while it is
// built, a ring in both views around each find, a small cross where a tap finds nothing, and the
// hint turning the island toward its difference.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_control.h"
#include "game/data/island_layers.h"
#include "game/play/found_marks.h"
#include "game/play/hint_counter.h"
#include "game/play/miss_marker.h"
#include "tests/game/scenes/game_scene_fixture.h"

using scene_test::GameSceneTest;
using twin::IslandLayers;

namespace {

twin::CameraControl* Rig() {
    return engine::CurrentWorld().FindObjectOfType<twin::CameraControl>();
}

TEST_F(GameSceneTest, NothingOfAnIslandShowsWhileItIsBuilt) {
    Start(FreePlay());
    Step(3);
    twin::CameraControl* rig = Rig();
    ASSERT_TRUE(rig);
    ASSERT_FALSE(Playing());
    EXPECT_FALSE(rig->IslandShown());
    for (engine::Camera* cam : {rig->cam_01.Get(), rig->cam_02.Get()}) {
        EXPECT_FALSE(cam->Sees(IslandLayers::kObjects));
        EXPECT_FALSE(cam->Sees(IslandLayers::kGround));
        EXPECT_FALSE(cam->Sees(IslandLayers::kDiffViewA) || cam->Sees(IslandLayers::kDiffViewB));
    }
    ASSERT_TRUE(WaitForPlay());
    EXPECT_TRUE(rig->IslandShown());
    // Each view again sees the island and exactly one of the two difference layers.
    EXPECT_TRUE(rig->cam_01->Sees(IslandLayers::kObjects) && rig->cam_01->Sees(IslandLayers::kGround));
    EXPECT_TRUE(rig->cam_01->Sees(IslandLayers::kDiffViewB));
    EXPECT_FALSE(rig->cam_01->Sees(IslandLayers::kDiffViewA));
    EXPECT_TRUE(rig->cam_02->Sees(IslandLayers::kDiffViewA));
    EXPECT_FALSE(rig->cam_02->Sees(IslandLayers::kDiffViewB));
}

TEST_F(GameSceneTest, AFindIsRingedInBothViewsAndAMissAnswersAtTheTap) {
    Start(FreePlay());
    ASSERT_TRUE(WaitForPlay());
    auto* rings = world->FindObjectOfType<twin::FoundMarks>();
    auto* misses = world->FindObjectOfType<twin::MissMarker>();
    ASSERT_TRUE(rings && misses);

    // The far bottom corner of the left view: sky, under no button.
    Tap({4.0f, 4.0f});
    EXPECT_EQ(misses->Shown(), 1);
    Step(30);  // a second
    EXPECT_EQ(misses->Shown(), 0) << "the cross fades away";
    // A drag turns the island and is no miss.
    Finger(engine::TouchPhase::Began, {300, 360});
    Step();
    Finger(engine::TouchPhase::Moved, {380, 360});
    Step();
    Finger(engine::TouchPhase::Ended, {420, 360});
    Step();
    EXPECT_EQ(misses->Shown(), 0);

    twin::WorldObject* target = island().differences.front().Get();
    ASSERT_TRUE(target);
    TapDifference(*target);
    EXPECT_EQ(misses->Shown(), 0) << "a find is no miss";
    Step(2);
    ASSERT_EQ(rings->RingCount(), 2);
    // One ring in each half of the screen, at the same place of its view.
    std::vector<glm::vec2> at;
    for (const auto& child : rings->gameObject().children()) {
        if (child->name() != "FoundRing") continue;
        at.push_back(child->GetComponent<engine::RectTransform>()->ScreenRect().center());
    }
    ASSERT_EQ(at.size(), 2u);
    EXPECT_LT(at[0].x, 640.0f);
    EXPECT_GE(at[1].x, 640.0f);
    EXPECT_NEAR(at[1].x - at[0].x, 640.0f, 2.0f);
    EXPECT_NEAR(at[1].y, at[0].y, 2.0f);

    // The rest found, the next island starts with no ring left over.
    while (!island().differences.empty()) {
        twin::WorldObject* next = island().differences.front().Get();
        ASSERT_TRUE(next);
        TapDifference(*next);
        Step(12);
    }
    ASSERT_TRUE(WaitForWon());
    Press(ButtonNamed(gm()->endLevelPopUp->gameObject(), "Next"));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(rings->RingCount(), 0);
}

TEST_F(GameSceneTest, AHintTurnsTheIslandTowardItsDifference) {
    Start(FreePlay());
    ASSERT_TRUE(WaitForPlay());
    twin::CameraControl* rig = Rig();
    ASSERT_TRUE(rig);
    ASSERT_FALSE(rig->Turning());
    Press(HintButton());
    twin::WorldObject* hinted = gm()->hint_counter->current_diff.Get();
    ASSERT_TRUE(hinted);
    EXPECT_TRUE(rig->Turning());
    ASSERT_TRUE(RunUntil([&] { return !rig->Turning(); }, 10.0f));
    // The hinted difference now stands on the near side of the island in the left view.
    const glm::vec3 p = hinted->transform().position();
    const glm::vec3 axis(0.0f, p.y, 0.0f);
    EXPECT_LT(rig->cam_01->WorldToViewportPoint(p).z, rig->cam_01->WorldToViewportPoint(axis).z);
    EXPECT_NEAR(rig->cam_01->WorldToViewportPoint(p).x, rig->cam_01->WorldToViewportPoint(axis).x,
                0.05f);
}

}  // namespace
