/*
 * Turns the text of /proc/self/status into megabyte figures. Read loads the whole file as text and
 * hands it to Parse, which offers each line in turn to Field; no state is kept between calls.
 */
#include "engine/platform/process_memory.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

// The kB value of a "Name:   123 kB" line, in MB; false when the line is another or holds no
// number.
bool Field(std::string_view line, std::string_view name, double& mb) {
    // The colon must follow the name at once, so a longer name that merely starts the same way is
    // refused.
    if (line.substr(0, name.size()) != name || line.size() <= name.size() ||
        line[name.size()] != ':')
        return false;
    std::string_view rest = line.substr(name.size() + 1);
    const size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) return false;
    rest.remove_prefix(start);
    long long kb = 0;
    // Parsing stops at the first non-digit, so "2048 kB" gives 2048 and then 2.0 MB. On failure mb
    // keeps its old value.
    if (std::from_chars(rest.data(), rest.data() + rest.size(), kb).ec != std::errc() || kb < 0)
        return false;
    mb = static_cast<double>(kb) / 1024.0;
    return true;
}

}  // namespace

ProcessMemory ProcessMemory::Parse(std::string_view status) {
    ProcessMemory m;
    while (!status.empty()) {
        const size_t eol = status.find('\n');
        const std::string_view line = status.substr(0, eol);
        Field(line, "VmRSS", m.residentMb) || Field(line, "VmHWM", m.peakResidentMb) ||
            Field(line, "RssAnon", m.anonymousMb);
        // A last line without a newline has been read by now.
        if (eol == std::string_view::npos) break;
        status.remove_prefix(eol + 1);
    }
    return m;
}

ProcessMemory ProcessMemory::Read() {
#if defined(__linux__)
    std::ifstream in("/proc/self/status");
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
#else
    return {};
#endif
}

}  // namespace engine
