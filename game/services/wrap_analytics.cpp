/*
 * Turns analytics events into single lines of text for the journal. Each LogEvent overload wraps
 * its value in a ZemberParameter of the matching type, and Journal joins the event name and the
 * parameters with spaces. Nothing is kept here between calls.
 */
#include "game/services/wrap_analytics.h"

#include <charconv>

#include "game/services/service_journal.h"

namespace twin {
namespace {

// An event "Finished" with level 12 and time 0.5 is recorded with the argument "Finished level=12
// time=0.5". Spaces inside names or values are not escaped.
void Journal(std::string_view name, const std::vector<ZemberParameter>& parameters) {
    std::string text(name);
    for (const ZemberParameter& p : parameters)
        text += " " + p.Text();
    ServiceJournal::Record("analytics", "LogEvent", std::move(text));
}

}  // namespace

ZemberParameter::ZemberParameter(std::string name, std::string value)
    : parameterName(std::move(name)), valueString(std::move(value)) {}
ZemberParameter::ZemberParameter(std::string name, int64_t value)
    : parameterName(std::move(name)), valueLong(value) {}
ZemberParameter::ZemberParameter(std::string name, double value)
    : parameterName(std::move(name)), valueDouble(value) {}

std::string ZemberParameter::Text() const {
    // The optionals tell which constructor ran; when both are empty the value is the string, which
    // may itself be empty.
    if (valueLong) return parameterName + "=" + std::to_string(*valueLong);
    if (valueDouble) {
        char buf[32];
        // Writes the shortest digits that read back as the same double, whatever the locale. The
        // longest such text is 24 characters, so 32 suffice. No terminator is written, hence the
        // string is built up to r.ptr.
        auto r = std::to_chars(buf, buf + sizeof buf, *valueDouble);
        return parameterName + "=" + std::string(buf, r.ptr);
    }
    return parameterName + "=" + valueString;
}

void WrapAnalytics::LogEvent(std::string_view name) {
    Journal(name, {});
}

void WrapAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                             int64_t parameterValue) {
    Journal(name, {ZemberParameter(std::string(parameterName), parameterValue)});
}

void WrapAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                             std::string_view parameterValue) {
    Journal(name, {ZemberParameter(std::string(parameterName), std::string(parameterValue))});
}

// Needed for plain int arguments: without this overload the conversions to int64_t and to double
// would rank equally and the call would be ambiguous. Widening to int64_t loses nothing.
void WrapAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                             int parameterValue) {
    Journal(name, {ZemberParameter(std::string(parameterName), int64_t{parameterValue})});
}

void WrapAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                             double parameterValue) {
    Journal(name, {ZemberParameter(std::string(parameterName), parameterValue)});
}

void WrapAnalytics::LogEvent(std::string_view name,
                             const std::vector<ZemberParameter>& parameters) {
    Journal(name, parameters);
}

}  // namespace twin
