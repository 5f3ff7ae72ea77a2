/*
 * Turns each facade call into one `ServiceJournal` entry filed under "game_services". The methods
 * hold no state and need no order among themselves: each hands its own name, and its arguments
 * joined into one string, to the `Journal` helper. Both leaderboard overloads record the same
 * name, so the argument tells them apart.
 */
#include "game/services/wrap_game_services.h"

#include <charconv>
#include <string>

#include "game/services/service_journal.h"

namespace twin {
namespace {

void Journal(std::string_view call, std::string argument = {}) {
    ServiceJournal::Record("game_services", call, std::move(argument));
}

}  // namespace

void WrapGameServices::Init() {
    Journal("Init");
}

void WrapGameServices::ManagedInit() {
    Journal("ManagedInit");
}

void WrapGameServices::ShowLeaderboardsUI() {
    Journal("ShowLeaderboardsUI");
}

void WrapGameServices::ShowLeaderboardsUI(std::string_view leaderboardName) {
    Journal("ShowLeaderboardsUI", std::string(leaderboardName));
}

void WrapGameServices::ReportScore(int64_t score, std::string_view leaderboardName,
                                   const Callback&) {
    // Score first, then the name: 1200 on "Best" is recorded as "1200 Best".
    Journal("ReportScore", std::to_string(score) + " " + std::string(leaderboardName));
}

void WrapGameServices::ShowAchievementsUI() {
    Journal("ShowAchievementsUI");
}

void WrapGameServices::RevealAchievement(std::string_view achievementName, const Callback&) {
    Journal("RevealAchievement", std::string(achievementName));
}

void WrapGameServices::UnlockAchievement(std::string_view achievementName, const Callback&) {
    Journal("UnlockAchievement", std::string(achievementName));
}

void WrapGameServices::ReportAchievementProgress(std::string_view achievementName, double progress,
                                                 const Callback&) {
    // The shortest text that reads back as the same double takes at most 24 characters, so the
    // error code needs no check. No terminator is written, hence the explicit end below.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, progress);
    Journal("ReportAchievementProgress",
            std::string(achievementName) + " " + std::string(buf, r.ptr));
}

void WrapGameServices::SignOut() {
    Journal("SignOut");
}

}  // namespace twin
