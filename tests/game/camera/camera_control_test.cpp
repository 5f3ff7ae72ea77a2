// The in-game rig on the real frame loop: drags and pinches through injected fingers, the
// gyroscope sway, the zoom range fitted to islands, angle changes and the merge of the views.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/render/camera.h"
#include "game/camera/camera_side_position.h"
#include "game/generation/island.h"
#include "game/generation/island_generator.h"
#include "game/generation/island_properties.h"
#include "game/services/service_journal.h"
#include "rig_fixture.h"

namespace camera_test {
namespace {

using engine::TouchPhase;
using twin::CameraControl;

// Gives the pivot's tilt as a signed angle so that it can be compared with rotZ_min and rotZ_max.
// Euler angles may read back as 0 to 360, where a tilt of -10 shows as 350; 350 - 360 gives -10
// again.
float PitchOf(const engine::GameObject& pivot) {
    float x = pivot.transform().localEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
}

// ---- Turning -------------------------------------------------------------------------------

TEST_F(RigTest, AHorizontalDragSetsTheYawSpeedWhichCarriesOnAfterTheFingerLifts) {
    Finger(1, TouchPhase::Began, {600, 360});
    Step();
    EXPECT_FLOAT_EQ(control->CurrentYawSpeed(), 0.0f) << "a finger going down moves nothing";

    const float dx = 40.0f;
    Finger(1, TouchPhase::Moved, {600 + dx, 360});
    Step();
    // The drag is added, then damped once in the same frame.
    const float speed = -dx * twin::Settings::IslandDragSpeed() * (1.0f - 3.0f * kDt);
    EXPECT_NEAR(control->CurrentYawSpeed(), speed, 1e-4f);
    EXPECT_NEAR(control->CurrentYaw(), speed * kDt, 1e-5f);
    // The yaw pivot turns the other way round from the accumulated yaw.
    EXPECT_NEAR(engine::DeltaAngle(0.0f, rig.root->transform().eulerAngles().y),
                -control->CurrentYaw(), 1e-3f);

    Finger(1, TouchPhase::Ended, {600 + dx, 360});
    float lastSpeed = std::fabs(control->CurrentYawSpeed());
    float lastYaw = control->CurrentYaw();
    // Damping takes a share of the speed in each frame, so its size must fall strictly while the
    // yaw goes on the same way. A drag to the right gives a negative speed, so the yaw falls.
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_LT(std::fabs(control->CurrentYawSpeed()), lastSpeed) << "frame " << i;
        EXPECT_LT(control->CurrentYaw(), lastYaw) << "inertia keeps turning, frame " << i;
        lastSpeed = std::fabs(control->CurrentYawSpeed());
        lastYaw = control->CurrentYaw();
    }
    Step(300);
    EXPECT_NEAR(control->CurrentYawSpeed(), 0.0f, 1e-3f);
}

TEST_F(RigTest, DragsDoNothingWhileUserControlIsOff) {
    control->allow_user_control = false;
    const float pitchBefore = control->TargetPitch();
    control->rotZ_defaultAngle = pitchBefore;  // so that easing alone moves nothing
    Finger(1, TouchPhase::Began, {600, 360});
    Step();
    Finger(1, TouchPhase::Moved, {700, 260});
    Step();
    EXPECT_FLOAT_EQ(control->CurrentYawSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(control->TargetPitch(), pitchBefore);
}

TEST_F(RigTest, TheYawSpeedNeverExceeds1200EvenWithBoostOrAWildDrag) {
    control->rotY_boost_speed = 1e6f;
    control->rotY_apply_boost = true;
    for (int i = 0; i < 20; ++i) {
        Step();
        ASSERT_LE(std::fabs(control->CurrentYawSpeed()), 1200.0f) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(control->CurrentYawSpeed(), -1200.0f);

    control->rotY_apply_boost = false;
    Step(600);
    Finger(1, TouchPhase::Began, {10, 360});
    Step();
    Finger(1, TouchPhase::Moved, {-1e6f, 360});  // a leftward fling of absurd size
    Step();
    // Exactly 1200 after a frame that also damps: the limit is applied after the damping,
    // otherwise the value would be 1200 × (1 - 3 × kDt).
    EXPECT_FLOAT_EQ(control->CurrentYawSpeed(), 1200.0f);
}

TEST_F(RigTest, CorrectRotationEasesTheYawBackToZeroTheShortWay) {
    control->rotY_apply_boost = true;
    Step(60);
    control->rotY_apply_boost = false;
    Step(600);
    const float yaw = control->CurrentYaw();
    ASSERT_GT(std::fabs(engine::DeltaAngle(yaw, 0.0f)), 20.0f) << "the boost turned the island";
    // The yaw is an accumulated angle and need not lie within one turn, so zero here means the
    // nearest whole turn. From -370 the short way is 10 degrees to -360; going back to plain 0
    // would be 370 degrees and break the half-turn limit below.
    control->correct_rotation = true;
    Step(600);
    EXPECT_NEAR(engine::DeltaAngle(control->CurrentYaw(), 0.0f), 0.0f, 0.05f);
    // Never more than half a turn of travel.
    EXPECT_LE(std::fabs(control->CurrentYaw() - yaw), 180.0f + 1e-3f);
}

// ---- Tilting -------------------------------------------------------------------------------

TEST_F(RigTest, AVerticalDragTiltsWithinTheLimitsAndThePivotFollowsSmoothly) {
    Finger(1, TouchPhase::Began, {600, 400});
    Step();
    const float before = control->TargetPitch();
    const float pivotBefore = PitchOf(*control->pivotX);
    Finger(1, TouchPhase::Moved, {600, 300});  // 100 px down
    Step();
    const float target = control->TargetPitch();
    EXPECT_NEAR(target, before + 100.0f * control->rotZ_speed * kDt, 1e-3f);
    const float pivotAfterOne = PitchOf(*control->pivotX);
    // TargetPitch takes the whole drag at once, while the pivot closes only part of the gap in a
    // frame. Both bounds are needed: the first fails if the pivot stands still, the second if it
    // jumps to the target.
    EXPECT_LT(std::fabs(pivotAfterOne - target), std::fabs(pivotBefore - target))
        << "eases toward the target";
    EXPECT_GT(std::fabs(pivotAfterOne - target), 0.1f) << "not at once";
    Step(300);  // the finger rests
    EXPECT_NEAR(PitchOf(*control->pivotX), control->TargetPitch(), 0.01f);

    // Drags far past the range show that the target itself is clamped, not only the pivot that
    // follows it: up ends at rotZ_min, down at rotZ_max.
    Finger(1, TouchPhase::Moved, {600, 1e5f});  // far up
    Step();
    EXPECT_FLOAT_EQ(control->TargetPitch(), control->rotZ_min);
    Finger(1, TouchPhase::Moved, {600, -1e5f});
    Step();
    EXPECT_FLOAT_EQ(control->TargetPitch(), control->rotZ_max);
}

TEST_F(RigTest, ThePitchPivotNeverLeavesItsRangeEvenWithGyroSway) {
    engine::Input& input = engine::Input::Current();
    for (int i = 0; i < 400; ++i) {
        const float s = (i / 40) % 2 == 0 ? 1.0f : -1.0f;  // big swings both ways
        input.InjectGyro(glm::vec3(30.0f * s, -20.0f * s, 0.0f));
        // User control goes off for frames 100 to 199, because the tilt then eases toward
        // rotZ_defaultAngle instead of following the drags, and the limits must hold in both
        // modes.
        if (i == 100) control->allow_user_control = false;
        if (i == 200) control->allow_user_control = true;
        Step();
        const float pitch = PitchOf(*control->pivotX);
        ASSERT_GE(pitch, control->rotZ_min - 1e-3f) << "frame " << i;
        ASSERT_LE(pitch, control->rotZ_max + 1e-3f) << "frame " << i;
        ASSERT_GE(control->gyroOffset.z, control->gyroOffsetZ_min - 1e-3f) << "frame " << i;
        ASSERT_LE(std::fabs(control->gyroOffset.y), control->gyroOffsetY_range + 1e-3f);
    }
}

TEST_F(RigTest, WithUserControlOffThePitchSettlesAtTheMinimumWhenTheRestingAngleIsBelowIt) {
    control->rotZ_defaultAngle = 9.5f;  // the new component's value, under rotZ_min 10
    // With control off the pivot eases toward rotZ_defaultAngle, but the range still wins: a rest
    // at 9.5 stops at 10. A resting angle inside the range, 20 below, is reached as given.
    control->allow_user_control = false;
    Step(900);
    EXPECT_NEAR(PitchOf(*control->pivotX), control->rotZ_min, 1e-3f);
    control->rotZ_defaultAngle = 20.0f;
    Step(900);
    EXPECT_NEAR(PitchOf(*control->pivotX), 20.0f, 0.01f);
}

// ---- Gyroscope -----------------------------------------------------------------------------

TEST_F(RigTest, GyroRateSwaysTheViewAndTurningThePreferenceOffSnapsItBackInOneFrame) {
    engine::Input::Current().InjectGyro(glm::vec3(0.4f, 0.2f, 0.0f));
    Step();
    // Added once per frame as it stands (not scaled by the frame time), then eased to rest.
    const float ease = 1.0f - 0.5f * kDt;
    EXPECT_NEAR(control->gyroOffset.z, -0.2f * ease, 1e-5f);
    EXPECT_NEAR(control->gyroOffset.y, -0.1f * ease, 1e-5f);

    twin::Settings::GyroEnabled(false);
    // One frame is enough: with the preference off the offset is set to zero rather than eased, so
    // the root's yaw is again the accumulated yaw with its sign turned and no sway left in it.
    Step();
    EXPECT_EQ(control->gyroOffset, glm::vec3(0.0f));
    EXPECT_NEAR(engine::DeltaAngle(0.0f, rig.root->transform().eulerAngles().y),
                -control->CurrentYaw(), 1e-3f);
    // The preference is set through a static call and does not belong to this rig, so it is turned
    // back on for the tests that run later.
    twin::Settings::GyroEnabled(true);
}

// ---- Zoom ----------------------------------------------------------------------------------

struct PinchCase {
    const char* what;
    int fingers;
    bool changes;
};

TEST_F(RigTest, OnlyExactlyTwoFingersZoomAndAllViewsShareTheSize) {
    const PinchCase cases[] = {
        {"one finger", 1, false}, {"two fingers", 2, true}, {"three fingers", 3, false}};
    // An island wide enough that the whole pinch stays inside the zoom range.
    control->UpdateMaxZooom(10.0f);
    for (const PinchCase& c : cases) {
        SCOPED_TRACE(c.what);
        rig.cam_01->orthographicSize = 9.0f;
        for (int f = 0; f < c.fingers; ++f)
            Finger(f, TouchPhase::Began, {500.0f + 100 * f, 360});
        Step();
        // Every finger moves away from the first one by 20 px more per finger.
        for (int f = 0; f < c.fingers; ++f) {
            // Finger 0 stays at 500, finger 1 goes from 600 to 620 and finger 2 from 700 to 740.
            // With three fingers the distances change as well, so an unchanged size shows that the
            // finger count decides, not the movement.
            Finger(f, TouchPhase::Moved, {500.0f + 120 * f, 360});
        }
        Step();
        if (c.changes) {
            // 100 px apart became 120: 20 px of spread zoom in by 20 × 0.05.
            EXPECT_NEAR(rig.cam_01->orthographicSize, 9.0f - 20.0f * control->orthoZoomSpeedMobile,
                        1e-4f);
        } else {
            EXPECT_FLOAT_EQ(rig.cam_01->orthographicSize, 9.0f);
        }
        if (c.changes) {
            EXPECT_FLOAT_EQ(rig.cam_02->orthographicSize, rig.cam_01->orthographicSize);
            EXPECT_FLOAT_EQ(rig.cam_center->orthographicSize, rig.cam_01->orthographicSize);
        }
        for (int f = 0; f < c.fingers; ++f) {
            Finger(f, TouchPhase::Ended, {500.0f + 120 * f, 360});
        }
        Step(2);
    }
}

TEST_F(RigTest, APinchStillTurnsAndTiltsByTheAverageFingerMovement) {
    control->UpdateMaxZooom(10.0f);
    rig.cam_01->orthographicSize = 9.0f;
    Finger(0, TouchPhase::Began, {500, 360});
    Finger(1, TouchPhase::Began, {700, 360});
    Step();
    const float pitch = control->TargetPitch();
    Finger(0, TouchPhase::Moved, {530, 340});  // (+30, -20)
    Finger(1, TouchPhase::Moved, {770, 340});  // (+70, -20): average (+50, -20), 40 px spread
    Step();
    // Turning and tilting use the mean of the finger movements, (30 + 70) / 2 = 50 px sideways,
    // while zoom uses the change in distance, 200 to 240 px. The yaw therefore gets 50 and not the
    // sum of 100.
    EXPECT_NEAR(control->CurrentYawSpeed(),
                -50.0f * twin::Settings::IslandDragSpeed() * (1.0f - 3.0f * kDt), 1e-4f);
    EXPECT_NEAR(control->TargetPitch(), pitch + 20.0f * control->rotZ_speed * kDt, 1e-4f);
    EXPECT_NEAR(rig.cam_01->orthographicSize, 9.0f - 40.0f * control->orthoZoomSpeedMobile, 1e-4f);
}

TEST_F(RigTest, PinchZoomStaysBetweenTheSmallestAndTheIslandsLargestSize) {
    Finger(0, TouchPhase::Began, {600, 360});
    Finger(1, TouchPhase::Began, {680, 360});
    Step();
    // The distance grows from 80 to 1280 px. At 0.05 per pixel that asks for 60 units of zoom in,
    // far more than the range holds, so the size stops at Zoom_Min. The second move, down to 1 px,
    // overshoots the other end in the same way.
    Finger(0, TouchPhase::Moved, {0, 360});
    Finger(1, TouchPhase::Moved, {1280, 360});
    Step();
    EXPECT_FLOAT_EQ(rig.cam_01->orthographicSize, control->Zoom_Min);
    Finger(0, TouchPhase::Moved, {640, 360});
    Finger(1, TouchPhase::Moved, {641, 360});
    Step();
    EXPECT_FLOAT_EQ(rig.cam_01->orthographicSize, control->ZoomMax());
}

TEST_F(RigTest, TheZoomEventIsSentOnceAndOnlyForAPinchThatChangesTheDistance) {
    struct Case {
        bool ftue;
        const char* name;
    };
    for (const Case& c : {Case{false, "UsedZoom"}, Case{true, "ftue_UsedZoom"}}) {
        SCOPED_TRACE(c.name);
        // A new rig: the event is once per rig.
        NewWorld();
        // rig and control are replaced together, because the old pointers belong to the world from
        // before NewWorld.
        rig = twin::CameraRigBuilder::Build(*world);
        control = rig.control;
        Step();
        twin::Settings::FTUE = c.ftue;
        std::vector<std::string> events;
        // The callback holds events by reference. listen is declared after events and so is
        // destroyed before it at the end of each round.
        engine::ScopedConnection listen = CameraControl::OnAnalyticsEvent.Subscribe(
            [&](const std::string& e) { events.push_back(e); });

        Finger(0, TouchPhase::Began, {500, 360});
        Finger(1, TouchPhase::Began, {700, 360});
        Step();
        Finger(0, TouchPhase::Moved, {540, 380});  // both move alike: the distance holds
        Finger(1, TouchPhase::Moved, {740, 380});
        Step();
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(control->SentZoomEvent());

        Finger(0, TouchPhase::Moved, {520, 380});
        Step();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], c.name);
        // The whole journal is compared, so in the second round too it must start without
        // analytics lines; a leftover UsedZoom from the first round would fail here.
        EXPECT_EQ(twin::ServiceJournal::Lines("analytics"),
                  std::vector<std::string>{std::string("analytics LogEvent ") + c.name});
        Finger(0, TouchPhase::Moved, {500, 380});
        Finger(1, TouchPhase::Moved, {780, 380});
        Step();
        EXPECT_EQ(events.size(), 1u) << "once per rig";
        EXPECT_EQ(twin::ServiceJournal::Lines("analytics").size(), 1u);
        Finger(0, TouchPhase::Ended, {500, 380});
        Finger(1, TouchPhase::Ended, {780, 380});
        Step();
    }
}

// ---- Zoom range per island -------------------------------------------------------------------

struct IslandCase {
    const char* what;
    glm::ivec2 screen;
    glm::vec3 extents;
    float zoomMax;  // worked out by hand from the view's aspect, the margin 1.08 and the floor 3.5
};

TEST_F(WorldTest, TheZoomRangeIsFittedToEachGeneratedIsland) {
    const IslandCase cases[] = {
        // Half of 2560x720: aspect 1.78, tall enough: the extent itself, with the margin.
        {"wide views, large island", {2560, 720}, {12, 3, 9}, 12.96f},
        {"wide views, tiny island: the floor holds", {2560, 720}, {2, 1, 1}, 3.5f},
        // Half of 1280x720: aspect 0.889: the width must fit, 12 / 0.889 × 1.08.
        {"narrow views", {1280, 720}, {9, 4, 12}, 14.58f},
        // A portrait screen stacks the views: 720x640 each, aspect 1.125.
        {"portrait", {720, 1280}, {5, 2, 4}, 5.4f},
        {"portrait, tiny island", {720, 1280}, {2, 1, 1}, 3.5f},
        // A tall phone: 1080x1170 each, aspect 0.923: 5 / 0.923 × 1.08.
        {"tall phone", {1080, 2340}, {5, 2, 4}, 5.85f},
    };
    for (const IslandCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetScreen(c.screen.x, c.screen.y);
        NewWorld();
        twin::CameraRigParts rig = twin::CameraRigBuilder::Build(*world);
        engine::GameObject* islandObject = world->CreateGameObject("Island");
        auto* island = islandObject->AddComponent<twin::Island>();
        auto* generator = islandObject->AddComponent<twin::IslandGenerator>();
        island->bounds.extents = c.extents;
        island->bounds.center = glm::vec3(0.5f, -0.75f, 0.25f);
        twin::IslandProperties props;
        props.radius = 5;

        // The control is not called directly: the announcement has to reach the rig that was built
        // before it. The fitted range comes from the bounds of the Island on the same object, so
        // these are filled in first.
        generator->AnnounceIsland(props);
        EXPECT_NEAR(rig.control->ZoomMax(), c.zoomMax, 1e-3f);
        // The look point is the middle of what was built, whatever hangs under the rock.
        EXPECT_FLOAT_EQ(rig.control->offset_y_to, -0.75f);
        EXPECT_EQ(rig.control->Stacked(), c.screen.y > c.screen.x);

        // With user control off every view eases out to the new largest size.
        rig.control->allow_user_control = false;
        Step(600);
        for (engine::Camera* cam : {rig.cam_01, rig.cam_02}) {
            EXPECT_NEAR(cam->orthographicSize, c.zoomMax, 1e-2f);
        }
        // Full screen against half of it: twice the size keeps the island's scale.
        const float centre = c.screen.y > c.screen.x ? 2.0f * c.zoomMax : c.zoomMax;
        // Stacked, the centre view covers the height of two views, so for 5.4 it eases to 10.8.
        // Its tolerance is doubled along with the size.
        EXPECT_NEAR(rig.cam_center->orthographicSize, centre, 2e-2f);
        EXPECT_NEAR(rig.control->offset_y, rig.control->offset_y_to, 1e-2f);
    }
}

TEST_F(WorldTest, AGeneratedIslandWithoutARecordLeavesTheZoomRangeAlone) {
    twin::CameraRigParts rig = twin::CameraRigBuilder::Build(*world);
    const float before = rig.control->ZoomMax();
    engine::LogCapture log;
    rig.control->HandleGeneratedIsland(twin::GeneratedIsland{});
    EXPECT_FLOAT_EQ(rig.control->ZoomMax(), before);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no Island record"));
}

// ---- Look point, angle modifier and height -----------------------------------------------------

TEST_F(RigTest, EveryViewLooksAtThePointAboveTheIslandCentreWhateverTheTurnAndTilt) {
    control->rotY_apply_boost = true;
    engine::Input::Current().InjectGyro(glm::vec3(0.3f, -0.4f, 0.0f));
    for (int i = 0; i < 90; ++i) {
        Step();
        for (engine::Camera* cam : {rig.cam_01, rig.cam_02, rig.cam_center}) {
            // Each camera stands 60 units back from the look point along its own view direction,
            // so going 60 forward must end on the island's vertical axis however the pivots are
            // turned.
            const glm::vec3 look = cam->transform().position() + cam->transform().forward() * 60.0f;
            ASSERT_NEAR(look.x, 0.0f, 1e-3f) << cam->gameObject().name() << " frame " << i;
            ASSERT_NEAR(look.z, 0.0f, 1e-3f) << cam->gameObject().name() << " frame " << i;
            // The look height is put together from three parts: the raise made by GoUp, the eased
            // height of the island's centre, and a share of zoom_ratio_offset_y taken off
            // according to the zoom.
            const float height = control->elevation + control->offset_y -
                                 control->zoom_ratio_lerp * control->zoom_ratio_offset_y;
            ASSERT_NEAR(look.y, height, 1e-3f);
        }
    }
}

TEST_F(RigTest, TheAngleModifierTurnsTheTwoViewsApartAndBack) {
    // Heading of a camera in degrees from its forward vector: (0, 0, 1) gives 0 and (1, 0, 0)
    // gives 90. Reading the world direction takes in the pivots above the camera as well.
    auto yawOf = [](const engine::Camera* cam) {
        const glm::vec3 f = cam->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    engine::RoutineHandle h = control->StartRoutine(control->ChangeAngleModifier(20.0f));
    const double start = GameTime();
    while (h.Running())
        Step();
    EXPECT_NEAR(GameTime() - start, control->change_angle_duration, 2 * kDt);
    EXPECT_FLOAT_EQ(control->AngleModifier(), 20.0f);
    // The routine has set the modifier; one more frame makes sure that the cameras have been
    // turned by its final value before they are read.
    Step();
    // The first view turns by +20 and the second by -20, so they stand 40 apart, while the centre
    // camera takes no part and is 20 from the first.
    EXPECT_NEAR(engine::DeltaAngle(yawOf(rig.cam_02), yawOf(rig.cam_01)), 40.0f, 1e-2f);
    EXPECT_NEAR(engine::DeltaAngle(yawOf(rig.cam_center), yawOf(rig.cam_01)), 20.0f, 1e-2f);

    control->RemoveAngleModifier();
    Step(90);
    EXPECT_FLOAT_EQ(control->AngleModifier(), 0.0f);
    EXPECT_NEAR(engine::DeltaAngle(yawOf(rig.cam_02), yawOf(rig.cam_01)), 0.0f, 1e-2f);
}

TEST_F(RigTest, GoUpRaisesTheViewWithControlOffAndGoDownBringsBothBack) {
    engine::RoutineHandle up = control->StartRoutine(control->GoUp());
    // These flags are read before a frame has passed: starting the routine runs its first part at
    // once, up to its first wait, so user control is already off when the next frame begins.
    EXPECT_FALSE(control->allow_user_control);
    EXPECT_TRUE(control->correct_rotation);
    while (up.Running())
        Step();
    EXPECT_FLOAT_EQ(control->elevation, control->up_top);
    EXPECT_FALSE(control->correct_rotation);
    EXPECT_FALSE(control->allow_user_control) << "user control stays off until GoDown";

    engine::RoutineHandle down = control->StartRoutine(control->GoDown());
    while (down.Running())
        Step();
    EXPECT_FLOAT_EQ(control->elevation, 0.0f);
    EXPECT_TRUE(control->allow_user_control);
}

// ---- Merging the views
// ---------------------------------------------------------------------------

TEST_F(RigTest, CloseWaitsForTheZoomOutThenMergesTheViewsInOneSecond) {
    // Starting at the smallest size gives Close something to wait for. With user control off the
    // views ease outward by themselves, and the separation stays at 0 until they have done so.
    rig.cam_01->orthographicSize = control->Zoom_Min;
    control->allow_user_control = false;
    engine::RoutineHandle close = control->StartRoutine(control->Close());
    double mergeStart = -1;
    while (close.Running()) {
        Step();
        if (control->Separation() == 0.0f) {
            continue;
        }
        if (mergeStart < 0) {
            // The frame that shows the first movement has already advanced it, so the start lies
            // one frame earlier.
            mergeStart = GameTime() - kDt;
            // Easing only approaches ZoomMax, so the merge may begin once the size is within 0.1
            // of it.
            EXPECT_GE(rig.cam_01->orthographicSize, control->ZoomMax() - 0.1f - 1e-4f)
                << "the merge began before the views were zoomed out";
        }
        ASSERT_LT(GameTime(), 10.0) << "the merge never ended";
    }
    ASSERT_GE(mergeStart, 0.0);
    EXPECT_NEAR(GameTime() - mergeStart, 1.0, 3 * kDt) << "time 0.5 over split_duration 2";
    EXPECT_EQ(control->Separation(), 1.0f);
    EXPECT_FALSE(control->Is_split());

    // Merged, the views keep meeting in the middle as the zoom goes on easing.
    for (int i = 0; i < 3; ++i) {
        Step();
        // orthographicSize is half the height of the view, and times the aspect it is half the
        // width. Moving the two cameras by that much in opposite directions brings each island to
        // the shared edge.
        const float w = rig.cam_01->orthographicSize * rig.cam_01->aspect();
        EXPECT_FLOAT_EQ(rig.cam_01->transform().localPosition().x, -w);
        EXPECT_FLOAT_EQ(rig.cam_02->transform().localPosition().x, w);
    }

    control->SetSingleCamera(true);
    EXPECT_TRUE(rig.cam_center->enabled());
    EXPECT_FALSE(rig.cam_01->enabled());
    EXPECT_FALSE(rig.cam_02->enabled());
    control->OpenImmediate();
    control->SetSingleCamera(false);
    EXPECT_EQ(control->Separation(), 0.0f);
    EXPECT_TRUE(control->Is_split());
    EXPECT_EQ(rig.cam_01->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(rig.cam_02->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(rig.cam_center->enabled());
    EXPECT_TRUE(rig.cam_01->enabled() && rig.cam_02->enabled());
}

TEST_F(RigTest, DuringTheMergeTheViewsSlideByTheWidthTakenAtItsStart) {
    control->allow_user_control = false;
    engine::RoutineHandle close = control->StartRoutine(control->Close());
    const float w0 = rig.cam_01->orthographicSize * rig.cam_01->aspect();
    Step(10);
    ASSERT_TRUE(close.Running());
    const float sep = control->Separation();
    // Both bounds matter: the position is divided by the separation below, and at 1 the rule for
    // merged views applies, which does follow the zoom.
    ASSERT_GT(sep, 0.0f);
    ASSERT_LT(sep, 1.0f);
    // Zoom in by hand mid-merge: the slide does not follow.
    control->allow_user_control = true;
    rig.cam_01->orthographicSize = control->Zoom_Min;
    Step();
    // Position over separation leaves the full slide width, free of how far the merge has come. It
    // must still be w0 and not the narrower width that Zoom_Min would give.
    EXPECT_NEAR(rig.cam_01->transform().localPosition().x / control->Separation(), -w0, 1e-3f);
    EXPECT_NEAR(rig.cam_02->transform().localPosition().x / control->Separation(), w0, 1e-3f);
}

TEST_F(RigTest, APortraitScreenStacksTheViewsAndMergesThemUpAndDown) {
    SetScreen(1080, 2340);
    Step();
    ASSERT_TRUE(control->Stacked());
    EXPECT_EQ(rig.cam_01->rect, glm::vec4(0.0f, 0.5f, 1.0f, 0.5f));  // the first view on top
    EXPECT_EQ(rig.cam_02->rect, glm::vec4(0.0f, 0.0f, 1.0f, 0.5f));
    control->allow_user_control = false;
    engine::RoutineHandle close = control->StartRoutine(control->Close());
    Step(120);
    ASSERT_FALSE(close.Running());
    // Each island slides to the seam: the top view's camera rises by half a view's height.
    const float h = rig.cam_01->orthographicSize;
    EXPECT_NEAR(rig.cam_01->transform().localPosition().y, h, 1e-3f);
    EXPECT_NEAR(rig.cam_02->transform().localPosition().y, -h, 1e-3f);
    EXPECT_FLOAT_EQ(rig.cam_01->transform().localPosition().x, 0.0f);
    // The island meets itself across the seam: a point as far under the top view's bottom
    // edge as it is under the bottom view's top edge, so the two halves make one picture.
    const glm::vec3 look(0.0f, control->offset_y, 0.0f);
    // Viewport y is 0 at the bottom edge and 1 at the top. If the point is 0.05 below the top
    // view, inTop is -0.05 and inBottom must be 0.95, and -0.05 = 0.95 - 1.
    const float inTop = rig.cam_01->WorldToViewportPoint(look).y;
    const float inBottom = rig.cam_02->WorldToViewportPoint(look).y;
    EXPECT_NEAR(inTop, inBottom - 1.0f, 1e-3f);
    // Stacked, both islands sit a little low, clear of the title over the top view.
    EXPECT_LT(inTop, 0.0f);
    EXPECT_GT(inTop, -0.1f);

    // Turned to landscape mid-level: side by side again, still merged.
    SetScreen(1280, 720);
    // The layout is worked out anew in the frame after the screen changes. As the views are
    // merged, the shift has to go from y to x, and the old y shift must be cleared or the halves
    // would no longer meet.
    Step();
    EXPECT_FALSE(control->Stacked());
    EXPECT_EQ(rig.cam_01->rect, glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_NEAR(rig.cam_01->transform().localPosition().x,
                -rig.cam_01->orthographicSize * rig.cam_01->aspect(), 1e-3f);
    EXPECT_FLOAT_EQ(rig.cam_01->transform().localPosition().y, 0.0f);
}

TEST_F(RigTest, OpenSlidesBackFromWhereTheMergeStandsAndANewSplitStopsTheOldOne) {
    control->allow_user_control = false;
    engine::RoutineHandle close = control->StartRoutine(control->Close());
    Step(20);
    ASSERT_TRUE(close.Running());
    const float reached = control->Separation();
    // Open is started while Close still runs. Both drive the same separation, so Open has to end
    // Close and go on from the value reached, not from 1.
    engine::RoutineHandle open = control->StartRoutine(control->Open());
    Step();
    EXPECT_LT(control->Separation(), reached) << "the merge was stopped, not fought";
    while (open.Running())
        Step();
    EXPECT_EQ(control->Separation(), 0.0f);
    // A Close that was still alive would push the separation up again after Open has finished;
    // these extra frames would show it.
    Step(5);
    EXPECT_EQ(control->Separation(), 0.0f);
    EXPECT_NEAR(rig.cam_01->transform().localPosition().x, 0.0f, 1e-5f);
}

TEST_F(RigTest, TheCentreCameraShiftsSidewaysByItsOffset) {
    control->SetSingleCamera(true);
    control->camCenterOffset(0.25f);
    Step();
    EXPECT_FLOAT_EQ(rig.side->horizontalOffset, 0.25f);
    // A quarter of the visible width to the left puts the island a quarter to the right.
    const glm::vec3 centre = rig.cam_center->WorldToViewportPoint(glm::vec3(0, 3, 0));
    EXPECT_NEAR(centre.x, 0.75f, 0.01f);
    control->camCenterOffset(0.0f);
    Step();
    EXPECT_NEAR(rig.cam_center->WorldToViewportPoint(glm::vec3(0, 3, 0)).x, 0.5f, 0.01f);
}

TEST_F(WorldTest, EmptyCurvesAndAnInvertedZoomRangeFallBackWithAWarning) {
    engine::GameObject* o = world->CreateGameObject("bare rig");
    // The object is inactive while the component is added, so Zoom_Max can be set before the
    // control starts up and checks its range.
    o->SetActive(false);
    auto* control = o->AddComponent<CameraControl>();
    control->Zoom_Max = 5;  // below Zoom_Min 7
    o->SetActive(true);
    // The capture begins after the activation and before the first frame, so the warnings are
    // expected from that frame and not from SetActive.
    engine::LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Zoom_Max"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "splitCurve has no keys"));
    // The bad pair is repaired and not merely reported: 5 against 7 would leave a clamp with its
    // upper bound below its lower one.
    EXPECT_GT(control->Zoom_Max, control->Zoom_Min);
    // Without cameras the merge still ends.
    engine::RoutineHandle close = control->StartRoutine(control->Close());
    Step(120);
    EXPECT_FALSE(close.Running());
    EXPECT_EQ(control->Separation(), 1.0f);
}

}  // namespace
}  // namespace camera_test
