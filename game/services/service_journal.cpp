/*
 * Keeps service calls in a bounded queue in the world's state and mirrors them to the debug log
 * and an optional file. Record feeds all three; the queue drops old entries, while the file
 * refuses new ones once full. Clear empties only the queue.
 */
#include "game/services/service_journal.h"

#include <fstream>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace twin {
namespace {

struct JournalState {
    std::deque<ServiceRecord> records;
    std::unique_ptr<std::ofstream> file;
    std::uintmax_t fileBytes = 0;
};

JournalState& State() {
    return engine::WorldState<JournalState>();
}

}  // namespace

std::string ServiceRecord::Line() const {
    return argument.empty() ? service + " " + call : service + " " + call + " " + argument;
}

void ServiceJournal::Record(std::string_view service, std::string_view call, std::string argument) {
    JournalState& s = State();
    // Making room before the push keeps the queue at 512 records or fewer.
    if (s.records.size() >= kCapacity) s.records.pop_front();
    s.records.push_back({std::string(service), std::string(call), std::move(argument)});
    const std::string line = s.records.back().Line();
    engine::Log::Debug("services: " + line);
    // The extra 1 is the newline. A line that would pass the limit is left out whole, though a
    // shorter one later may still fit.
    if (s.file && s.fileBytes + line.size() + 1 <= kFileLimitBytes) {
        // Left to the stream's buffer: a lost tail after a crash costs nothing.
        *s.file << line << '\n';
        s.fileBytes += line.size() + 1;
    }
}

// This is the live queue, not a copy: a later Record or Clear invalidates iterators into it.
const std::deque<ServiceRecord>& ServiceJournal::Records() {
    return State().records;
}

std::vector<std::string> ServiceJournal::Lines(std::string_view service) {
    std::vector<std::string> lines;
    for (const ServiceRecord& r : State().records) {
        if (service.empty() || r.service == service) lines.push_back(r.Line());
    }
    return lines;
}

void ServiceJournal::Clear() {
    State().records.clear();
}

void ServiceJournal::AppendTo(const std::filesystem::path& file) {
    JournalState& s = State();
    s.file.reset();
    s.fileBytes = 0;
    if (file.empty()) return;
    auto stream = std::make_unique<std::ofstream>(file, std::ios::app);
    if (!*stream) {
        engine::Log::Warning("services: cannot write the journal to " +
                             engine::QuoteForLog(file.string(), 200) + "; it stays in memory");
        return;
    }
    // Bytes already in the file count towards the limit, so reopening the same file does not grant
    // it another full allowance.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    s.fileBytes = ec ? 0 : size;
    s.file = std::move(stream);
}

}  // namespace twin
