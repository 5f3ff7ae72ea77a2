// `WrapAnalytics`: the analytics facade. The game logs bare event names (already passed through
// `Settings::FTUEString`); no outside service is wired in, so every call returns at once and is
// only written to the `ServiceJournal`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twin {

// One analytics parameter: a name and exactly one value, set by the constructor used.
class ZemberParameter {
public:
    std::string parameterName;
    std::string valueString;
    std::optional<int64_t> valueLong;
    std::optional<double> valueDouble;

    ZemberParameter(std::string name, std::string value);
    ZemberParameter(std::string name, int64_t value);
    ZemberParameter(std::string name, double value);

    // "name=value".
    std::string Text() const;
};

class WrapAnalytics {
public:
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         int64_t parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName, int parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         double parameterValue);
    static void LogEvent(std::string_view name, const std::vector<ZemberParameter>& parameters);
};

}  // namespace twin
