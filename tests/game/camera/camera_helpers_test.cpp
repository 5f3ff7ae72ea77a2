// The rig's pure helpers and its small companions: ClampAngle, InverseCurve, the centre
// camera's side shift, the sphere limit and the first-frame viewport fix.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/render/camera.h"
#include "game/camera/camera_control.h"
#include "game/camera/camera_fixer.h"
#include "game/camera/camera_side_position.h"
#include "game/camera/inverse_curve.h"
#include "game/camera/limit_camera.h"
#include "rig_fixture.h"
#include "tests/support/test_data.h"

namespace camera_test {
namespace {

using twin::CameraControl;

TEST(ClampAngle, WrapsAnglesIntoSignedRangesAndPicksTheNearerBound) {
    const nlohmann::json cases = twin_test::ReadCases(TWIN_TEST_DATA "/clamp_angle_cases.json");
    // An empty or unreadable list must fail here, because the loop below would otherwise pass
    // without having checked anything.
    ASSERT_TRUE(cases.is_array() && !cases.empty());
    for (const nlohmann::json& c : cases) {
        const float angle = twin_test::Float(c["angle"]), min = twin_test::Float(c["min"]),
                    max = twin_test::Float(c["max"]);
        EXPECT_FLOAT_EQ(CameraControl::ClampAngle(angle, min, max), twin_test::Float(c["want"]))
            << angle << " in " << min << ".." << max << ": " << c["why"].get<std::string>();
    }
}

TEST(InverseCurve, FindsTheInputOfRisingAndFallingCurvesOverTheirOwnKeyRange) {
    struct Case {
        const char* what;
        engine::AnimationCurve curve;
    };
    const Case curves[] = {
        {"rising ease", engine::AnimationCurve::EaseInOut(0, 0, 1, 1)},
        {"falling ease", engine::AnimationCurve::EaseInOut(0, 1, 1, 0)},
        {"rising over 2..5", engine::AnimationCurve::Linear(2, -1, 5, 3)},
        {"three keys", engine::AnimationCurve({{0, 0, 0, 0}, {0.3f, 0.8f, 1, 1}, {1, 1, 0, 0}})},
    };
    for (const Case& c : curves) {
        const auto& keys = c.curve.Keys();
        for (float f : {0.05f, 0.25f, 0.5f, 0.8f, 0.97f}) {
            // The wanted value lies a share f of the way between the end values, which works for
            // falling curves too: from 1 to 0 with f = 0.25 it is 0.75. For the curve over 2..5, f
            // = 0.5 gives the value 1, and its input is 3.5, a time on the scale of the keys and
            // not a share from 0 to 1.
            const float value = keys.front().value + (keys.back().value - keys.front().value) * f;
            const float u = twin::InverseCurve(c.curve, value);
            EXPECT_GE(u, keys.front().time) << c.what;
            EXPECT_LE(u, keys.back().time) << c.what;
            // Putting the input back through Evaluate checks the answer without having to know the
            // exact input for each curve.
            EXPECT_NEAR(c.curve.Evaluate(u), value, 1e-4f) << c.what << " at " << value;
        }
    }
    // Values beyond the ends give the ends.
    const auto ease = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(twin::InverseCurve(ease, 2.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(twin::InverseCurve(ease, -1.0f), 0.0f, 1e-5f);
    // A coarse precision stops early; the answer is still within it.
    EXPECT_NEAR(twin::InverseCurve(engine::AnimationCurve::Linear(0, 0, 1, 1), 0.3f, 0.01f), 0.3f,
                0.01f);
}

TEST(InverseCurve, ACurveWhoseEndsShareATimeReturnsThatTimeAndAnEmptyOneZero) {
    engine::AnimationCurve single;
    single.AddKey(0.7f, 0.2f);
    // With one key the first and last times are the same and there is nothing to search, so the
    // key's time 0.7 comes back even though 0.9 is not a value of the curve.
    EXPECT_FLOAT_EQ(twin::InverseCurve(single, 0.9f), 0.7f);
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(twin::InverseCurve(engine::AnimationCurve(), 0.5f), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no keys"));
}

class CompanionTest : public WorldTest {};

TEST_F(CompanionTest, SideShiftUsesTheVisibleHeightOfEitherKindOfCamera) {
    engine::GameObject* parent = world->CreateGameObject("pivot");
    parent->transform().SetPosition({0, 2, 0});
    engine::GameObject* o = parent->CreateChild("cam");
    auto* cam = o->AddComponent<engine::Camera>();
    cam->SetAspect(2.0f);
    auto* side = o->AddComponent<twin::CameraSidePosition>();
    side->horizontalOffset = 0.25f;
    o->transform().SetLocalPosition({0, 1, -10});

    cam->orthographic = true;
    cam->orthographicSize = 6;
    Step();
    EXPECT_EQ(side->cam(), cam);
    // An orthographic view of size 6 is 12 high and, at aspect 2, 24 wide. A quarter of that puts
    // the camera at x = -6: moving it left moves the picture right.
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, -(12.0f * 2.0f * 0.25f));
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 1.0f) << "y and z stay";
    EXPECT_FLOAT_EQ(o->transform().localPosition().z, -10.0f);

    // Perspective, looking along +Z at the parent's vertical plane 10 units ahead.
    cam->orthographic = false;
    cam->fieldOfView = 90.0f;
    // The previous frame moved x to -6, so the position is put back before the perspective
    // measure.
    o->transform().SetLocalPosition({0, 1, -10});
    // The height at distance d is 2 × d × tan(fieldOfView / 2), here 2 × 10 × tan 45° = 20.
    EXPECT_NEAR(twin::CameraSidePosition::VisibleHeight(*cam), 20.0f, 1e-3f);
    Step();
    EXPECT_NEAR(o->transform().localPosition().x, -(20.0f * 2.0f * 0.25f), 1e-3f);

    // Looking away from the plane: no height, no shift.
    o->transform().SetLocalRotation(engine::AngleAxis(180.0f, glm::vec3(0, 1, 0)));
    o->transform().SetLocalPosition({0, 1, -10});
    // Turned round, the camera at z = -10 looks along -Z and the parent's plane lies behind it.
    // The result has to be 0 and not a negative height, which would shift the camera to the wrong
    // side.
    EXPECT_FLOAT_EQ(twin::CameraSidePosition::VisibleHeight(*cam), 0.0f);
    // Looking straight down: no vertical plane faces it.
    o->transform().SetLocalRotation(engine::AngleAxis(90.0f, glm::vec3(1, 0, 0)));
    EXPECT_FLOAT_EQ(twin::CameraSidePosition::VisibleHeight(*cam), 0.0f);
}

TEST_F(CompanionTest, OnATallScreenTheSideShiftLowersTheCameraInsteadAndTurnsBack) {
    engine::GameObject* o = world->CreateGameObject("cam");
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 6;
    cam->SetAspect(0.5f);
    auto* side = o->AddComponent<twin::CameraSidePosition>();
    side->horizontalOffset = -0.2f;
    o->transform().SetLocalPosition({0, 1, -10});
    Step();
    // Upright: no move aside, and the camera goes down so the island stands high.
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.0f);
    const float lowered = o->transform().localPosition().y;
    EXPECT_LT(lowered, 1.0f);
    Step();
    // The component must keep the height from before its shift: lowering the current position
    // again in each frame would make the camera sink without end.
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, lowered) << "applied once, not per frame";
    // Turned to landscape: aside again, and the height it had before.
    cam->SetAspect(2.0f);
    Step();
    // The offset is negative here, so x is -(12 × 2 × -0.2) = 4.8, to the other side than in the
    // test above.
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, -(12.0f * 2.0f * -0.2f));
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 1.0f);
}

