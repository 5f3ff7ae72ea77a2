#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_renderer.h"
#include "game/ui/soft_disc.h"
#include "tests/engine/render/offscreen_fixture.h"

namespace {

using engine::testing_render::Near;
using engine::testing_render::Rgba;

// One shape of `size` pixels centred on a canvas over the black screen, drawn half-bright white:
// 128 inside, 0 outside.
template <class Shape>
struct ShapeDrawing : engine::testing_render::OffscreenTest {
    static constexpr int cx = kWidth / 2, cy = kHeight / 2;  // the shape's centre
    static constexpr Rgba inside{128, 128, 128, 255};
    static constexpr Rgba black{0, 0, 0, 255};
    Shape* shape = nullptr;

    virtual glm::vec2 Size() const = 0;
    virtual void Tune(Shape& s) const = 0;

    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        world().RegisterScene("Ui", [](engine::Scene&) {});
        world().LoadSceneNow(0);
        engine::GameObject* canvas = world().CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* o = canvas->CreateChild("Shape");
        o->AddComponent<engine::RectTransform>()->sizeDelta = Size();
        shape = o->AddComponent<Shape>();
        shape->color = engine::Color(1.0f, 1.0f, 1.0f, 0.5f);
        Tune(*shape);
    }

    engine::testing_render::Pixels Draw(const std::string& shot) {
        engine::UiRenderer::Emit();
        return Frame(shot);
    }
};

struct SoftDiscDrawing : ShapeDrawing<twin::SoftDisc> {
    glm::vec2 Size() const override { return {160.0f, 160.0f}; }
    void Tune(twin::SoftDisc& disc) const override {
        disc.radius = 0.75f;  // rim from 56 to 64 pixels out
        disc.feather = 8.0f;
    }
};

TEST_F(SoftDiscDrawing, FillsTheCircleFadesItsRimAndLeavesTheCornersAlone) {
    engine::testing_render::Pixels shot = Draw("soft_disc");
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
    EXPECT_TRUE(shape->IsRaycastLocationValid({0.0f, 0.0f}));
    EXPECT_TRUE(shape->IsRaycastLocationValid({42.0f, 42.0f}));  // 59 from the centre
    EXPECT_FALSE(shape->IsRaycastLocationValid({0.0f, 62.0f}));
    EXPECT_FALSE(shape->IsRaycastLocationValid({75.0f, 75.0f}));
}

TEST_F(SoftDiscDrawing, NoRadiusDrawsNothing) {
    for (float radius : {0.0f, -1.0f}) {
        shape->radius = radius;
        shape->feather = 0.0f;
        engine::testing_render::Pixels shot = Draw("");
        EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight / 2), Rgba{0, 0, 0, 255}, 0)) << radius;
    }
}

struct SoftPlateDrawing : ShapeDrawing<twin::SoftPlate> {
    glm::vec2 Size() const override { return {160.0f, 100.0f}; }
    // The rim's middle 10 pixels inside the rectangle: the shape runs 70 out across and 40 up
    // and down from the centre, with 20-pixel corners.
    void Tune(twin::SoftPlate& plate) const override {
        plate.inset = 10.0f;
        plate.corner = 20.0f;
        plate.feather = 4.0f;
    }
};

TEST_F(SoftPlateDrawing, FillsTheRoundedRectangleFadesItsRimAndCutsItsCorners) {
    engine::testing_render::Pixels shot = Draw("soft_plate");
    for (glm::ivec2 d : {glm::ivec2(0, 0), glm::ivec2(66, 0), glm::ivec2(-66, 0), glm::ivec2(0, 36),
                         glm::ivec2(0, -36), glm::ivec2(45, 33)}) {
        EXPECT_TRUE(Near(shot.At(cx + d.x, cy + d.y), inside, 4)) << d.x << "," << d.y;
    }
    // The rim's middle falls between two pixels: their mean is half the brightness.
    auto mean = [&](glm::ivec2 a, glm::ivec2 b) {
        return 0.5f * (shot.Brightness(cx + a.x, cy + a.y) + shot.Brightness(cx + b.x, cy + b.y));
    };
    EXPECT_NEAR(mean({69, 0}, {70, 0}), 64.0f, 8.0f);
    EXPECT_NEAR(mean({0, -41}, {0, -40}), 64.0f, 8.0f);
    // The inset margin and the corner outside the rounding stay untouched.
    for (glm::ivec2 d :
         {glm::ivec2(75, 0), glm::ivec2(0, 45), glm::ivec2(67, 37), glm::ivec2(-67, -37)}) {
        EXPECT_TRUE(Near(shot.At(cx + d.x, cy + d.y), black, 2)) << d.x << "," << d.y;
    }
}

TEST_F(SoftPlateDrawing, TapsCountInsideTheRimOnly) {
    EXPECT_TRUE(shape->IsRaycastLocationValid({0.0f, 0.0f}));
    EXPECT_TRUE(shape->IsRaycastLocationValid({68.0f, 0.0f}));
    EXPECT_TRUE(shape->IsRaycastLocationValid({60.0f, 30.0f}));  // inside a corner's circle
    EXPECT_FALSE(shape->IsRaycastLocationValid({72.0f, 0.0f}));
    EXPECT_FALSE(shape->IsRaycastLocationValid({67.0f, 37.0f}));  // cut off by the rounding
}

}  // namespace
