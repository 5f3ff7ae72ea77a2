// Real frames of the camera rig on an offscreen GL context: a small island with props, two of
// them on the view-exclusive layers, seen in the two split views, turned, with the quest angle,
// merged into one picture and moved aside. Set TWIN_RENDER_SHOTS to a folder to keep the PNGs.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/platform/image_io.h"
#include "engine/platform/pref_store.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_renderer.h"
#include "game/camera/camera_control.h"
#include "game/camera/camera_rig_builder.h"
#include "game/data/island_layers.h"
#include "game/generation/island.h"
#include "game/generation/island_base.h"
#include "game/generation/island_color_palette.h"
#include "game/generation/island_factory.h"
#include "game/generation/island_generator.h"
#include "game/generation/island_motion_builder.h"
#include "game/generation/island_movement.h"
#include "game/generation/island_properties.h"
#include "game/generation/island_satellite_manager.h"
#include "game/generation/random_manager.h"
#include "game/generation/settings.h"
#include "tests/support/offscreen.h"

namespace camera_test {
namespace {

using engine::Color;
using engine::TouchPhase;

// Channels are held as int rather than as bytes, in the range 0 to 255. The sky reference is built
// in the same form, so a sampled pixel and an expected colour compare directly.
struct Rgb {
    int r, g, b;
};

// One frame's pixels, four bytes each. Row 0 is the top row, the same origin that Pixel asks the
// camera for, so a projected point can be passed to At without flipping y.
class Shot {
public:
    Shot(int width, int height, std::vector<uint8_t> rgba)
        : m_width(width), m_height(height), m_rgba(std::move(rgba)) {}
    // Out-of-range coordinates are clamped, so a point outside the picture reads the nearest edge
    // pixel instead of memory past the buffer. Such a read still returns a colour, so a caller
    // that needs the point to be visible has to check that first. For a width of 960, (2, 1)
    // starts at byte (960 + 2) * 4 = 3848.
    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, m_width - 1);
        y = std::clamp(y, 0, m_height - 1);
        const uint8_t* p = m_rgba.data() + (static_cast<size_t>(y) * m_width + x) * 4;
        return {p[0], p[1], p[2]};
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width, m_height;
    std::vector<uint8_t> m_rgba;
};

// Tests ratios more than brightness, so shading that dims the channels together does not change
// the answer until red falls to 90. The barrel's own colour is about (217, 31, 26) and passes. The
// bark, about (115, 77, 46), fails because 1.6 * 77 is 123.
bool Reddish(const Rgb& c) {
    return c.r > 90 && c.r > 1.6 * c.g && c.r > 1.6 * c.b;
}
// Red and green must both be strong and blue well below the weaker of the two. The haystack's
// colour, about (242, 204, 38), passes since 0.6 * 204 is 122. The house wall, about (237, 224,
// 199), is bright too but fails on blue, 199 against 134.
bool Yellowish(const Rgb& c) {
    return c.r > 90 && c.g > 80 && c.b < 0.6 * std::min(c.r, c.g);
}
// Six steps of slack per channel absorb rounding on the way to the frame buffer. All three
// channels must match, so one differing channel is enough to count as not sky.
bool SkyLike(const Rgb& c, const Rgb& sky) {
    return std::abs(c.r - sky.r) <= 6 && std::abs(c.g - sky.g) <= 6 && std::abs(c.b - sky.b) <= 6;
}

// Each call makes a new palette. BuildScene calls it once and gives the same object to the base
// and to the island, so both refer to one set of colours. Its biome agrees with the forest used
// for the island, its properties and its satellites.
std::shared_ptr<twin::IslandColorPalette> Meadow() {
    auto p = std::make_shared<twin::IslandColorPalette>();
    p->name = "meadow";
    p->bioma = twin::Biome::forest;
    p->tapa_top = Color(0.38f, 0.70f, 0.30f);
    p->tapa_bottom = Color(0.58f, 0.76f, 0.34f);
    p->base_top = Color(0.66f, 0.54f, 0.40f);
    p->base_middle = Color(0.55f, 0.41f, 0.31f);
    p->base_bottom = Color(0.38f, 0.31f, 0.30f);
    p->noiseSize = 0.2f;
    return p;
}

class SplitViewShots : public ::testing::Test {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;
    static constexpr float kDt = 1.0f / 60.0f;

