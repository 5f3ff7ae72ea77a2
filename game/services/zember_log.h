// `ZemberLog`: a debug log that stays silent unless switched on; nothing switches it on.
#pragma once

#include <string_view>

namespace twin {

class ZemberLog {
public:
    static bool on;
    static void Log(std::string_view message);
};

}  // namespace twin
