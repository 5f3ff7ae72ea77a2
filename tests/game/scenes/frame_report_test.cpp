/*
 * Checks the text of a frame report and the moment play begins for it. Two tests feed Add by hand
 * with a play-screen flag, seconds, draw calls and triangles, then search the text for the
 * expected figures; the last starts the real scene and watches OnPlayScreen.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/debug/frame_report.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace {

using scene_test::GameSceneTest;
using twin::FrameReport;

TEST(FrameReportText, RanksOnlyThePlayScreenFrames) {
    FrameReport report;
    // The intro's slow frames must not reach the figures.
    report.Add(false, 0.500, 900, 900000);
    report.Add(false, 0.400, 900, 900000);
    // Times run from 1 to 20 ms, so the 10th value gives the median 10.00 and the 19th the p95
    // 19.00. Draw calls are six 70s, seven 71s and seven 72s, which puts 71 in 10th place.
    for (int i = 1; i <= 20; ++i)
        report.Add(true, i / 1000.0, 70 + i % 3, 19000 + i);
    const std::string text = report.Text();
    EXPECT_NE(text.find("20 of 22 frames on the play screen"), std::string::npos) << text;
    EXPECT_NE(text.find("median 10.00 ms"), std::string::npos) << text;
    EXPECT_NE(text.find("p95 19.00 ms"), std::string::npos) << text;
    EXPECT_NE(text.find("draw calls median 71"), std::string::npos) << text;
    EXPECT_NE(text.find("triangles median 19010"), std::string::npos) << text;
    EXPECT_NE(text.find("peak memory "), std::string::npos) << text;
    EXPECT_NE(text.find(" MB, anonymous "), std::string::npos) << text;
#if defined(__linux__)
    EXPECT_EQ(text.find("anonymous 0.0 MB"), std::string::npos) << "sampled: " << text;
#endif
}

// With its one frame outside play there is nothing to rank, and the figures have to come out as
// zeros.
TEST(FrameReportText, NoPlayScreenFramesGiveZeros) {
    FrameReport report;
    report.Add(false, 0.1, 5, 5);
    const std::string text = report.Text();
    EXPECT_NE(text.find("0 of 1 frames"), std::string::npos) << text;
    EXPECT_NE(text.find("median 0.00 ms, p95 0.00 ms"), std::string::npos) << text;
}

TEST_F(GameSceneTest, ThePlayScreenStartsWhenPlayOpensNotDuringTheIntro) {
    EXPECT_FALSE(FrameReport::OnPlayScreen());  // no game yet
    Start(FreePlay());
    Step();
    EXPECT_FALSE(FrameReport::OnPlayScreen());  // the island is still being made
    ASSERT_TRUE(WaitForPlay());
    EXPECT_TRUE(FrameReport::OnPlayScreen());
}

}  // namespace