    // The order matters: the video driver is chosen before the app starts, the renderer is
    // installed on the running app, and the world comes last because its render hook draws through
    // m_app. A machine without a usable GL context skips the test instead of failing it.
    void SetUp() override {
        m_driver.emplace("offscreen");
        engine::AppConfig config;
        config.width = kWidth;
        config.height = kHeight;
        std::string why;
        if (!twin_test::InitApp(m_app, config, why)) {
            TWIN_SKIP_WITHOUT_GL("no offscreen GL context: " << why);
        }
        m_renderer = engine::Renderer::Install(m_app);
        if (!m_renderer) TWIN_SKIP_WITHOUT_GL("the renderer could not start on this context");
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
        engine::Input::Current().Reset();
        engine::Input::Current().InjectGyro(glm::vec3(0.0f));
        m_settings = std::make_shared<twin::Settings>();
        m_settings->OnEnable();
        twin::Settings::FTUE = false;
        m_world = std::make_unique<engine::World>();
        m_world->SetInputHook([] { engine::Input::Current().Update(); });
        // The UI is emitted before the app renders, so the picture read back in Frame contains it.
        // The hook captures this fixture, so the world must not run a frame once m_app has been
        // shut down.
        m_world->SetRenderHook([this] {
            engine::UiRenderer::Emit();
            m_app.Render();
        });
    }

    // Takes things down in reverse: the world first, as its hook and objects use the renderer,
    // then the renderer, then the app it was installed on, and the driver last.
    void TearDown() override {
        m_world.reset();
        // googletest runs TearDown after a skipped SetUp as well, and then the settings may not
        // have been created yet.
        if (m_settings) m_settings->OnDisable();
        m_renderer.reset();
        m_app.Shutdown();
        engine::Input::Current().InjectGyro(std::nullopt);
        engine::Input::Current().Reset();
        m_driver.reset();
    }

    engine::World& world() { return *m_world; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            m_world->Frame(kDt);
    }

    // One more frame, read back and kept under TWIN_RENDER_SHOTS when a name is given.
    Shot Frame(const std::string& name) {
        // The world moves on by one tick before the read, so the picture shows the state after
        // this frame. Positions meant to match it have to be projected after this call, not
        // before.
        m_world->Frame(kDt);
        std::string readError;
        // A failed read is replaced by a zeroed buffer of the full size. The expectation below
        // reports the failure, while the later pixel lookups still have valid memory to read.
        std::vector<uint8_t> rgba =
            engine::App::ReadBackBuffer(kWidth, kHeight, readError).value_or(
                std::vector<uint8_t>(size_t(kWidth) * kHeight * 4));
        EXPECT_TRUE(readError.empty()) << readError;
        // Alpha is every fourth byte, starting at index 3. It is forced opaque so that whatever
        // blending left in the back buffer does not make the kept PNG see-through.
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        if (const char* dir = std::getenv("TWIN_RENDER_SHOTS")) {
            std::string error;
            engine::WritePng(std::string(dir) + "/" + name + ".png", kWidth, kHeight, rgba, error);
        }
        return Shot(kWidth, kHeight, std::move(rgba));
    }

