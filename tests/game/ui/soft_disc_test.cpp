#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_renderer.h"
#include "game/ui/soft_disc.h"
#include "tests/engine/render/offscreen_fixture.h"

namespace {

using engine::testing_render::Near;
using engine::testing_render::Rgba;

struct SoftDiscDrawing : engine::testing_render::OffscreenTest {
    twin::SoftDisc* disc = nullptr;

    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        world().RegisterScene("Ui", [](engine::Scene&) {});
        world().LoadSceneNow(0);
        engine::GameObject* canvas = world().CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* o = canvas->CreateChild("Disc");
        o->AddComponent<engine::RectTransform>()->sizeDelta = {160.0f, 160.0f};
        disc = o->AddComponent<twin::SoftDisc>();
        // Half-bright white over black: 128 inside, 0 outside.
        disc->color = engine::Color(1.0f, 1.0f, 1.0f, 0.5f);
        disc->radius = 0.75f;  // rim from 56 to 64 pixels out
        disc->feather = 8.0f;
    }

    engine::testing_render::Pixels Draw(const std::string& shot) {
        engine::UiRenderer::Emit();
        return Frame(shot);
    }
};

TEST_F(SoftDiscDrawing, FillsTheCircleFadesItsRimAndLeavesTheCornersAlone) {
    engine::testing_render::Pixels shot = Draw("soft_disc");
    const int cx = kWidth / 2, cy = kHeight / 2;
    const Rgba inside{128, 128, 128, 255};
    const Rgba black{0, 0, 0, 255};
    for (int d : {0, 30, 54}) {
        EXPECT_TRUE(Near(shot.At(cx + d, cy), inside, 4)) << "right, " << d << " px out";
        EXPECT_TRUE(Near(shot.At(cx - d, cy), inside, 4)) << "left, " << d << " px out";
        EXPECT_TRUE(Near(shot.At(cx, cy + d), inside, 4)) << "down, " << d << " px out";
    }
    // Half way through the fade, half the brightness.
    EXPECT_TRUE(Near(shot.At(cx + 60, cy), Rgba{64, 64, 64, 255}, 12));
    for (int d : {66, 75}) {
        EXPECT_TRUE(Near(shot.At(cx + d, cy), black, 2)) << d << " px out";
        EXPECT_TRUE(Near(shot.At(cx, cy - d), black, 2)) << d << " px up";
    }
    // The rectangle's corners, which a stretched sprite would have shaded, stay untouched.
    EXPECT_TRUE(Near(shot.At(cx + 75, cy + 75), black, 0));
    EXPECT_TRUE(Near(shot.At(cx - 75, cy - 75), black, 0));
}

TEST_F(SoftDiscDrawing, TapsCountInsideTheRimOnly) {
    EXPECT_TRUE(disc->IsRaycastLocationValid({0.0f, 0.0f}));
    EXPECT_TRUE(disc->IsRaycastLocationValid({42.0f, 42.0f}));  // 59 from the centre
    EXPECT_FALSE(disc->IsRaycastLocationValid({0.0f, 62.0f}));
    EXPECT_FALSE(disc->IsRaycastLocationValid({75.0f, 75.0f}));
}

TEST_F(SoftDiscDrawing, NoRadiusDrawsNothing) {
    for (float radius : {0.0f, -1.0f}) {
        disc->radius = radius;
        disc->feather = 0.0f;
        engine::testing_render::Pixels shot = Draw("");
        EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight / 2), Rgba{0, 0, 0, 255}, 0)) << radius;
    }
}

}  // namespace
