// Camera maths, headless: projections, the point conversions and their round trips, viewport
// rectangles and layer masks.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// Holds the camera's conversions to account, first against each other over six parametrised
// setups, then against values worked out by hand, and goes on to pixel rectangles, layer masks and
// the list of live cameras. The parametrised tests build one camera per case, spread sample points
// over its view and require every conversion to agree on them. The fixture tests create cameras as
// they need them. Both kinds set the static screen size to 1280x720 before a test and put the old
// one back afterwards, because cameras share it across tests.
void ExpectVec(const glm::vec3& got, const glm::vec3& want, float tolerance,
               const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// One camera setup. The rectangle is x, y, width, height as fractions of the target, so {0.5, 0,
// 0.5, 1} is the right half of the screen.
struct CameraCase {
    const char* label;
    bool orthographic;
    glm::vec4 rect;
    glm::vec3 position;
    glm::vec3 euler;  // degrees
};
// GoogleTest finds this by argument-dependent lookup when it reports a parameter, so it has to
// stay in the same namespace as CameraCase.
void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << c.label;
}

class CameraMaths : public testing::TestWithParam<CameraCase> {
protected:
    void SetUp() override {
        // Saved before it is overwritten, since TearDown can only restore what was read here.
        m_savedScreen = Camera::ScreenSize();
        Camera::SetScreenSize(1280, 720);
        const CameraCase& c = GetParam();
        GameObject* o = m_world.CreateGameObject("cam");
        o->transform().SetPosition(c.position);
        o->transform().SetRotation(EulerToQuat(c.euler));
        m_camera = o->AddComponent<Camera>();
        m_camera->orthographic = c.orthographic;
        // The settings of both projections are filled in whatever the case, so cases differ only
        // in their projection flag, rectangle and pose.
        m_camera->orthographicSize = 7.5f;
        m_camera->fieldOfView = 50.0f;
        // The planes at 0.5 and 200 enclose the sample distances of 1, 12 and 60; the strict depth
        // checks in ProjectionMatchesTheViewport depend on that.
        m_camera->nearClipPlane = 0.5f;
        m_camera->farClipPlane = 200.0f;
        m_camera->rect = c.rect;
    }
    void TearDown() override { Camera::SetScreenSize(m_savedScreen.x, m_savedScreen.y); }

    // Points in front of the camera, spread over its view.
    std::vector<glm::vec3> Sample() const {
        // Builds 3 x 3 x 3 = 27 points. The first two numbers are fractions of the camera's own
        // viewport, the third is the distance along its forward axis. The outer fractions are not
        // symmetric about 0.5, so a flipped axis does not map the set onto itself.
        std::vector<glm::vec3> out;
        for (float vx : {0.05f, 0.5f, 0.93f}) {
            for (float vy : {0.1f, 0.5f, 0.8f}) {
                for (float d : {1.0f, 12.0f, 60.0f})
                    out.push_back(m_camera->ViewportToWorldPoint({vx, vy, d}));
            }
        }
        return out;
    }

    World m_world;
    // A plain pointer to a component that lives in m_world; the world is a fresh member for each
    // test.
    Camera* m_camera = nullptr;
    glm::ivec2 m_savedScreen;
};

TEST_P(CameraMaths, ViewportAndWorldPointsRoundTrip) {
    for (const glm::vec3& p : Sample()) {
        glm::vec3 v = m_camera->WorldToViewportPoint(p);
        // The allowed error grows with the distance v.z, as float error does: 0.004 for a point 1
        // away, 0.122 for one 60 away.
        ExpectVec(m_camera->ViewportToWorldPoint(v), p, 2e-3f * (1.0f + v.z),
                  "world -> viewport -> world");
    }
}

TEST_P(CameraMaths, ScreenRaysPassThroughTheirWorldPoint) {
    for (ScreenOrigin origin : {ScreenOrigin::BottomLeft, ScreenOrigin::TopLeft}) {
        for (const glm::vec3& p : Sample()) {
            glm::vec3 s = m_camera->WorldToScreenPoint(p, origin);
            // A sample lies inside the viewport, so its screen position has to fall inside the
            // camera's pixel rectangle under either origin.
            ASSERT_TRUE(m_camera->ContainsScreenPoint(glm::vec2(s), origin));
            Ray ray = m_camera->ScreenPointToRay(glm::vec2(s), origin);
            // Unit length is what lets the dot product with the direction below count as a
            // distance.
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
            // The ray starts on the near plane and goes forward.
            glm::vec3 fwd = m_camera->transform().forward();
            // Measures depth along the forward axis, not distance from the camera: an off-centre
            // perspective ray starts more than 0.5 away from the camera, yet its depth is still
            // 0.5.
            EXPECT_NEAR(glm::dot(ray.origin - m_camera->transform().position(), fwd),
                        m_camera->nearClipPlane, 1e-3f);
            EXPECT_GT(glm::dot(ray.direction, fwd), 0.0f);
            // Projects the point onto the ray. GetPoint(along) is then the closest spot on the
            // ray, and what remains is the perpendicular miss.
            float along = glm::dot(p - ray.origin, ray.direction);
            float miss = glm::length(ray.GetPoint(along) - p);
            EXPECT_LT(miss, 2e-3f * (1.0f + along)) << "screen " << s.x << "," << s.y;
        }
    }
}