    // Gives whole-picture coordinates, not ones relative to a camera's half, so the result can
    // index the full frame for either view. The cast drops the fraction: 611.8 becomes 611.
    static glm::ivec2 Pixel(const engine::Camera& cam, const glm::vec3& world) {
        const glm::vec3 p = cam.WorldToScreenPoint(world, engine::ScreenOrigin::TopLeft);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    // Height of the island's ground near (x, z) above the island's origin, from the reshaped top.
    float Ground(float x, float z) const {
        // Call this after UpdateBase and SetScale, since it reads the vertices they leave behind.
        // It picks the vertex nearest in the ground plane and does not interpolate, so the answer
        // is as coarse as the mesh. Distances use world x and z, so they agree with the props'
        // local coordinates only while the island is neither shifted sideways nor turned. Without
        // a mesh the height is 0.5.
        const engine::Mesh* top = m_island.base->TopMesh();
        if (!top || top->vertices.empty()) return 0.5f;
        const glm::mat4& toWorld = m_island.base->i_top->transform().localToWorldMatrix();
        float best = 1e9f, height = 0.0f;
        for (const glm::vec3& v : top->vertices) {
            const glm::vec3 w = glm::vec3(toWorld * glm::vec4(v, 1.0f));
            const float d = glm::distance(glm::vec2(w.x, w.z), glm::vec2(x, z));
            // The strict comparison keeps the first of several equally near vertices. The start
            // value of 1e9 is far beyond the island's size, so the first vertex replaces it.
            if (d < best) {
                best = d;
                height = w.y;
            }
        }
        // Taking off the root's height turns a world height into one usable in a local position. A
        // vertex at 3.2 on an island whose origin is at 2.5 gives 0.7.
        return height - m_island.root->transform().position().y;
    }

    // Parents the object to the island's container, so it travels with the island, and the
    // position is local to that container. m_lit must exist before the first call. The returned
    // pointer is not owned by the caller and ends with the world. The layer decides which view
    // draws the prop.
    engine::GameObject* Prop(const char* name, std::shared_ptr<engine::Mesh> mesh, glm::vec3 at,
                             int layer) {
        engine::GameObject* o = m_island.objects_cont->CreateChild(name);
        o->SetLayer(layer);
        o->transform().SetLocalPosition(at);
        o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m_lit);
        return o;
    }

