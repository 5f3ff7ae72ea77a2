// `WrapGameServices`: the achievements and leaderboards facade. The game reports the same
// achievement and lower scores again and again, so every call must be harmless; with no service
// wired in, each returns at once.
#pragma once

#include <cstdint>
#include <string_view>

namespace twin {

class WrapGameServices {
public:
    static void ReportScore(int64_t score, std::string_view leaderboardName);
    static void UnlockAchievement(std::string_view achievementName);
};

}  // namespace twin
