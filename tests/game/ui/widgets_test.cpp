// The small widgets: the smart scaler's factor, the picture fit, the version text.
#include <gtest/gtest.h>

#include "game/ui/app_version_text.h"
#include "game/ui/canvas_smart_scaler.h"
#include "game/ui/raw_image_keep_ratio.h"

namespace {

// The factor is aspect over ideal, capped at 1: 0.45 / 0.5625 gives 0.8, while 0.6 is already
// wider than the ideal and stays at 1. An ideal of 0 must also give 1 rather than a quotient by
// zero.
TEST(CanvasSmartScaler, ShrinksOnlyBelowTheIdealAspect) {
    struct Case {
        float aspect, ideal, scale;
    };
    for (const Case& c : {Case{0.45f, 0.5625f, 0.8f}, Case{0.6f, 0.5625f, 1.0f},
                          Case{0.5625f, 0.5625f, 1.0f}, Case{2.0f, 0.0f, 1.0f}}) {
        EXPECT_NEAR(twin::CanvasSmartScaler::ScaleFor(c.aspect, c.ideal), c.scale, 1e-5f)
            << c.aspect << " against " << c.ideal;
    }
}

TEST(RawImageKeepAspect, KeepsTheWholeTextureCentred) {
    // A 16:9 texture in a square view keeps its width and gets a rect 1.7777778 high. Half of the
    // excess goes to each side, so y is (1 - 1.7777778) / 2 = -0.3888889.
    const engine::UiRect wide =
        twin::RawImageKeepAspect::Fit({0.0f, 0.0f, 1.0f, 1.0f}, 1920.0f / 1080.0f, 1.0f);
    EXPECT_NEAR(wide.height, 1.7777778f, 1e-5f);
    EXPECT_NEAR(wide.y, -0.3888889f, 1e-5f);
    EXPECT_EQ(wide.width, 1.0f);
    const engine::UiRect tall =
        twin::RawImageKeepAspect::Fit({0.0f, 0.0f, 1.0f, 1.0f}, 1080.0f / 1920.0f, 1.0f);
    EXPECT_NEAR(tall.width, 1.7777778f, 1e-5f);
    EXPECT_NEAR(tall.x, -0.3888889f, 1e-5f);
    EXPECT_EQ(tall.height, 1.0f);
}

TEST(AppVersionText, PutsTheBuildVersionIntoItsFormat) {
    EXPECT_FALSE(twin::AppVersionText::Version().empty());
    EXPECT_EQ(twin::AppVersionText::Compose("Version {0} beta", "1.2"), "Version 1.2 beta");
    // With an empty format there is no {0} to replace, and the version must still show.
    EXPECT_EQ(twin::AppVersionText::Compose("", "1.2"), "1.2");
}

}  // namespace
