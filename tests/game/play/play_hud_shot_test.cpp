// Real pixels of the play screen's displays at 1280x720, offscreen. Set TWIN_RENDER_SHOTS to a
// folder to keep the frames as PNGs.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/screen.h"
#include "engine/platform/app.h"
#include "engine/platform/image_io.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "game/play/current_level_sign.h"
#include "game/play/current_level_tittle.h"
#include "game/play/diference_counter.h"
#include "game/play/end_level_canvas.h"
#include "game/play/play_hud.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/ui_graphics_fader.h"
#include "game/ui/ui_kit.h"
#include "tests/game/play/level_fixture.h"
#include "tests/support/offscreen.h"

using twin::PlayHud;
using twin::UiKit;

namespace {

// Window, Screen and read-back share this size. The pixel helpers rely on it, since they treat one
// canvas unit as one pixel.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Rgb {
    int r, g, b;
    // A quick weighting of the encoded values, from 0 to 255, used for simple dark or light
    // thresholds. Contrast ratios need Luminance, which undoes the sRGB curve first.
    float Brightness() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Relative luminance of sRGB, for contrast ratios.
    double Luminance() const {
        auto lin = [](int v) {
            const double c = v / 255.0;
            // Dark values follow the straight part of the curve: 10 / 255 is 0.039 and is divided
            // by 12.92, while 11 / 255 is 0.043 and already takes the power.
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
    }
};

// The order of the arguments does not matter, as the lighter colour is always divided by the
// darker. The result runs from 1 for equal luminance to 21 for white on black, and the 0.05 keeps
// black from dividing by zero.
double Contrast(const Rgb& a, const Rgb& b) {
    const double hi = std::max(a.Luminance(), b.Luminance());
    const double lo = std::min(a.Luminance(), b.Luminance());
    return (hi + 0.05) / (lo + 0.05);
}

// The level data of LevelWorld, drawn by a real renderer into an offscreen window.
struct HudShots : twin_test::LevelWorld {
    engine::App app;
    std::unique_ptr<engine::Renderer> renderer;
    std::optional<twin_test::VideoDriver> driver;
    std::vector<uint8_t> pixels;  // rows top down

    void SetUp() override {
        LevelWorld::SetUp();
        // Chosen before InitApp, because the video driver has to be settled when the window is
        // opened.
        driver.emplace("offscreen");
        engine::AppConfig config;
        config.width = kWidth;
        config.height = kHeight;
        std::string why;
        // Without a usable context the test stops here, yet gtest still calls TearDown, so the
        // steps there also run with renderer unset.
        if (!twin_test::InitApp(app, config, why)) {
            TWIN_SKIP_WITHOUT_GL("no offscreen GL context: " << why);
        }
        renderer = engine::Renderer::Install(app);
        if (!renderer) TWIN_SKIP_WITHOUT_GL("the renderer could not start on this context");
        engine::Screen::SetSize(kWidth, kHeight);
        // Each world.Frame ends up here. The UI has to be emitted before Render, or the frame
        // would be drawn without it.
        world.SetRenderHook([this] {
            engine::UiRenderer::Emit();
            app.Render();
        });
        Sky();
    }
    void TearDown() override {
        // Torn down in reverse: objects that may hold textures go while the renderer lives, and
        // the renderer goes before the app shuts its context. The screen size is static, so it is
        // set again for whatever test follows.
        world.Clear();
        renderer.reset();
        app.Shutdown();
        driver.reset();
        engine::Screen::SetSize(800, 600);
        LevelWorld::TearDown();
    }

    // A daytime sky behind everything, so that contrast is judged against what play shows.
    void Sky() {
        engine::GameObject* canvas = world.CreateGameObject("Sky");
        canvas->AddComponent<engine::Canvas>()->sortingOrder = -100;
        auto* raw = UiKit::Fill(canvas, "Gradient")->gameObject().AddComponent<engine::RawImage>();
        const int h = 64;
        std::vector<uint8_t> rgba;
        for (int y = 0; y < h; ++y) {
            // Runs from 0 in the first row to 1 in the last, so colours go from (110, 170, 225) to
            // (200, 230, 245). Halfway is about (155, 200, 235), the sky colour the end panel test
            // looks for.
            float t = static_cast<float>(y) / (h - 1);
            rgba.insert(rgba.end(),
                        {static_cast<uint8_t>(110 + 90 * t), static_cast<uint8_t>(170 + 60 * t),
                         static_cast<uint8_t>(225 + 20 * t), 255});
        }
        raw->texture = engine::Texture::FromRGBA(1, h, std::move(rgba));
        // The image fills the screen and must not catch pointer input meant for the displays.
        raw->raycastTarget = false;
    }

