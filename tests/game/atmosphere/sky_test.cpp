// The day-night cycle, its palettes and the sky backdrop on a headless world stepped by hand:
// the blends, the day level and the sun at worked times, the hour of the clock, the music's day
// level, the backdrop's colours, the stars, the aurora and the one-camera light.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/mesh.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/atmosphere/atmosphere_builder.h"
#include "game/atmosphere/aurora.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/atmosphere/gradient_mesh.h"
#include "game/atmosphere/night_fade.h"
#include "game/atmosphere/single_camera_light.h"
#include "game/atmosphere/star.h"
#include "game/audio/music_manager.h"

namespace {

using engine::Color;
using twin::ColorPalette;
using twin::DayNightCycle;

// Steps the sky's components on a world without a window and compares them with worked values.
// Most tests of the cycle go through Make(), which wires a DayNightCycle to a sun, two pivots and
// a backdrop, then move its time by hand and call UpdateColors(). The blended palette, the ambient
// light and the current cycle are static state shared between tests, so a cycle has to be
// destroyed before the next can take over. The later tests build stars, an aurora and a camera's
// lights directly, with no cycle.
ColorPalette Flat(const Color& c) {
    return {c, c, c, c, c};
}

// Alpha is left out of the comparison; tests that care about it check it separately.
void ExpectColor(const Color& a, const Color& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.r, b.r, tolerance);
    EXPECT_NEAR(a.g, b.g, tolerance);
    EXPECT_NEAR(a.b, b.b, tolerance);
}

// The member initialisers create the world and save the ambient light before each test body runs,
// since a cycle writes its colours to that static setting.
class SkyTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
    engine::Color ambientBefore = engine::RenderSettings::ambientLight;

    void TearDown() override {
        world->SetPlaying(false);
        world->Clear();
        world.reset();
        // Restored after the world is gone, so nothing in it can overwrite the value again.
        engine::RenderSettings::ambientLight = ambientBefore;
    }

    // Borrowed pointers into the world. Destroying the sky object leaves the sun, the pivots and
    // the backdrop in place until the world is cleared.
    struct Cycle {
        DayNightCycle* sky = nullptr;
        engine::GameObject* yaw = nullptr;
        engine::GameObject* pitch = nullptr;
        engine::Light* sun = nullptr;
        twin::GradientMesh* gradient = nullptr;
    };
    // A cycle of flat palettes (one colour each), held at `time`.
    Cycle Make(std::vector<ColorPalette> palettes, float time) {
        Cycle c;
        c.yaw = world->CreateGameObject("SunPivotY");
        c.pitch = c.yaw->CreateChild("SunPivotX");
        c.sun = c.pitch->CreateChild("Sun")->AddComponent<engine::Light>();
        engine::GameObject* g = world->CreateGameObject("Backdrop");
        c.gradient = g->AddComponent<twin::GradientMesh>();
        // Some tests read the backdrop's colours without running a frame, so its mesh is built by
        // hand before the cycle starts.
        c.gradient->GenerateMesh();
        engine::GameObject* o = world->CreateGameObject("Sky");
        // The object stays inactive until all its fields are set, because activation already
        // evaluates the sky: tests read dayNight and the colours straight after Make() returns.
        o->SetActive(false);
        c.sky = o->AddComponent<DayNightCycle>();
        c.sky->palettes = std::move(palettes);
        c.sky->randomTime = false;
        c.sky->autoUpdate = false;
        c.sky->time = time;
        c.sky->directionalLight = c.sun;
        c.sky->directionalLight_Y_pivot = c.yaw;
        c.sky->directionalLight_X_pivot = c.pitch;
        c.sky->gradient = c.gradient;
        // Grey, white and black differ from the red, green and blue palettes, so the share of each
        // weather look can be read from the result.
        c.sky->rain_palette = Flat(Color(0.5f, 0.5f, 0.5f));
        c.sky->thunder_palette = Flat(Color(1, 1, 1));
        c.sky->space_palette = Flat(Color(0, 0, 0));
        o->SetActive(true);
        return c;
    }
    static float Pitch(const engine::GameObject& pivot) {
        // The local rotation leaves out the yaw of the parent pivot.
        return engine::QuatToEuler(pivot.transform().localRotation()).x;
    }
};

