// `ServiceJournal`: what the game asked of its outside services (analytics events, achievements,
// scores, the services' own screens), kept so that tests and `--verbose` can see the calls the
// facades answer with no effect. Bounded: the oldest records go first. The current world owns it.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace twin {

struct ServiceRecord {
    std::string service;   // "analytics", "game_services", "ads"
    std::string call;      // the facade's operation ("LogEvent", "UnlockAchievement")
    std::string argument;  // what it was given, as text ("FinishedLevel", "12 endless_islands")

    // "service call argument", one line.
    std::string Line() const;
};

class ServiceJournal {
public:
    static constexpr size_t kCapacity = 512;
    // The file stops growing here; it is a window for whoever reads along, not a store.
    static constexpr std::uintmax_t kFileLimitBytes = 1 << 20;

    // Remembers one call (and writes it as a debug line and to the file, when there is one).
    static void Record(std::string_view service, std::string_view call, std::string argument);
    static const std::deque<ServiceRecord>& Records();
    // The lines of the records of one service (every service when empty), oldest first.
    static std::vector<std::string> Lines(std::string_view service = {});
    static void Clear();
    // Also appends every record from now on to `file`, one line each; empty stops. A file that
    // cannot be opened is reported once and play goes on.
    static void AppendTo(const std::filesystem::path& file);
};

}  // namespace twin