TEST_F(CompanionTest, LimitCameraKeepsItsObjectInsideTheSphere) {
    engine::GameObject* o = world->CreateGameObject("cam");
    o->AddComponent<twin::LimitCamera>()->radius = 10;
    struct Case {
        glm::vec3 at, want;
    };
    // (30, 0, 40) is 50 from the origin, so it is scaled by 10 / 50 to (6, 0, 8); (3, 4, 0) is 5
    // away and stays. The origin itself has no direction and must come through without a division
    // by its zero length.
    for (const Case& c : {Case{{30, 0, 40}, {6, 0, 8}}, Case{{3, 4, 0}, {3, 4, 0}},
                          Case{{0, 0, 0}, {0, 0, 0}}, Case{{0, -25, 0}, {0, -10, 0}}}) {
        o->transform().SetPosition(c.at);
        Step();
        const glm::vec3 p = o->transform().position();
        EXPECT_NEAR(glm::distance(p, c.want), 0.0f, 1e-4f)
            << c.at.x << "," << c.at.y << "," << c.at.z;
    }
}

TEST_F(CompanionTest, CameraFixerHoldsTheLeftHalfUntilTheFirstRenderThenRestoresAndLeaves) {
    engine::GameObject* o = world->CreateGameObject("cam");
    auto* cam = o->AddComponent<engine::Camera>();
    cam->rect = {0.1f, 0.2f, 0.8f, 0.6f};
    o->AddComponent<twin::CameraFixer>();
    Step();
    EXPECT_EQ(cam->rect, glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
    Step(3);  // headless: nothing renders, the fix holds
    EXPECT_EQ(cam->rect, glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));

    // The render event is raised by hand because no frame is drawn here. The old rect is back as
    // soon as the callback returns; the component itself is only expected to be gone after one
    // more frame.
    cam->onPostRender.Invoke(*cam);
    EXPECT_EQ(cam->rect, glm::vec4(0.1f, 0.2f, 0.8f, 0.6f));
    Step();
    EXPECT_EQ(o->GetComponent<twin::CameraFixer>(), nullptr);
    cam->rect = {0.3f, 0.3f, 0.3f, 0.3f};
    cam->onPostRender.Invoke(*cam);  // a later render changes nothing
    EXPECT_EQ(cam->rect, glm::vec4(0.3f, 0.3f, 0.3f, 0.3f));
}

}  // namespace
}  // namespace camera_test