TEST_F(SkyTest, LerpPaletteBlendsEveryColourWithTheRatioClampedAndReusesOnePalette) {
    const ColorPalette a{red, green, blue, red, green};
    const ColorPalette b{blue, red, green, blue, red};
    struct Case {
        float ratio;
        float expected;
    };
    // Ratios outside 0 to 1 behave as the nearer end: -1 gives palette a and 3 gives palette b. At
    // 0.25 the ambient goes from red to (0.75, 0, 0.25).
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.25f, 0.25f}, Case{1.0f, 1.0f}, Case{-1.0f, 0.0f},
                          Case{3.0f, 1.0f}}) {
        SCOPED_TRACE(c.ratio);
        const ColorPalette& mixed = DayNightCycle::LerpPalette(a, b, c.ratio);
        ExpectColor(mixed.ambient, Color::Lerp(red, blue, c.expected));
        ExpectColor(mixed.directional, Color::Lerp(green, red, c.expected));
        ExpectColor(mixed.gradientTop, Color::Lerp(blue, green, c.expected));
        ExpectColor(mixed.gradientMiddle, Color::Lerp(red, blue, c.expected));
        ExpectColor(mixed.gradientBottom, Color::Lerp(green, red, c.expected));
    }
    // Both calls return a reference to the same palette, so a caller that needs a blend after the
    // next call must copy it first.
    EXPECT_EQ(&DayNightCycle::LerpPalette(a, b, 0.5f), &DayNightCycle::LerpPalette(b, a, 0.1f));
}

// A palette lasts 30 units of time, so three make a cycle of 90, and p in the formula below is
// time / 30. Time 22.5 is p = 0.75: three quarters of the way from red to green, with a day level
// of 0.75 / 1.5 = 0.5.
TEST_F(SkyTest, ThreePalettesAtWorkedTimes) {
    struct Case {
        float time;
        Color sky;  // the blended colour
        float dayNight;
        float pitch;
        float yaw;
    };
    // Time 45 is p = 1.5, half-way between palettes 1 and 2 and the darkest point of the cycle.
    const Color mid12 = Color::Lerp(green, blue, 0.5f);
    // dayNight = |p - 1.5| / 1.5; pitch = lerp(50, 90, (sin((2 dayNight + 3.5) pi) + 1) / 2).
    for (const Case& c : {Case{0.0f, red, 1.0f, 50.0f, 0.0f}, Case{90.0f, red, 1.0f, 50.0f, 0.0f},
                          Case{45.0f, mid12, 0.0f, 50.0f, 0.0f},
                          Case{22.5f, Color::Lerp(red, green, 0.75f), 0.5f, 90.0f, 180.0f},
                          Case{67.5f, Color::Lerp(blue, red, 0.25f), 0.5f, 90.0f, 180.0f},
                          Case{30.0f, green, 1.0f / 3.0f, 80.0f, 120.0f}}) {
        SCOPED_TRACE(c.time);
        Cycle cycle = Make({Flat(red), Flat(green), Flat(blue)}, c.time);
        EXPECT_NEAR(cycle.sky->dayNight, c.dayNight, 1e-5f);
        ExpectColor(DayNightCycle::my_color_palette().gradientMiddle, c.sky);
        ExpectColor(engine::RenderSettings::ambientLight, c.sky);
        ExpectColor(cycle.sun->color, c.sky);
        // At time 30 the day level is 1/3; the sine of (2/3 + 3.5) pi is 0.5, which maps to 0.75
        // of the way from 50 to 90, hence 80.
        EXPECT_NEAR(Pitch(*cycle.pitch), c.pitch, 1e-2f);
        // A full turn reads as 360 or 0 depending on the side it is reached from, so the yaw is
        // compared as an angle.
        EXPECT_NEAR(engine::DeltaAngle(c.yaw, cycle.sky->lightYRotation), 0.0f, 1e-2f);
        EXPECT_LT(cycle.sky->time, 90.0f) << "the time wraps round the cycle";
        world->Destroy(&cycle.sky->gameObject());
        // A zero-length frame carries out the destroy. Without it the old cycle would still be the
        // current one and the next case's cycle would stay idle.
        world->Frame(0.0f);
    }
}