TEST_P(CameraMaths, ScreenOriginsMirrorVertically) {
    for (const glm::vec3& p : Sample()) {
        glm::vec3 up = m_camera->WorldToScreenPoint(p, ScreenOrigin::BottomLeft);
        glm::vec3 down = m_camera->WorldToScreenPoint(p, ScreenOrigin::TopLeft);
        EXPECT_NEAR(up.x, down.x, 1e-3f);
        // The mirror uses the height of the whole screen, not of the viewport: 180 up from the
        // bottom is 540 down from the top, even for the inset case, whose viewport is only 432
        // pixels high.
        EXPECT_NEAR(up.y, 720.0f - down.y, 1e-3f);
    }
}

// The projection the GL pass uses agrees with the conversions: what lands at viewport (u, v)
// lands at NDC (2u - 1, 2v - 1), with depth inside -1..1.
TEST_P(CameraMaths, ProjectionMatchesTheViewport) {
    glm::mat4 vp = m_camera->viewProjectionMatrix();
    for (const glm::vec3& p : Sample()) {
        glm::vec4 clip = vp * glm::vec4(p, 1.0f);
        // The perspective divide; for an orthographic camera w is 1 and this changes nothing.
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        glm::vec3 v = m_camera->WorldToViewportPoint(p);
        // For example, the sample at viewport x 0.05 belongs at NDC -0.9, and the one at 0.93 at
        // 0.86.
        EXPECT_NEAR(ndc.x, v.x * 2.0f - 1.0f, 1e-3f);
        EXPECT_NEAR(ndc.y, v.y * 2.0f - 1.0f, 1e-3f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

// The label becomes the end of the test's name, so labels must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraMaths,
    testing::Values(
        CameraCase{"OrthoFull", true, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}},
        CameraCase{"OrthoLeftHalfTilted", true, {0, 0, 0.5f, 1}, {3, 8, -12}, {30, 20, 0}},
        CameraCase{"OrthoRightHalfRolled", true, {0.5f, 0, 0.5f, 1}, {-2, 5, 7}, {25, 200, 10}},
        CameraCase{"PerspectiveFull", false, {0, 0, 1, 1}, {0, 2, -10}, {10, 0, 0}},
        CameraCase{"PerspectiveLeftHalf", false, {0, 0, 0.5f, 1}, {4, 6, -9}, {35, -25, 0}},
        CameraCase{"PerspectiveInset", false, {0.25f, 0.1f, 0.5f, 0.6f}, {1, 1, 1}, {-20, 90, 5}}),
    [](const testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.label); });

struct CameraFixture : testing::Test {
    void SetUp() override {
        saved = Camera::ScreenSize();
        Camera::SetScreenSize(1280, 720);
    }
    void TearDown() override { Camera::SetScreenSize(saved.x, saved.y); }
    // The camera belongs to the fixture's world; the pointer is good until its object is
    // destroyed.
    Camera* Make(const char* name = "cam") {
        return world.CreateGameObject(name)->AddComponent<Camera>();
    }
    World world;
    glm::ivec2 saved;
};

// The camera stands at z = -10, so points at z = 0 are 10 in front. Viewport y for the first one
// is 0.5 + 5 / (2 * 5) = 1.
TEST_F(CameraFixture, KnownPointsLandWhereTheProjectionSays) {
    Camera* c = Make();
    c->transform().SetPosition({0, 0, -10});
    c->orthographic = true;
    c->orthographicSize = 5.0f;
    // Half the visible height is 5: the top edge of the view, 10 in front.
    ExpectVec(c->WorldToViewportPoint({0, 5, 0}), {0.5f, 1.0f, 10.0f}, 1e-4f, "top edge");
    // The width follows the aspect 16:9.
    ExpectVec(c->WorldToViewportPoint({5.0f * 16 / 9, 0, 0}), {1.0f, 0.5f, 10.0f}, 1e-4f,
              "right edge");

    // The same camera changes projection, so the conversions must follow the fields as they are
    // now.
    c->orthographic = false;
    c->fieldOfView = 90.0f;
    // At 90 degrees the top edge at distance d is d up.
    ExpectVec(c->WorldToViewportPoint({0, 10, 0}), {0.5f, 1.0f, 10.0f}, 1e-4f, "perspective top");
    // +X is to the right of a camera looking along +Z (left-handed).
    EXPECT_GT(c->WorldToViewportPoint({1, 0, 0}).x, 0.5f);
}

