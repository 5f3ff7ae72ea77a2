/*
 * Builds small canvases on an 800x600 screen and checks the quads UiRenderer::Build makes of them:
 * order, positions, colours, texture coordinates and clip boxes. Build is called again after each
 * change to a component, so a test can follow one object through several states without stepping a
 * frame. Positions in the quads have y growing downwards, while the points given to Raycast have
 * it growing upwards. The last test leaves Build aside: it emits the quads, renders a frame
 * offscreen and reads pixels back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "tests/engine/render/offscreen_fixture.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Color;
using engine::UiRenderer;
using twin_test::UiWorld;

namespace {

// Gives each test an empty canvas with sorting order 0. The world owns the canvas and clears it in
// the inherited TearDown, so the pointer is good for one test only.
struct UiDrawing : UiWorld {
    engine::GameObject* canvas = nullptr;
    void SetUp() override {
        // The base must go first: it sets the screen size and loads the scene before the canvas is
        // created.
        UiWorld::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    static std::shared_ptr<engine::Texture> Blank(int w, int h) {
        // A white, opaque texture, so vertex colours are the only tint. The cast comes before the
        // products, which are therefore computed in size_t and not in int.
        return engine::Texture::FromRGBA(w, h,
                                         std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255));
    }
};

TEST_F(UiDrawing, CanvasesDrawBySortingOrderAndElementsInHierarchyOrder) {
    engine::GameObject* top = MakeCanvas("Top", 3);
    // This image is made before the two below, yet is expected last: its canvas sorts at 3 against
    // 0, so creation order does not decide between canvases.
    MakeImage(top, "OnTop", {0, 0}, {10, 10})->GetComponent<engine::Image>()->color = Color::kRed;
    MakeImage(canvas, "First", {0, 0}, {10, 10})->GetComponent<engine::Image>()->color =
        Color::kGreen;
    MakeImage(canvas, "Second", {0, 0}, {10, 10})->GetComponent<engine::Image>()->color =
        Color::kBlue;
    auto items = UiRenderer::Build();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].vertices[0].color, Color::kGreen);
    EXPECT_EQ(items[1].vertices[0].color, Color::kBlue);
    EXPECT_EQ(items[2].vertices[0].color, Color::kRed);
    // Draw2D's space: the top left corner of a centred 10x10 box on 800x600.
    EXPECT_EQ(items[0].vertices[0].position, glm::vec2(395, 295));
    // Vertex 0 is the top left corner and vertex 2 the bottom right one: 400 + 5 and 300 + 5.
    EXPECT_EQ(items[0].vertices[2].position, glm::vec2(405, 305));
}

TEST_F(UiDrawing, GroupsFadeTintsMultiplyAndInvisibleGraphicsAreSkipped) {
    engine::GameObject* panel = MakeRect(canvas, "Panel", {0, 0}, {200, 200});
    // The two nested groups multiply to 0.5 x 0.5 = 0.25, and the image's own alpha of 0.8 brings
    // that to 0.2. The tint multiplies the colour per channel, so red is 1 x 0.5.
    panel->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    engine::GameObject* inner = MakeRect(panel, "Inner", {0, 0}, {200, 200});
    inner->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    auto* image = MakeImage(inner, "Image", {0, 0}, {50, 50})->GetComponent<engine::Image>();
    image->color = Color(1, 1, 1, 0.8f);
    image->SetTint(Color(0.5f, 0.5f, 0.5f, 1));
    auto items = UiRenderer::Build();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].vertices[0].color.a, 0.8f * 0.25f, 1e-6f);
    EXPECT_NEAR(items[0].vertices[0].color.r, 0.5f, 1e-6f);

    // From here the outer group no longer counts, which leaves 0.8 x 0.5 = 0.4.
    inner->GetComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_NEAR(UiRenderer::Build()[0].vertices[0].color.a, 0.8f * 0.5f, 1e-6f);
    panel->GetComponent<engine::CanvasGroup>()->alpha = 0.0f;  // ignored by the inner group
    EXPECT_EQ(UiRenderer::Build().size(), 1u);
    // At zero alpha the image yields no item at all, not one with transparent vertices.
    inner->GetComponent<engine::CanvasGroup>()->alpha = 0.0f;
    EXPECT_TRUE(UiRenderer::Build().empty());
}

TEST_F(UiDrawing, SlicedImagesKeepTheirBordersAndStretchTheMiddle) {
    // The borders differ in width (16) and height (8), so swapped axes would show in the corner
    // patch checked below.
    auto sprite = engine::Sprite::Create(Blank(64, 64), glm::vec4(16, 8, 16, 8));
    auto* image = MakeImage(canvas, "Plate", {0, 0}, {200, 100})->GetComponent<engine::Image>();
    image->sprite = sprite;
    image->type = engine::Image::Type::Sliced;
    auto items = UiRenderer::Build();
    ASSERT_EQ(items.size(), 1u);
    // Nine patches with four vertices each; corners are not shared, since each patch is a quad of
    // its own.
    ASSERT_EQ(items[0].vertices.size(), 9u * 4u);
    // The bottom left patch: 16 wide, 8 high, showing the texture's bottom left corner.
    const auto& v = items[0].vertices;
    // The box spans x 300 to 500 and y 250 to 350. Vertex 1 is the patch's top right corner: 300 +
    // 16 and 350 - 8. Its u is 16 / 64 = 0.25, and its v is counted from the top, hence the 1 - 8
    // / 64.
    EXPECT_EQ(v[3].position, glm::vec2(300, 350));  // bottom left of the box, y down
    EXPECT_EQ(v[1].position, glm::vec2(316, 342));
    EXPECT_EQ(v[3].uv, glm::vec2(0, 1));
    EXPECT_EQ(v[1].uv, glm::vec2(0.25f, 1.0f - 8.0f / 64.0f));

    // Only the middle patch goes; the eight around it stay.
    image->fillCenter = false;
    EXPECT_EQ(UiRenderer::Build()[0].vertices.size(), 8u * 4u);
    // Too small for its borders: they shrink together and the middle vanishes.
    image->GetComponent<engine::RectTransform>()->sizeDelta = {16, 100};
    auto shrunk = UiRenderer::Build();
    // The box is now 400 - 8 to 400 + 8 wide, while the side borders ask for 32 units together.
    // The small slack allows for rounding when they are scaled.
    for (const auto& vertex : shrunk[0].vertices) {
        EXPECT_GE(vertex.position.x, 392.0f - 1e-3f);
        EXPECT_LE(vertex.position.x, 408.0f + 1e-3f);
    }
}

TEST_F(UiDrawing, FilledImagesShowAFraction) {
    auto* image = MakeImage(canvas, "Bar", {0, 0}, {200, 20})->GetComponent<engine::Image>();
    image->sprite = engine::Sprite::Create(Blank(8, 8));
    image->type = engine::Image::Type::Filled;
    // A quarter of 200 is 50, so the bar runs from 300 to 350. Its u stops at 0.25 too: the
    // picture is cut off, not squeezed into the shorter bar.
    image->fillAmount = 0.25f;
    auto v = UiRenderer::Build()[0].vertices;
    EXPECT_EQ(v[0].position.x, 300.0f);
    EXPECT_EQ(v[1].position.x, 350.0f);
    EXPECT_EQ(v[1].uv.x, 0.25f);
    // The other origin keeps the right end: 500 - 50 = 450, with u starting at 1 - 0.25.
    image->fillOrigin = 1;
    v = UiRenderer::Build()[0].vertices;
    EXPECT_EQ(v[0].position.x, 450.0f);
    EXPECT_EQ(v[0].uv.x, 0.75f);
    image->fillAmount = 0.0f;
    EXPECT_TRUE(UiRenderer::Build().empty());
}

TEST_F(UiDrawing, MasksClipDrawingAndTaps) {
    engine::GameObject* view = MakeRect(canvas, "View", {0, 0}, {100, 100});
    view->AddComponent<engine::RectMask>();
    engine::GameObject* inside = MakeImage(view, "Wide", {0, 0}, {300, 50});
    auto items = UiRenderer::Build();
    ASSERT_EQ(items.size(), 1u);
    // The item carries the mask's box, 400 and 300 plus or minus 50, for the drawing step to cut
    // with.
    EXPECT_TRUE(items[0].clipped);
    EXPECT_EQ(items[0].clipMin, glm::vec2(350, 250));
    EXPECT_EQ(items[0].clipMax, glm::vec2(450, 350));
    // The image reaches from x 250 to 550. The tap at 440 is inside both image and mask; the one
    // at 520 hits the image's rectangle but not the mask's.
    EXPECT_EQ(engine::UiEventSystem::Raycast(At({40, 0})), inside);
    EXPECT_EQ(engine::UiEventSystem::Raycast(At({120, 0})),
              nullptr);  // drawn out there, but clipped
}

TEST_F(UiDrawing, RawImagesMapTheirUvRectangleFromTheBottomLeft) {
    auto* raw = MakeRect(canvas, "Preview", {0, 0}, {100, 100})->AddComponent<engine::RawImage>();
    raw->texture = Blank(4, 4);
    // Corner first, then size: v covers -0.25 to -0.25 + 1.5 = 1.25. Turned over for quads that
    // count v from the top, the upper edge is 1 - 1.25 = -0.25 and the lower 1 + 0.25 = 1.25.
    raw->uvRect = {0.0f, -0.25f, 1.0f, 1.5f};  // a wide picture kept in proportion
    auto v = UiRenderer::Build()[0].vertices;
    EXPECT_EQ(v[0].uv, glm::vec2(0.0f, -0.25f));  // top left
    EXPECT_EQ(v[2].uv, glm::vec2(1.0f, 1.25f));   // bottom right
    EXPECT_EQ(UiRenderer::Build()[0].texture, raw->texture);
}

TEST_F(UiDrawing, TextGlyphsLandInsideTheirBoxOnWholePixels) {
    // The fractional centre puts the box at 400.3 and 299.8, so glyphs land on whole pixels only
    // if the text code rounds them.
    engine::GameObject* label = MakeRect(canvas, "Label", {0.3f, 0.2f}, {300, 60});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "¡Año nuevo!";
    text->fontSize = 24;
    text->alignment = engine::TextAnchor::MiddleCenter;
    auto items = UiRenderer::Build();
    ASSERT_EQ(items.size(), 1u);
    // Eleven characters less the space. The two non-ASCII ones take two bytes each in UTF-8, so
    // counting bytes would give more quads.
    EXPECT_EQ(items[0].vertices.size(), 10u * 4u);  // one quad per visible character
    ASSERT_TRUE(items[0].texture);
    for (const auto& v : items[0].vertices) {
        EXPECT_GE(v.position.x, 250.0f);
        EXPECT_LE(v.position.x, 550.0f);
        EXPECT_GE(v.position.y, 270.0f);
        EXPECT_LE(v.position.y, 330.0f);
        EXPECT_FLOAT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_FLOAT_EQ(v.position.y, std::round(v.position.y));
    }
}

// Real pixels: a tinted nine-slice panel with a Spanish label, offscreen.
using OffscreenUi = engine::testing_render::OffscreenTest;

TEST_F(OffscreenUi, PanelWithTextDrawsOverTheScene) {
    // Input is reached through Current() and outlives a test. This fixture is not UiWorld, so the
    // reset is done here.
    engine::Input::Current().Reset();
    world().RegisterScene("Ui", [](engine::Scene&) {});
    world().LoadSceneNow(0);
    engine::GameObject* canvas = world().CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = canvas->CreateChild("Panel");
    auto* rt = panel->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {240, 120};
    auto* image = panel->AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Load("icons/plate.png", glm::vec4(40, 40, 40, 40));
    ASSERT_TRUE(image->sprite) << "the baked plate icon is missing";
    image->type = engine::Image::Type::Sliced;
    image->pixelsPerUnitMultiplier = 2.0f;
    image->color = Color(0.95f, 0.85f, 0.55f, 1.0f);
    engine::GameObject* label = panel->CreateChild("Label");
    auto* lrt = label->AddComponent<engine::RectTransform>();
    lrt->Stretch();
    auto* text = label->AddComponent<engine::Text>();
    text->text = "¡Señor Pingüino!";
    text->fontSize = 18;
    text->fontStyle = engine::FontStyle::Bold;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = Color(0.25f, 0.18f, 0.1f, 1.0f);

    // Nothing changes during the frame, so the quads can be handed over before it.
    UiRenderer::Emit();
    engine::testing_render::Pixels shot = Frame("ui_panel");
    // With the variable set, the picture is also written to the path it holds. Alpha, the fourth
    // byte of each pixel, is made 255 in a copy; the checks below read the untouched shot.
    const char* keep = std::getenv("TWIN_UI_SHOT");
    if (keep) {
        std::string error;
        std::vector<uint8_t> opaque = shot.rgba();
        for (size_t i = 3; i < opaque.size(); i += 4)
            opaque[i] = 255;
        engine::WritePng(keep, shot.width(), shot.height(), opaque, error);
    }
    using engine::testing_render::Near;
    using engine::testing_render::Rgba;
    // Outside the panel: the clear colour; inside near a corner: the tinted plate.
    EXPECT_TRUE(Near(shot.At(10, 10), Rgba{0, 0, 0, 255}));
    // The point lies 20 pixels in from two edges of the 240x120 panel. The expected colour is the
    // image's tint times 255: 0.95 gives 242, 0.85 gives 217, 0.55 gives 140.
    EXPECT_TRUE(Near(shot.At(kWidth / 2 - 100, kHeight / 2 - 40), Rgba{242, 217, 140, 255}, 6));
    // The label: dark ink in the middle band, none above or below it.
    int inkInBand = 0, inkOutside = 0;
    // The scan covers 200x100 pixels inside the panel, so the black background is not taken for
    // ink. Rows 16 to 24 away from the centre count for neither side, which leaves room for the
    // tails of letters.
    for (int y = kHeight / 2 - 50; y < kHeight / 2 + 50; ++y) {
        for (int x = kWidth / 2 - 100; x < kWidth / 2 + 100; ++x) {
            bool ink = shot.Brightness(x, y) < 90.0f;
            if (std::abs(y - kHeight / 2) < 16)
                inkInBand += ink;
            else if (std::abs(y - kHeight / 2) > 24)
                inkOutside += ink;
        }
    }
    EXPECT_GT(inkInBand, 300);
    EXPECT_EQ(inkOutside, 0);
}

}  // namespace