TEST_F(SkyTest, TheSunTurnsAllTheWayRoundInEachHalfOfTheCycle) {
    Cycle cycle = Make({Flat(red), Flat(green), Flat(blue)}, 1.0f);
    std::vector<float> yaws;
    // The yaw falls from 360 to 0 twice. At 360 times the day level, times 1 and 44 give 352 and
    // 8; the second half starts again near 360, so 46 gives 352 and 89 gives 8. The step from 8 to
    // 352 across time 45 is a short move through 0.
    for (float t : {1.0f, 22.5f, 44.0f, 46.0f, 67.5f, 89.0f}) {
        cycle.sky->time = t;
        cycle.sky->UpdateColors();
        yaws.push_back(cycle.sky->lightYRotation);
    }
    EXPECT_GT(yaws[0], 350.0f);
    EXPECT_NEAR(yaws[1], 180.0f, 1e-3f);
    EXPECT_LT(yaws[2], 10.0f);
    EXPECT_GT(yaws[3], 350.0f);
    EXPECT_NEAR(yaws[4], 180.0f, 1e-3f);
    EXPECT_LT(yaws[5], 10.0f);
}

TEST_F(SkyTest, RainSpaceAndThunderBlendOnTopInThatOrder) {
    Cycle cycle = Make({Flat(red), Flat(green), Flat(blue)}, 10.0f);
    cycle.sky->rain_ratio = 1.0f;
    cycle.sky->UpdateColors();
    ExpectColor(DayNightCycle::my_color_palette().gradientTop, Color(0.5f, 0.5f, 0.5f));
    ExpectColor(engine::RenderSettings::ambientLight, Color(0.5f, 0.5f, 0.5f));

    cycle.sky->thunder_ratio = 0.5f;
    cycle.sky->UpdateColors();
    // Thunder goes over the rain: half-way from grey 0.5 to white 1 is 0.75. Blended the other way
    // round, the full rain would hide it and leave 0.5.
    ExpectColor(DayNightCycle::my_color_palette().gradientBottom, Color(0.75f, 0.75f, 0.75f));

    // The space look fades in over about a second of frames.
    cycle.sky->thunder_ratio = 0.0f;
    // space_ratio moves during frames, so updating is switched on, while a cycleSpeed of 0 keeps
    // the time at 10.
    cycle.sky->autoUpdate = true;
    cycle.sky->cycleSpeed = 0.0f;
    cycle.sky->space = true;
    for (int i = 0; i < 60; ++i)
        world->Frame(1.0f / 60.0f);
    // Closing a sixtieth of the remaining gap each frame leaves (59/60)^60, about 0.365, after 60
    // frames, so the ratio is near 0.635.
    EXPECT_GT(cycle.sky->space_ratio, 0.6f);
    EXPECT_LT(cycle.sky->space_ratio, 0.7f);
    cycle.sky->space = false;
    for (int i = 0; i < 240; ++i)
        world->Frame(1.0f / 60.0f);
    // The same rate on the way back leaves about 0.635 * 0.018 = 0.011 after 240 frames. The
    // approach is gradual, so the check is for a small remainder and not for zero.
    EXPECT_LT(cycle.sky->space_ratio, 0.02f);
}

TEST_F(SkyTest, TheBackdropTakesTopMiddleAndBottomWithHalfAlpha) {
    Cycle cycle = Make({Flat(red), Flat(green), Flat(blue)}, 0.0f);
    // The three alphas passed in differ from each other and from 0.5, which shows that the
    // backdrop sets its own.
    cycle.gradient->ChangeColors(Color(1, 0, 0, 1), Color(0, 1, 0, 0.1f), Color(0, 0, 1, 0));
    const std::vector<Color>& c = cycle.gradient->mesh()->colors;
    ASSERT_EQ(c.size(), 6u);
    // Vertices come in pairs from the bottom up: 0 and 1 take the bottom colour, 2 and 3 the
    // middle, 4 and 5 the top.
    const Color expected[6] = {{0, 0, 1, 0.5f}, {0, 0, 1, 0.5f}, {0, 1, 0, 0.5f},
                               {0, 1, 0, 0.5f}, {1, 0, 0, 0.5f}, {1, 0, 0, 0.5f}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ExpectColor(c[i], expected[i]);
        EXPECT_FLOAT_EQ(c[i].a, 0.5f);
    }
    const engine::Mesh& m = *cycle.gradient->mesh();
    // The first two triangles join the bottom pair to the middle pair and the last two join the
    // middle pair to the top. Both halves share vertices 2 and 3, so the colour has no seam there.
    EXPECT_EQ(m.triangles, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0, 4, 3, 2, 4, 2, 5}));
    for (const glm::vec3& v : m.vertices)
        EXPECT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(m.vertices[2].y, -0.17f);
}