TEST_F(CameraFixture, PixelRectAndAspectFollowTheViewportAndTarget) {
    Camera* c = Make();
    c->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(c->pixelRect(), glm::ivec4(640, 0, 640, 720));
    EXPECT_FLOAT_EQ(c->aspect(), 640.0f / 720.0f);

    // Out of range rectangles are clamped, never negative or empty.
    c->rect = {0.8f, -0.5f, 0.5f, 0.2f};
    // The left edge is 0.8 * 1280 = 1024, and the width is cut from 0.5 to the remaining 0.2,
    // which is 256 pixels. The rectangle lies wholly below the screen, so the height is only
    // required to be at least one.
    glm::ivec4 r = c->pixelRect();
    EXPECT_EQ(r.x, 1024);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.z, 256);
    EXPECT_GE(r.w, 1);

    c->rect = {0, 0, 1, 1};
    // A target texture takes the place of the screen: the pixels are now 256x128 and the aspect 2.
    c->targetTexture = RenderTexture::Create(256, 128);
    EXPECT_EQ(c->pixelRect(), glm::ivec4(0, 0, 256, 128));
    EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
    // An explicit aspect wins over the one derived from the pixels until ResetAspect; a refused
    // value leaves the earlier override, 1, in force.
    c->SetAspect(1.0f);
    EXPECT_FLOAT_EQ(c->aspect(), 1.0f);
    {
        LogCapture log;
        c->SetAspect(-3.0f);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "SetAspect"));
    }
    EXPECT_FLOAT_EQ(c->aspect(), 1.0f);
    c->ResetAspect();
    EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
}

TEST_F(CameraFixture, ScreenSizeIsTheInputLayersScreen) {
    Screen::SetSize(800, 600);
    EXPECT_EQ(Camera::ScreenSize(), glm::ivec2(800, 600));
    Camera* c = Make();
    EXPECT_EQ(c->pixelRect(), glm::ivec4(0, 0, 800, 600));
}

// Headless there is no renderer, but cameras still get the app's screen for their maths.
TEST_F(CameraFixture, HeadlessInstallGivesNoRendererButTheScreen) {
    App app;
    AppConfig config;
    config.headless = true;
    config.width = 640;
    config.height = 480;
    ASSERT_TRUE(app.Init(config));
    // Install is given an app without a window and returns null, but the configured 640x480 must
    // still have reached the cameras.
    EXPECT_EQ(Renderer::Install(app), nullptr);
    EXPECT_EQ(Renderer::Current(), nullptr);
    EXPECT_EQ(Camera::ScreenSize(), glm::ivec2(640, 480));
    EXPECT_EQ(Make()->pixelRect(), glm::ivec4(0, 0, 640, 480));
}

TEST_F(CameraFixture, CullingMaskSeesOnlyItsLayers) {
    Camera* c = Make();
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_TRUE(c->Sees(layer)) << layer;
    c->SetLayerVisible(9, false);
    EXPECT_FALSE(c->Sees(9));
    EXPECT_TRUE(c->Sees(10));
    // Only bit 9 is cleared, which leaves 0xfffffdff.
    EXPECT_EQ(c->cullingMask, ~(1u << 9));
    c->SetLayerVisible(9, true);
    EXPECT_EQ(c->cullingMask, 0xffffffffu);
    // The top bit needs the unsigned literal, since 31 shifts a signed 1 into the sign bit.
    c->cullingMask = 1u << 31;
    EXPECT_TRUE(c->Sees(31));
    EXPECT_FALSE(c->Sees(0));
    // Layers outside 0..31 are never seen, and setting them changes nothing.
    EXPECT_FALSE(c->Sees(32));
    EXPECT_FALSE(c->Sees(-1));
    LogCapture log;
    c->SetLayerVisible(40, false);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "layer 40"));
    EXPECT_EQ(c->cullingMask, 1u << 31);
}

TEST_F(CameraFixture, AllCamerasAreTheEnabledOnesByDepthAndMainIsTagged) {
    Camera* a = Make("a");
    Camera* b = Make("b");
    Camera* c = Make("c");
    a->depth = 2;
    b->depth = -1;
    c->depth = 0;
    // Lowest depth first: -1, 0, 2. Creation order was a, b, c, so it cannot pass by accident.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, c, a}));
    EXPECT_EQ(Camera::main(), nullptr);
    a->gameObject().SetTag("MainCamera");
    c->gameObject().SetTag("MainCamera");
    // Both a and c carry the tag; c is chosen, and it comes earlier by depth.
    EXPECT_EQ(Camera::main(), c);

    c->SetEnabled(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a}));
    EXPECT_EQ(Camera::main(), a);
    // Switching off the whole object has the same effect as disabling the component, and with c
    // disabled too no tagged camera is left.
    a->gameObject().SetActive(false);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{b});
    EXPECT_EQ(Camera::main(), nullptr);

    // A destroyed camera leaves the list at the end of the frame.
    world.Destroy(&b->gameObject());
    world.Frame(0.016f);
    EXPECT_TRUE(Camera::allCameras().empty());
    // A copy of a camera registers on its own.
    c->SetEnabled(true);
    GameObject* copy = world.Instantiate(c->gameObject());
    // The two are c and its copy; a is still inactive and b is gone.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    world.Destroy(copy);
    world.Frame(0.016f);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{c});
}

}  // namespace
}  // namespace engine
