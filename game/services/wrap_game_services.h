// `WrapGameServices`: the achievements and leaderboards facade. The game reports the same
// achievement and lower scores again and again, so every call must be harmless; with no service
// wired in, each returns at once, is written to the `ServiceJournal`, and no callback is called.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace twin {

class WrapGameServices {
public:
    using Callback = std::function<void(bool)>;

    // The start-up hook, once when the application starts.
    static void Init();
    static void ManagedInit();
    static void ShowLeaderboardsUI();
    static void ShowLeaderboardsUI(std::string_view leaderboardName);
    static void ReportScore(int64_t score, std::string_view leaderboardName,
                            const Callback& callback = {});
    static void ShowAchievementsUI();
    static void RevealAchievement(std::string_view achievementName, const Callback& callback = {});
    static void UnlockAchievement(std::string_view achievementName, const Callback& callback = {});
    static void ReportAchievementProgress(std::string_view achievementName, double progress,
                                          const Callback& callback = {});
    static void SignOut();
};

}  // namespace twin