TEST_F(SkyTest, TheAuthoredDayStartsAtNoonAndIsNightAtMidnight) {
    struct Case {
        float hour;
        float dayNight;
    };
    // Four palettes make a day of 120 units, 5 to the hour, starting at noon. Hour 15 is time 15,
    // so p = 0.5 and the level is |0.5 - 2| / 2 = 0.75. Hours 0 and 24 are the same midnight, at p
    // = 2.
    for (const Case& c : {Case{12.0f, 1.0f}, Case{0.0f, 0.0f}, Case{24.0f, 0.0f}, Case{18.0f, 0.5f},
                          Case{6.0f, 0.5f}, Case{15.0f, 0.75f}}) {
        SCOPED_TRACE(c.hour);
        Cycle cycle = Make(twin::AtmosphereBuilder::DayPalettes(), 0.0f);
        cycle.sky->time = cycle.sky->TimeForHour(c.hour);
        cycle.sky->UpdateColors();
        EXPECT_NEAR(cycle.sky->dayNight, c.dayNight, 1e-5f);
        world->Destroy(&cycle.sky->gameObject());
        world->Frame(0.0f);
    }
    // Midnight's sky is the night palette itself.
    Cycle night = Make(twin::AtmosphereBuilder::DayPalettes(), 0.0f);
    night.sky->time = night.sky->TimeForHour(0.0f);
    night.sky->UpdateColors();
    // At p = 2 nothing of the next palette is mixed in, so the comparison can be exact.
    EXPECT_EQ(DayNightCycle::my_color_palette(), twin::AtmosphereBuilder::DayPalettes()[2]);
}

TEST_F(SkyTest, TheFirstCycleWinsAndTheMusicFollowsItsDayLevel) {
    // The music exists before the cycle does, so the level set on activation can be read without a
    // frame.
    auto* music = world->CreateGameObject("Music")->AddComponent<twin::MusicManager>();
    Cycle first = Make({Flat(red), Flat(green), Flat(blue)}, 45.0f);
    EXPECT_FLOAT_EQ(music->Daylevel(), 0.0f);
    // This one is held at time 0, where the day level is 1; had it taken over, the music would no
    // longer read 0.
    Cycle second = Make({Flat(red), Flat(green), Flat(blue)}, 0.0f);
    EXPECT_EQ(DayNightCycle::Instance(), first.sky);
    EXPECT_NE(second.sky, first.sky);
    EXPECT_FLOAT_EQ(music->Daylevel(), 0.0f) << "the second cycle stays idle";
    first.sky->autoUpdate = true;
    first.sky->cycleSpeed = 45.0f;  // 15 s of the cycle in one frame
    world->Frame(1.0f / 3.0f);
    // Time 45 + 15 = 60 is p = 2, and |2 - 1.5| / 1.5 = 1/3.
    EXPECT_NEAR(music->Daylevel(), 1.0f / 3.0f, 1e-4f);
    world->Destroy(&first.sky->gameObject());
    world->Frame(0.0f);
    // The idle second cycle still exists but is not promoted when the first goes away.
    EXPECT_EQ(DayNightCycle::Instance(), nullptr);
}

// randomTime is left at its default here. The palettes are set before activation because the
// length of the cycle, 4 * 30 = 120, depends on how many there are. Each sky is destroyed before
// the next is made, so that every pass tests a cycle that is the current one and not an idle one.
TEST_F(SkyTest, ARandomStartFallsInsideTheCycle) {
    engine::Random::SeedForTests(7);
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* o = world->CreateGameObject("Sky");
        o->SetActive(false);
        auto* sky = o->AddComponent<DayNightCycle>();
        sky->palettes = twin::AtmosphereBuilder::DayPalettes();
        o->SetActive(true);
        EXPECT_GE(sky->time, 0.0f);
        EXPECT_LT(sky->time, 120.0f);
        world->Destroy(o);
        world->Frame(0.0f);
    }
}

