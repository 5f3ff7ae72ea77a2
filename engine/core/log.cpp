/*
 * Filters messages by level and hands each one that passes first to stderr, then to the registered
 * sinks, all under one process-wide mutex. Records keep their tags; the console path escapes
 * control bytes and then turns tags into ANSI codes, in that order, so that its own escape
 * sequences survive. Because sinks run with the mutex held, a sink must not call back into Log.
 */
#include "engine/core/log.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    // Ordered by id, so sinks run in the order they were added.
    std::map<Log::SinkId, Log::Sink> sinks;
    Log::SinkId nextId = 1;
    LogLevel minimum = LogLevel::Debug;
    bool console = true;
};

// Built on first use, so logging from another static's initialiser works.
LogState& State() {
    static LogState state;
    return state;
}

const char* AnsiFor(std::string_view colour) {
    struct Entry {
        std::string_view name;
        const char* code;
    };
    static constexpr Entry kColours[] = {
        {"red", "\x1b[31m"},   {"green", "\x1b[32m"},        {"yellow", "\x1b[33m"},
        {"blue", "\x1b[34m"},  {"magenta", "\x1b[35m"},      {"cyan", "\x1b[36m"},
        {"white", "\x1b[37m"}, {"orange", "\x1b[38;5;208m"}, {"grey", "\x1b[90m"},
        {"gray", "\x1b[90m"},  {"black", "\x1b[30m"},        {"lime", "\x1b[92m"},
    };
    for (const Entry& e : kColours) {
        if (e.name == colour) return e.code;
    }
    return "\x1b[39m";  // unknown names and "#rrggbb" fall back to the default colour
}

// Recognises the rich-text tags the game's messages use. Returns the tag length, or 0.
size_t MatchTag(std::string_view text, size_t at, std::string& ansi) {
    if (text[at] != '<') return 0;
    size_t close = text.find('>', at);
    if (close == std::string_view::npos) return 0;
    std::string_view tag = text.substr(at + 1, close - at - 1);
    size_t len = close - at + 1;
    if (tag.starts_with("color=")) {
        std::string_view name = tag.substr(6);
        if (!name.empty() && (name.front() == '"' || name.front() == '\'')) name.remove_prefix(1);
        if (!name.empty() && (name.back() == '"' || name.back() == '\'')) name.remove_suffix(1);
        ansi = AnsiFor(name);
        return len;
    }
    if (tag == "/color") {
        // Returns to the default colour, not to an enclosing tag's, as no stack of colours is
        // kept.
        ansi = "\x1b[39m";
        return len;
    }
    if (tag == "b") {
        ansi = "\x1b[1m";
        return len;
    }
    if (tag == "/b") {
        ansi = "\x1b[22m";
        return len;
    }
    if (tag == "i") {
        ansi = "\x1b[3m";
        return len;
    }
    if (tag == "/i") {
        ansi = "\x1b[23m";
        return len;
    }
    if (tag.starts_with("size=") || tag == "/size") {
        // Sizes have no terminal form; clearing keeps RenderLogTags from repeating the previous
        // tag's code.
        ansi.clear();
        return len;
    }
    // Zero makes RenderLogTags copy the '<' as plain text, so unknown tags stay visible.
    return 0;
}

// A control byte that came in with user data must not reach the terminal as a command.
std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, since UTF-8 bytes from 0x80 up would be negative in a signed char and count as
        // below 0x20.
        unsigned char byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

void ConsoleWrite(const LogRecord& record) {
    static const bool tty = isatty(STDERR_FILENO) != 0;
    // Indexed by LogLevel, so the order must follow the enumerators.
    static constexpr const char* kPrefix[] = {"[debug] ", "[info] ", "[warning] ", "[error] "};
    std::string line = kPrefix[static_cast<int>(record.level)];
    line += RenderLogTags(EscapeControls(record.text), tty);
    // Ends styles whose closing tag is missing, so they do not spill onto the next line.
    if (tty) line += "\x1b[0m";
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

std::string RenderLogTags(std::string_view text, bool colour) {
    std::string out;
    out.reserve(text.size());
    std::string ansi;
    for (size_t i = 0; i < text.size();) {
        if (size_t len = MatchTag(text, i, ansi)) {
            if (colour) out += ansi;
            i += len;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string StripLogTags(std::string_view text) {
    return RenderLogTags(text, false);
}

std::string QuoteForLog(std::string_view text, size_t maxBytes) {
    std::string_view shown = text.substr(0, maxBytes);
    // Never end inside a UTF-8 sequence.
    if (shown.size() < text.size()) {
        // text[shown.size()] is the first byte cut off; a continuation byte there means the cut
        // splits a character. With "aé" (3 bytes) and maxBytes 2, byte 2 is a continuation, so the
        // cut moves to 1 and leaves "a".
        while (!shown.empty() && (static_cast<unsigned char>(text[shown.size()]) & 0xc0) == 0x80) {
            shown.remove_suffix(1);
        }
    }
    std::string out = "\"";
    for (char c : shown) {
        unsigned char byte = static_cast<unsigned char>(c);
        // Backslashes are escaped too, so that a literal \x41 in the data differs from an escaped
        // byte.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
    if (shown.size() < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) return;
    LogRecord record{level, std::string(text)};
    if (s.console) ConsoleWrite(record);
    for (auto& [id, sink] : s.sinks)
        sink(record);
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

LogLevel Log::MinimumLevel() {
    std::lock_guard lock(State().mutex);
    return State().minimum;
}

Log::SinkId Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    SinkId id = State().nextId++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

// Waits for a Write under way on another thread, so the sink is not called after this returns. An
// unknown id does nothing.
void Log::RemoveSink(SinkId id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

LogCapture::LogCapture() {
    // The sink keeps a raw this, so the capture must stay at its address until the destructor
    // removes the sink.
    m_id = Log::AddSink([this](const LogRecord& r) { m_records.push_back(r); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(m_id);
}

// Searches the text with its tags, so a tag inside the phrase prevents a match. Takes no lock, so
// no other thread may log meanwhile.
bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogRecord& r : m_records) {
        if (r.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const LogRecord& r : m_records) {
        if (r.level == level && r.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