    // Advances the world at sixty frames a second, then keeps the last frame in pixels for the
    // sampling helpers. An empty shot name reads the pixels back without writing a PNG.
    void Run(int frames, const std::string& shot) {
        for (int i = 0; i < frames; ++i)
            world.Frame(1.0f / 60.0f);
        std::string readError;
        // A failed read leaves a zeroed buffer of full size, so later sampling stays within bounds
        // while the expectation below reports the error.
        pixels = engine::App::ReadBackBuffer(kWidth, kHeight, readError)
                     .value_or(std::vector<uint8_t>(size_t(kWidth) * kHeight * 4));
        EXPECT_TRUE(readError.empty()) << readError;
        if (const char* dir = std::getenv("TWIN_RENDER_SHOTS"); dir && !shot.empty()) {
            // Alpha is forced to 255 in a copy, so the saved picture is fully opaque while the
            // tests still sample the values that were read.
            std::vector<uint8_t> opaque = pixels;
            for (size_t i = 3; i < opaque.size(); i += 4)
                opaque[i] = 255;
            std::string error;
            engine::WritePng(std::string(dir) + "/" + shot + ".png", kWidth, kHeight, opaque,
                             error);
        }
    }
    // Canvas units from the screen's centre (y up) are pixels at this size.
    Rgb At(glm::vec2 fromCentre) const {
        // The y axis flips because rows are stored top down: (-250, -130) becomes column 390, row
        // 490. Nothing is clamped, so the point has to lie on the screen.
        int x = static_cast<int>(kWidth / 2 + fromCentre.x);
        int y = static_cast<int>(kHeight / 2 - fromCentre.y);
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
        return {p[0], p[1], p[2]};
    }
    Rgb AtScreen(glm::vec2 bottomLeftOrigin) const {
        // Moves the origin from the bottom left corner to the centre, so (640, 360) becomes (0,
        // 0).
        return At(bottomLeftOrigin - glm::vec2(kWidth, kHeight) * 0.5f);
    }
    // Pixels much darker than the card inside a screen rectangle (y up): ink.
    int Ink(const engine::UiRect& r) const {
        int ink = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                // The comparison adds 1 for each dark pixel, sampled at its middle. The rectangle
                // must lie on the screen, as At does not clamp.
                ink += AtScreen({x + 0.5f, y + 0.5f}).Brightness() < 140.0f;
            }
        }
        return ink;
    }
    static engine::UiRect ScreenRectOf(engine::Component* c) {
        return c->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    }
    static bool Near(Rgb got, const engine::Color& want, int tolerance = 8) {
        auto off = [&](int a, float b) {
            // The wanted channel is rounded to a byte, so 0.72 becomes 184, and a difference equal
            // to the tolerance still passes. With 12 that accepts 172 to 196.
            return std::abs(a - static_cast<int>(b * 255.0f + 0.5f)) > tolerance;
        };
        return !off(got.r, want.r) && !off(got.g, want.g) && !off(got.b, want.b);
    }
};

TEST_F(HudShots, TitleAndDotsReadOverTheSky) {
    auto quest = Quest("q5", 5, 1);
    twin::Challenge::currentChallenge() = quest;
    engine::GameObject* canvas = PlayHud::Canvas(world);
    twin::LevelTitleParts title = PlayHud::LevelTitle(canvas);
    twin::DiferenceCounter* dots = PlayHud::DifferenceDots(canvas);
    // One frame runs before the displays are driven, and the empty name means no picture is saved.
    Run(1, "");
    title.title->UpdateText();
    title.fader->FadeIn();
    dots->SetDiffCant(5);
    Run(40, "");
    dots->FindDiff();
    dots->FindDiff();
    Run(30, "play_hud_dots");

    const glm::vec2 row =
        dots->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center();
    // Found dots are filled gold discs, the others open white rings: both stand at least 3:1
    // against the plate, and they differ by fill at the centre.
    auto brightestAcross = [&](float centreX) {
        // A ring is thin and its exact edge is hard to hit, so this scans 16 pixels to either side
        // along the row and keeps the most luminous one.
        Rgb best = AtScreen(row + glm::vec2(centreX, 0));
        for (float dx = -16; dx <= 16; dx += 1) {
            const Rgb p = AtScreen(row + glm::vec2(centreX + dx, 0));
            if (p.Luminance() > best.Luminance()) best = p;
        }
        return best;
    };
    // The offsets fit five dots placed 40 apart around the row's centre: -80 is the first, -60 the
    // gap between the first two and 40 the fourth. With two found, the first is filled and the
    // fourth open. Changing the dot spacing means changing these numbers.
    const Rgb plate = AtScreen(row + glm::vec2(-60, 0));
    const Rgb marked = AtScreen(row + glm::vec2(-80, 0));
    const Rgb ring = brightestAcross(40);
    const Rgb ringCentre = AtScreen(row + glm::vec2(40, 0));
    EXPECT_GE(Contrast(marked, plate), 3.0) << marked.r << "," << marked.g << "," << marked.b;
    EXPECT_GE(Contrast(ring, plate), 3.0) << ring.r << "," << ring.g << "," << ring.b;
    EXPECT_GT(marked.r, marked.b + 60);  // gold
    EXPECT_LT(Contrast(ringCentre, plate), 1.3);  // open: the plate shows through
    // The title's white letters over its dark card.
    engine::UiRect text = ScreenRectOf(title.title->text.Get());
    int white = 0;
    // Walks a single pixel row through the middle of the text, where the strokes of the letters
    // cross it.
    for (int x = static_cast<int>(text.x); x < text.x + text.width; ++x) {
        white += AtScreen({x + 0.5f, text.center().y}).Brightness() > 200.0f;
    }
    EXPECT_GT(white, 40);
    // Four pixels in from the text's left edge the card itself must show, dark enough for white
    // letters.
    EXPECT_LT(AtScreen({text.x + 4, text.center().y}).Brightness(), 140.0f);
}