TEST_F(SkyTest, NightFadeShowsOnlyAtNightAndSwitchesTheDrawableOff) {
    Cycle cycle = Make(twin::AtmosphereBuilder::DayPalettes(), 0.0f);
    engine::GameObject* o = world->CreateGameObject("Glow");
    o->AddComponent<engine::MeshFilter>();
    auto* r = o->AddComponent<engine::MeshRenderer>();
    auto* fade = o->AddComponent<twin::NightFade>();
    fade->alpha = 0.8f;
    // A negative alpha stands for "somewhere between 0 and the full 0.8", as at dusk; alpha is not
    // checked when the drawable is hidden.
    struct Case {
        float hour;
        bool shown;
        float alpha;
    };
    for (const Case& c :
         {Case{12.0f, false, 0.0f}, Case{0.0f, true, 0.8f}, Case{18.0f, true, -1}}) {
        SCOPED_TRACE(c.hour);
        cycle.sky->time = cycle.sky->TimeForHour(c.hour);
        cycle.sky->UpdateColors();
        // The fade picks up the new day level during a frame; the cycle does not update itself
        // here, so its time stays where the case put it.
        world->Frame(0.0f);
        EXPECT_EQ(r->enabled(), c.shown);
        if (c.alpha >= 0 && c.shown) {
            EXPECT_FLOAT_EQ(r->material()->color.a, c.alpha);
        }
        if (c.alpha < 0) {
            EXPECT_GT(r->material()->color.a, 0.0f);
            EXPECT_LT(r->material()->color.a, 0.8f);
        }
    }
}

// ---- Stars -----------------------------------------------------------------------------------

TEST_F(SkyTest, TheStarDomeScattersItsStarsAndTurnsByItsShareOfTheCameraTurn) {
    engine::Random::SeedForTests(3);
    engine::GameObject* pivot = world->CreateGameObject("Rig");
    pivot->transform().SetRotation(engine::AngleAxis(350.0f, glm::vec3(0, 1, 0)));
    engine::GameObject* o = world->CreateGameObject("Stars");
    auto* stars = o->AddComponent<twin::StarManager>();
    stars->star = twin::MakeStarTemplate(1.0f, 12);
    stars->pivot_x = pivot;
    stars->ratio = 0.5f;
    // The first frame scatters the stars and takes the pivot's 350 degrees as the starting angle,
    // so the dome itself has not turned yet.
    world->Frame(0.01f);
    std::vector<twin::Star*> all = o->GetComponentsInChildren<twin::Star>();
    ASSERT_EQ(all.size(), 150u);
    for (twin::Star* s : all) {
        const glm::vec3 p = s->transform().position();
        // Distance is measured in the horizontal plane: the stars fill an upright ring between
        // radius 70 and 100, with height chosen apart from it.
        const float r = std::hypot(p.x, p.z);
        EXPECT_GE(r, 70.0f - 1e-3f);
        EXPECT_LE(r, 100.0f + 1e-3f);
        EXPECT_GE(p.y, -20.0f);
        EXPECT_LE(p.y, 80.0f);
        EXPECT_EQ(s->gameObject().layer(), 12);
    }
    // A turn across 360 counts as the short way round: 350 to 10 is +20.
    pivot->transform().SetRotation(engine::AngleAxis(10.0f, glm::vec3(0, 1, 0)));
    world->Frame(0.01f);
    EXPECT_NEAR(engine::DeltaAngle(0.0f, o->transform().eulerAngles().y), 10.0f, 1e-3f);
    pivot->transform().SetRotation(engine::AngleAxis(-30.0f, glm::vec3(0, 1, 0)));
    world->Frame(0.01f);
    // From 10 to -30 the pivot turns -40; half of that is -20, added to the dome's earlier +10.
    EXPECT_NEAR(engine::DeltaAngle(0.0f, o->transform().eulerAngles().y), -10.0f, 1e-3f);
}

