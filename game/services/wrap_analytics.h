// `WrapAnalytics`: the analytics facade. The game logs bare event names (already passed through
// `Settings::FTUEString`); no outside service is wired in, so every call returns at once.
#pragma once

#include <string_view>

namespace twin {

class WrapAnalytics {
public:
    static void LogEvent(std::string_view name);
};

}  // namespace twin