TEST_F(HudShots, LevelSignShowsTheQuestAndItsLevel) {
    auto quest = Quest("q5", 5, 0);
    twin::Challenge::currentChallenge() = quest;
    engine::GameObject* canvas = PlayHud::Canvas(world);
    twin::LevelSignParts sign = PlayHud::LevelSign(canvas);
    Run(1, "");
    sign.sign->UpdateSign(quest);
    sign.sign->FadeIn();
    // Gives the fade time to finish, since a half-transparent card would mix with the sky and miss
    // its colour.
    Run(60, "level_sign");
    EXPECT_TRUE(Near(At({-250, -130}), UiKit::kCard));
    EXPECT_GT(Ink(ScreenRectOf(sign.sign->object_text.Get())), 300);
    EXPECT_GT(Ink(ScreenRectOf(sign.sign->level_number_text.Get())), 300);
    // The theme icon: a gold plate with a white crown.
    engine::UiRect icon = ScreenRectOf(sign.sign->theme_icon.Get());
    // Sampled 24 pixels in from the left edge, to hit the plate beside the crown.
    EXPECT_TRUE(
        Near(AtScreen({icon.x + 24, icon.center().y}), engine::Color(0.91f, 0.72f, 0.29f), 12));
}

TEST_F(HudShots, EndLevelPanelBesideTheIsland) {
    auto quest = Quest("q5", 5, 1);
    twin::Challenge::currentChallenge() = quest;
    twin::SlidePanelParts share = UiKit::SlidePanel(world, "Share", 40);
    twin::EndLevelParts end = PlayHud::EndLevelPanel(world, share.slider);
    Run(1, "");
    end.endLevel->Open(quest, true);
    // The panel was opened with its slide, so it needs these frames to reach its place before
    // rectangles are measured.
    Run(40, "end_level_panel");

    engine::UiRect next = ScreenRectOf(end.next);
    engine::UiRect count = ScreenRectOf(end.endLevel->t_chapterCount.Get());
    engine::UiRect heading = ScreenRectOf(end.endLevel->t_themeTitle.Get());
    // The green plate of the next button around its white label.
    EXPECT_TRUE(Near(AtScreen({next.x + 10, next.center().y}), UiKit::kGreen, 12));
    int white = 0;
    for (int x = static_cast<int>(next.x); x < next.x + next.width; ++x) {
        white += AtScreen({x + 0.5f, next.center().y}).Brightness() > 235.0f;
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(Ink(count), 300);
    EXPECT_GT(Ink(heading), 300);
    // The panel sits right of centre; the island's half stays sky.
    EXPECT_GT(next.x, kWidth * 0.5f);
    // At mid height the gradient is halfway, so the expected colour is its average. A panel
    // reaching over the left half would change it.
    EXPECT_TRUE(Near(At({-300, 0}), engine::Color(0.61f, 0.78f, 0.92f), 20));

    // Free play: the next level's number under the free-play name.
    end.endLevel->Close(false);
    // Opened without the slide, so two frames are enough before sampling.
    end.endLevel->Open(FreePlay(7), false);
    Run(2, "end_level_panel_free_play");
    // A lower bar than for the quest count, because a single "8" covers fewer pixels than "1/5".
    EXPECT_GT(Ink(ScreenRectOf(end.endLevel->t_chapterCount.Get())), 200);
    EXPECT_GT(Ink(ScreenRectOf(end.endLevel->t_themeTitle.Get())), 300);
}

}  // namespace
