// Levelled log with pluggable sinks. Messages keep their inline colour tags
// ("<color=red>", "<b>") in the text; each sink decides whether to render or strip them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;  // exactly as logged, tags included
};

// Console rendering of a message: tags become ANSI colours, or vanish when `colour` is false.
std::string RenderLogTags(std::string_view text, bool colour);
// The message with every rich-text tag removed.
std::string StripLogTags(std::string_view text);
// User data for a log line: in double quotes, control bytes, quotes and backslashes escaped,
// cut after `maxBytes` with the whole size said.
std::string QuoteForLog(std::string_view text, size_t maxBytes = 64);

class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;
    using SinkId = int;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Records below this level are dropped before they reach any sink.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);
    // The built-in stderr sink; on by default.
    static void SetConsoleEnabled(bool enabled);
};

// Captures every record while alive; the fixture for asserting on expected messages.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return m_records; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { m_records.clear(); }

private:
    std::vector<LogRecord> m_records;
    Log::SinkId m_id;
};

}  // namespace engine