// Scale and opacity follow one sine: 0.3 plus or minus 0.05 for the scale and 0.5 plus or minus
// 0.2 for the opacity. The offset is zeroed after the first frame, so the two calls land exactly
// on the peak and the trough.
TEST_F(SkyTest, AStarTwinklesInScaleAndAlpha) {
    engine::GameObject* o = world->Instantiate(*twin::MakeStarTemplate(1.0f, 12));
    auto* star = o->GetComponent<twin::Star>();
    world->Frame(0.0f);
    ASSERT_EQ(star->colors.size(), 4u);
    star->offset = 0.0f;
    star->Twinkle(glm::half_pi<float>());
    EXPECT_NEAR(o->transform().localScale().x, 0.35f, 1e-5f);
    EXPECT_NEAR(star->opacity, 0.7f, 1e-5f);
    star->Twinkle(-glm::half_pi<float>());
    EXPECT_NEAR(o->transform().localScale().y, 0.25f, 1e-5f);
    EXPECT_NEAR(star->opacity, 0.3f, 1e-5f);
    for (const Color& c : star->colors) {
        EXPECT_EQ(c.r, 255.0f);
        EXPECT_NEAR(c.a, 0.3f, 1e-5f);
    }
}

TEST_F(SkyTest, EveryStarOfAFieldIsDrawnInOneBatch) {
    engine::Random::SeedForTests(5);
    engine::GameObject* o = world->CreateGameObject("Field");
    o->transform().SetPosition(glm::vec3(0.0f, 0.0f, 100.0f));
    auto* field = o->AddComponent<twin::BoxStarField>();
    field->star_prefab = twin::MakeStarTemplate(1.0f, 0);
    // Centre and full size: x spans -20 to 20, y spans 5 - 10 = -5 to 15 and z spans -5 to 5,
    // relative to the field's object.
    field->bc = engine::Bounds(glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(40.0f, 20.0f, 10.0f));
    field->star_count = 300;
    o->AddComponent<twin::StarBatch>();
    engine::GameObject* cam = world->CreateGameObject("Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    world->Frame(0.01f);

    std::vector<twin::Star*> all = o->GetComponentsInChildren<twin::Star>();
    ASSERT_EQ(all.size(), 300u);
    for (twin::Star* s : all) {
        // The field stands at z = 100 so that the camera at the origin sees it, so the box has to
        // be checked in local coordinates.
        const glm::vec3 p = s->transform().localPosition();
        EXPECT_LE(std::fabs(p.x), 20.0f);
        EXPECT_GE(p.y, -5.0f);
        EXPECT_LE(p.y, 15.0f);
        EXPECT_LE(std::fabs(p.z), 5.0f);
        EXPECT_NEAR(s->transform().eulerAngles().z, 45.0f, 1e-3f);
    }
    engine::DrawList list(*camera);
    list.Gather();
    list.Finish();
    ASSERT_EQ(list.batches().size(), 1u) << "one draw for every star";
    // Each star is a quad of 6 indices, so the single item holds 1800.
    EXPECT_EQ(list.items().front().indexCount, 300u * 6u);
}

TEST_F(SkyTest, TheStarBatchFollowsStarsThatComeGoOrAreSwitchedOff) {
    engine::GameObject* o = world->CreateGameObject("Sky");
    o->transform().SetPosition(glm::vec3(0.0f, 0.0f, 20.0f));
    o->AddComponent<twin::StarBatch>();
    std::unique_ptr<engine::GameObject> prefab = twin::MakeStarTemplate(1.0f, 0);
    auto* camera = world->CreateGameObject("Camera")->AddComponent<engine::Camera>();
    // Runs a frame first, so that stars added, removed or switched since the last call are taken
    // into account, then gathers a fresh draw list. The count divided by 6 is the number of stars
    // drawn; an empty list counts as 0.
    auto drawnIndices = [&] {
        world->Frame(0.01f);
        engine::DrawList list(*camera);
        list.Gather();
        list.Finish();
        return list.items().empty() ? 0u : list.items().front().indexCount;
    };
    engine::GameObject* a = world->Instantiate(*prefab, o);
    engine::GameObject* b = world->Instantiate(*prefab, o);
    EXPECT_EQ(drawnIndices(), 12u);
    world->Instantiate(*prefab, o);
    EXPECT_EQ(drawnIndices(), 18u) << "a star made after the first draw joins";
    a->GetComponent<twin::Star>()->SetEnabled(false);
    EXPECT_EQ(drawnIndices(), 12u) << "a switched-off star leaves";
    b->SetActive(false);
    EXPECT_EQ(drawnIndices(), 6u) << "a star on an inactive object leaves";
    // Star a returns and b goes for good, which with the third star makes two, or 12 indices.
    a->GetComponent<twin::Star>()->SetEnabled(true);
    world->Destroy(b);
    EXPECT_EQ(drawnIndices(), 12u) << "a switched-on star comes back, a destroyed one stays out";
}

// ---- Aurora ----------------------------------------------------------------------------------

TEST_F(SkyTest, TheAuroraRibbonHasThreeRowsWithAColouredMiddleAndMovesWithTime) {
    engine::GameObject* o = world->CreateGameObject("Aurora");
    o->SetActive(false);
    auto* a = o->AddComponent<twin::Aurora>();
    // Four segments have five columns of vertices; three rows of them make 15. The bottom row is 0
    // to 4, the middle 5 to 9 and the top 10 to 14.
    a->segments = 4;
    a->size = glm::vec3(10.0f, 5.0f, 10.0f);
    a->visibility = 1.0f;
    a->gradient = engine::Gradient({{red, 0.0f}, {blue, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
    o->SetActive(true);
    const engine::Mesh& m = *a->mesh;
    ASSERT_EQ(m.vertices.size(), 15u);
    ASSERT_EQ(m.triangles.size(), 4u * 12u);
    // One segment is two stacked quads: the first six indices join the bottom row to the middle,
    // the last six the middle to the top.
    EXPECT_EQ(std::vector<uint32_t>(m.triangles.begin(), m.triangles.begin() + 12),
              (std::vector<uint32_t>{1, 0, 5, 6, 1, 5, 5, 10, 11, 5, 11, 6}));
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.colors[i].a, 0.0f);
        EXPECT_EQ(m.colors[i + 10].a, 0.0f);
        // The position along the gradient wraps at 1, so the last column, 4 / 4, takes the colour
        // at 0: red again and not blue.
        ExpectColor(m.colors[i + 5], Color::Lerp(red, blue, std::fmod(i / 4.0f, 1.0f)), 0.01f);
        // The middle row sits between the bottom and the top.
        EXPECT_GE(m.vertices[i + 5].y, m.vertices[i].y);
        EXPECT_GE(m.vertices[i + 10].y, m.vertices[i + 5].y);
    }
    // Half visible: the middle colours go half-way to black.
    a->visibility = 0.5f;
    // Visibility goes into the colours when the mesh is created, so the change needs a rebuild;
    // from here on the mesh is read through the component again.
    a->CreateMesh();
    ExpectColor(a->mesh->colors[5], Color(0.5f, 0.0f, 0.0f), 0.01f);

    // Copies, because the update changes the mesh and a reference would compare it with itself.
    const std::vector<glm::vec3> before = a->mesh->vertices;
    const std::vector<Color> colours = a->mesh->colors;
    const uint64_t version = a->mesh->version();
    a->UpdateMesh(7.3f);
    EXPECT_NE(a->mesh->vertices, before);
    EXPECT_EQ(a->mesh->colors, colours);
    EXPECT_GT(a->mesh->version(), version);
}

// ---- One camera's light ----------------------------------------------------------------------

TEST_F(SkyTest, ALightIsSeenByOneCameraOnlyAndPutBackAfterwards) {
    auto* on = world->CreateGameObject("On")->AddComponent<engine::Light>();
    auto* off = world->CreateGameObject("Off")->AddComponent<engine::Light>();
    // The two lights start opposite to what the camera wants, so both the switch and the return
    // are visible.
    on->SetEnabled(false);
    engine::GameObject* cam = world->CreateGameObject("Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    auto* single = cam->AddComponent<twin::SingleCameraLight>();
    single->onLight = on;
    single->offLight = off;
    camera->onPreCull.Invoke(*camera);
    EXPECT_TRUE(on->enabled());
    EXPECT_FALSE(off->enabled());
    on->SetEnabled(false);  // something in between switched it
    camera->onPreRender.Invoke(*camera);
    // The lights are set again just before rendering, so a change made after culling does not
    // reach the picture.
    EXPECT_TRUE(on->enabled());
    camera->onPostRender.Invoke(*camera);
    EXPECT_FALSE(on->enabled());
    EXPECT_TRUE(off->enabled());

    // Missing lights are skipped.
    world->Destroy(&off->gameObject());
    // The frame carries out the destroy, so the events below run with one light gone and must
    // still switch the other and put it back.
    world->Frame(0.0f);
    camera->onPreCull.Invoke(*camera);
    camera->onPostRender.Invoke(*camera);
    EXPECT_FALSE(on->enabled());
}

}  // namespace