    // A small island of the real base with a few props, the rig and the sun.
    void BuildScene() {
        // The rig is built first because the motion builder takes its root as an argument.
        m_rig = twin::CameraRigBuilder::Build(world());
        m_island = twin::IslandFactory::Build(world());
        m_motion = twin::IslandMotionBuilder::Add(*m_island.root, &m_island.base->gameObject(),
                                                  m_rig.root);
        m_lit = engine::Material::Create(engine::MaterialShader::Lit);
        engine::GameObject* sun = world().CreateGameObject("sun");
        sun->AddComponent<engine::Light>()->intensity = 0.9f;
        // The light points down and toward +z, while the two differences stand at negative z, on
        // the viewer's side. Their visible faces are therefore lit, which the brightness floors in
        // Reddish and Yellowish need.
        sun->transform().SetRotation(engine::LookRotation(glm::vec3(-0.45f, -1.0f, 0.55f)));
        Step();

        // A fixed seed gives the same relief on each run, so the props get the same heights and
        // the pictures can be compared between runs. It has to come before UpdateBase.
        twin::RandomManager::StartRandomSeeded(7);  // the base's relief noise offset
        auto palette = Meadow();
        m_island.base->UpdateBase(palette);
        m_island.base->SetScale(5.0f);
        m_island.island->palette = palette;
        m_island.island->radius = 5.0f;
        m_island.island->biome = twin::Biome::forest;

        const Color bark(0.45f, 0.30f, 0.18f), leaves(0.20f, 0.52f, 0.24f);
        const Color wall(0.93f, 0.88f, 0.78f), roof(0.35f, 0.45f, 0.70f);
        auto trunk = engine::MeshBuilder::Cylinder(0.18f, 0.8f, 6, bark, bark);
        auto crown = engine::MeshBuilder::Cone(0.9f, 2.0f, 7, leaves);
        for (glm::vec2 at :
             {glm::vec2(2.2f, 1.8f), glm::vec2(-2.6f, 1.2f), glm::vec2(0.4f, 3.0f)}) {
            const float y = Ground(at.x, at.y);
            Prop("trunk", trunk, {at.x, y - 0.1f, at.y}, twin::IslandLayers::kObjects);
            Prop("crown", crown, {at.x, y + 0.6f, at.y}, twin::IslandLayers::kObjects);
        }
        const float houseY = Ground(-0.6f, 0.6f);
        // The offsets fit a box centred on its position: 0.45 - 0.55 puts the bottom 0.1 below the
        // ground, which hides gaps on uneven relief, and 0.45 + 0.55 puts the top at 1.0, where
        // the roof begins.
        Prop("house", engine::MeshBuilder::Box({1.6f, 1.1f, 1.3f}, wall),
             {-0.6f, houseY + 0.45f, 0.6f}, twin::IslandLayers::kObjects);
        Prop("roof", engine::MeshBuilder::Cone(1.25f, 0.8f, 4, roof), {-0.6f, houseY + 1.0f, 0.6f},
             twin::IslandLayers::kObjects);
        // The two differences, toward the viewer: each shows in one view only.
        m_onlyRight =
            Prop("barrel (layer 9)",
                 engine::MeshBuilder::Box(glm::vec3(0.8f), Color(0.85f, 0.12f, 0.10f)),
                 {1.6f, Ground(1.6f, -2.2f) + 0.3f, -2.2f}, twin::IslandLayers::kDiffViewA);
        // Both pointers are kept because the test later looks up the props' centres and moves them
        // to the common layer. View A is the right half here and view B the left.
        m_onlyLeft =
            Prop("haystack (layer 10)",
                 engine::MeshBuilder::Cone(0.6f, 1.1f, 8, Color(0.95f, 0.80f, 0.15f)),
                 {-1.8f, Ground(-1.8f, -2.0f) - 0.1f, -2.0f}, twin::IslandLayers::kDiffViewB);

        // Measured as the generator does, then announced.
        engine::Bounds box;
        // The box starts as the first renderer's bounds. Growing a default box instead would pull
        // its initial contents into the result.
        bool first = true;
        for (engine::MeshRenderer* r :
             m_island.root->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (first)
                box = r->bounds();
            else
                box.Encapsulate(r->bounds());
            first = false;
        }
        // Renderer bounds are in world space, and the island's are stored relative to its root.
        // Only the centre shifts; the size stays the same.
        box.center -= m_island.root->transform().position();
        m_island.island->bounds = box;
        twin::IslandProperties props;
        props.radius = 5.0f;
        props.biome = twin::Biome::forest;
        m_island.generator->AnnounceIsland(props);

        // The level's entrance: control off while the island flies in with its rocks.
        m_rig.control->allow_user_control = false;
        m_motion.satellites->AddSatellites(twin::Biome::forest);
        // The routine advances only while frames are stepped, so the loop below runs the world
        // until the fly-in ends. The 90 frames after it, 1.5 seconds, let the remaining movement
        // settle before any picture is taken.
        engine::RoutineHandle in = m_rig.control->StartRoutine(m_motion.movement->OnIn());
        while (in.Running())
            Step();
        Step(90);
        m_rig.control->allow_user_control = true;
    }

    // The centre in world space as it is now, so it has to be read again after the island moves.
    // The object must have a MeshRenderer.
    glm::vec3 Centre(const engine::GameObject& o) const {
        return o.GetComponent<engine::MeshRenderer>()->bounds().center;
    }

