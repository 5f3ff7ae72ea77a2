/*
 * Checks how log text is stored, filtered and prepared for output. Records keep their markup, and
 * StripLogTags or RenderLogTags turn it into plain text or terminal codes afterwards. QuoteForLog
 * makes arbitrary data printable on one line and limits its length.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

#include <string>

namespace {

TEST(Log, MessagesKeepTheirTagsAndSinksRenderOrStripThem) {
    engine::LogCapture log;
    const std::string msg = "<color=red>Island</color> <b>ready</b>";
    engine::Log::Warning(msg);
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].text, msg);
    EXPECT_EQ(log.Records()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(engine::StripLogTags(msg), "Island ready");
    // Each closing tag resets only its own attribute, 39 for the colour and 22 for bold, so an
    // enclosing style would survive.
    EXPECT_EQ(engine::RenderLogTags(msg, true), "\x1b[31mIsland\x1b[39m \x1b[1mready\x1b[22m");
}

TEST(Log, StripLeavesOrdinaryAngleBracketsAlone) {
    // Only known, complete tags are removed; a lone bracket or a tag without its closing bracket
    // stays as text.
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
    for (const Case& c : cases)
        EXPECT_EQ(engine::StripLogTags(c.in), c.out) << c.in;
}

TEST(Log, MinimumLevelFilters) {
    engine::LogCapture log;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Log::Info("hidden");
    engine::Log::Error("shown");
    // The level is global state, so it goes back to Debug before the checks, or later tests would
    // lose messages.
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    EXPECT_FALSE(log.Contains("hidden"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "shown"));
}

TEST(Log, UserDataIsQuotedEscapedAndCutShort) {
    struct Case {
        const char* name;
        std::string text;
        size_t maxBytes;
        std::string quoted;
    };
    // The control byte text passes its length of 8 because it contains a zero byte. In the UTF-8
    // row a limit of 2 would split a two-byte character, so only the "a" is kept.
    const Case cases[] = {
        {"Plain", "es", 64, "\"es\""},
        {"Empty", "", 64, "\"\""},
        {"ControlBytes", std::string("a\x1b[2J\n\0b", 8), 64, "\"a\\x1b[2J\\x0a\\x00b\""},
        {"QuotesAndBackslash", "say \"hi\" \\", 64, "\"say \\\"hi\\\" \\\\\""},
        {"CutWithSize", std::string(5 * 1024 * 1024, 'x'), 4, "\"xxxx\"... (5242880 bytes)"},
        {"CutNotInsideUtf8", "a\xc3\xb1" "b", 2, "\"a\"... (4 bytes)"},
        {"Delete", "\x7f", 64, "\"\\x7f\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::QuoteForLog(c.text, c.maxBytes), c.quoted);
    }
}

}  // namespace
