#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

TEST(Log, MessagesKeepTheirTagsAndSinksRenderOrStripThem) {
    engine::LogCapture log;
    const std::string msg = "<color=red>Island</color> <b>ready</b>";
    engine::Log::Warning(msg);
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].text, msg);
    EXPECT_EQ(log.Records()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(engine::StripLogTags(msg), "Island ready");
    EXPECT_EQ(engine::RenderLogTags(msg, true), "\x1b[31mIsland\x1b[39m \x1b[1mready\x1b[22m");
}

TEST(Log, StripLeavesOrdinaryAngleBracketsAlone) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a < b > c", "a < b > c"},
        {"<color=#ff0000>x</color>", "x"},
        {"<color=\"yellow\">y</color>", "y"},
        {"unclosed <color=red", "unclosed <color=red"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::StripLogTags(c.in), c.out) << c.in;
}

TEST(Log, MinimumLevelFilters) {
    engine::LogCapture log;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Log::Info("hidden");
    engine::Log::Error("shown");
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    EXPECT_FALSE(log.Contains("hidden"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "shown"));
}

}  // namespace