    std::shared_ptr<twin::Settings> m_settings;
    std::unique_ptr<engine::World> m_world;
    twin::CameraRigParts m_rig;
    twin::IslandParts m_island;
    twin::IslandMotionParts m_motion;
    std::shared_ptr<engine::Material> m_lit;
    // Not owned: both objects belong to the world, and the pointers are stale after TearDown
    // resets it.
    engine::GameObject* m_onlyRight = nullptr;
    engine::GameObject* m_onlyLeft = nullptr;

private:
    engine::App m_app;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::optional<twin_test::VideoDriver> m_driver;
};

// The stages run on one scene and build on each other: the turn and zoom left by the fingers are
// still in place when the views merge. Moving a stage changes what the later ones see.
TEST_F(SplitViewShots, TwoViewsOfOneIslandEachMissingItsDifferenceThenMergedAndAside) {
    BuildScene();
    const auto& control = *m_rig.control;
    // The sky reference comes from the left camera's clear colour and is used for the right view
    // and the centre camera too, so those must share that background. A channel of 0.5 becomes
    // 128.
    const Color skyColor = m_rig.cam_01->backgroundColor;
    const Rgb sky{int(std::lround(skyColor.r * 255)), int(std::lround(skyColor.g * 255)),
                  int(std::lround(skyColor.b * 255))};

    // The rocks orbit beyond the island's frame and may cross a view's edge; the island may not.
    m_motion.satellites->ClearSatellites();
    Step();
    Shot split = Frame("camera_split_views");
    {
        const glm::ivec2 rightSees = Pixel(*m_rig.cam_02, Centre(*m_onlyRight));
        // This is where the barrel would appear in the left view if that camera drew its layer,
        // which makes the negative check look at the right spot.
        const glm::ivec2 leftMisses = Pixel(*m_rig.cam_01, Centre(*m_onlyRight));
        // At clamps its coordinates, so a barrel outside the right view would be judged by an
        // unrelated edge pixel. The assert stops the test before that.
        ASSERT_TRUE(
            m_rig.cam_02->ContainsScreenPoint(glm::vec2(rightSees), engine::ScreenOrigin::TopLeft));
        EXPECT_TRUE(Reddish(split.At(rightSees.x, rightSees.y))) << "layer 9 in the right view";
        EXPECT_FALSE(Reddish(split.At(leftMisses.x, leftMisses.y))) << "layer 9 not on the left";
        const glm::ivec2 leftSees = Pixel(*m_rig.cam_01, Centre(*m_onlyLeft));
        const glm::ivec2 rightMisses = Pixel(*m_rig.cam_02, Centre(*m_onlyLeft));
        EXPECT_TRUE(Yellowish(split.At(leftSees.x, leftSees.y))) << "layer 10 in the left view";
        EXPECT_FALSE(Yellowish(split.At(rightMisses.x, rightMisses.y)))
            << "layer 10 not on the right";
        // The whole island fits each half: the half's side edges are sky.
        for (int y = 20; y < kHeight - 20; y += 20) {
            EXPECT_TRUE(SkyLike(split.At(2, y), sky)) << "left edge, row " << y;
            // x is 474 here, a little short of 480 so that the split line itself is not sampled.
            // Rows 20 to 500 are checked.
            EXPECT_TRUE(SkyLike(split.At(kWidth / 2 - 6, y), sky))
                << "left view's inner edge, row " << y;
            EXPECT_TRUE(SkyLike(split.At(kWidth - 3, y), sky)) << "right edge, row " << y;
        }
        // The line between the views.
        const Rgb seam = split.At(kWidth / 2, kHeight / 10);
        EXPECT_GT(seam.r, sky.r + 20) << "the split line is drawn";
    }

    // The player turns the island, tilts it and pinches in.
    engine::Input::Current().InjectTouch(1, TouchPhase::Began, {200, 300});
    Step();
    // Fifteen moves, one per frame, carry the finger from (200, 300) to (650, 210). The release
    // below is at the same point, so it adds no jump of its own. The 40 frames after it let the
    // motion run out.
    for (int i = 1; i <= 15; ++i) {
        engine::Input::Current().InjectTouch(1, TouchPhase::Moved,
                                             {200.0f + 30 * i, 300.0f - 6 * i});
        Step();
    }
    engine::Input::Current().InjectTouch(1, TouchPhase::Ended, {650, 210});
    Step(40);
    engine::Input::Current().InjectTouch(2, TouchPhase::Began, {380, 270});
    engine::Input::Current().InjectTouch(3, TouchPhase::Began, {480, 270});
    Step();
    // The fingers go from 100 to 200 pixels apart around an unchanged midpoint of (430, 270), so
    // the gesture is a pure spread with no drag in it.
    engine::Input::Current().InjectTouch(2, TouchPhase::Moved, {330, 270});
    engine::Input::Current().InjectTouch(3, TouchPhase::Moved, {530, 270});
    Step();
    engine::Input::Current().InjectTouch(2, TouchPhase::Ended, {330, 270});
    engine::Input::Current().InjectTouch(3, TouchPhase::Ended, {530, 270});
    Step(60);
    // A smaller orthographic size shows less of the world, so a value under the maximum means the
    // view is zoomed in. The yaw check below ignores the direction of the turn.
    EXPECT_LT(m_rig.cam_01->orthographicSize, control.ZoomMax());
    EXPECT_GT(std::fabs(control.CurrentYaw()), 10.0f);
    Frame("camera_turned_tilted_zoomed");

    // A quest's angle: the two views turn apart.
    engine::RoutineHandle angle =
        m_rig.control->StartRoutine(m_rig.control->ChangeAngleModifier(25.0f));
    while (angle.Running())
        Step();
    Frame("camera_angle_modifier");
    // The modifier goes back to zero before the merge; with the views still turned apart, the two
    // halves would not add up to the centre camera's picture.
    angle = m_rig.control->StartRoutine(m_rig.control->ChangeAngleModifier(0.0f));
    while (angle.Running())
        Step();

    // The level is won: the differences are shown in both views, the views merge.
    m_onlyRight->SetLayer(twin::IslandLayers::kObjects);
    m_onlyLeft->SetLayer(twin::IslandLayers::kObjects);
    m_rig.control->allow_user_control = false;
    engine::RoutineHandle close = m_rig.control->StartRoutine(m_rig.control->Close());
    while (close.Running())
        Step();
    Shot merged = Frame("camera_merged_views");
    m_rig.control->SetSingleCamera(true);
    Shot single = Frame("camera_single_centre");
    int differ = 0, island = 0;
    // Every third pixel in both directions is compared, 320 * 180 = 57600 samples. One channel off
    // by more than 40 marks a sample as different, so slight shading changes between the two
    // consecutive frames do not count.
    for (int y = 0; y < kHeight; y += 3) {
        for (int x = 0; x < kWidth; x += 3) {
            const Rgb a = merged.At(x, y), b = single.At(x, y);
            if (!SkyLike(b, sky)) ++island;
            if (std::abs(a.r - b.r) > 40 || std::abs(a.g - b.g) > 40 || std::abs(a.b - b.b) > 40)
                ++differ;
        }
    }
    // Two pictures of empty sky would also match, so the island has to cover enough samples first.
    // The limit below then grows with it: 5000 island samples allow fewer than 100 differing ones.
    ASSERT_GT(island, 500) << "the island is in the picture";
    EXPECT_LT(differ, island / 50) << "the merged halves make the centre camera's picture";

    // The island moves aside for the end-of-level panel.
    m_rig.control->allow_user_control = true;
    m_rig.control->camCenterOffset(0.25f);
    Step();
    Shot aside = Frame("camera_island_aside");
    const glm::vec3 centre =
        m_rig.cam_center->WorldToViewportPoint(m_island.root->transform().position());
    // The viewport runs from 0 to 1, so an offset of 0.25 moves the island from the middle at 0.5
    // to 0.75.
    EXPECT_NEAR(centre.x, 0.75f, 0.01f);
    // Viewport y grows upward and picture rows grow downward, hence the flip: a centre at 0.6 is
    // row 216.
    const int row = static_cast<int>((1.0f - centre.y) * kHeight);
    EXPECT_FALSE(SkyLike(aside.At(static_cast<int>(0.75f * kWidth), row), sky)) << "island at 3/4";
    EXPECT_TRUE(SkyLike(aside.At(static_cast<int>(0.2f * kWidth), row), sky))
        << "room for the panel";
}

}  // namespace
}  // namespace camera_test
