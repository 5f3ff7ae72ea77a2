// What the level loop asks of the outside services, read back from the services' journal: a won
// free-play island and the last island of a quest, played through the real "Game" scene.
#include <algorithm>

#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/services/service_journal.h"
#include "tests/game/scenes/game_scene_fixture.h"

using scene_test::GameSceneTest;
using twin::ServiceJournal;

namespace {

// Builds expected journal lines and counts matches. The tests play an island through the real
// scene first, then read back the lines of one service at a time.
class Journal : public GameSceneTest {
protected:
    // The name goes through FTUEString, so the expected line carries the mapped event name and not
    // the raw one.
    static std::string Event(const char* name) {
        return "analytics LogEvent " + twin::Settings::FTUEString(name);
    }
    // Whole lines are compared, so "ReportScore 1" is not counted inside "ReportScore 12".
    static long Count(const std::vector<std::string>& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    }
};

TEST_F(Journal, AWonFreePlayIslandLogsItsFindsItsEndAndTheNewScore) {
    Start(FreePlay());
    ASSERT_TRUE(WaitForPlay());
    // Read before WinOneIsland, because finding the differences changes the number left.
    const int diffs = gm()->DifferencesLeft();
    const int level = FreePlay()->Current_level();
    WinOneIsland();
    const std::vector<std::string> analytics = ServiceJournal::Lines("analytics");
    std::vector<std::string> expected{Event("FreeplayStarted")};
    for (int i = 0; i < diffs; ++i)
        expected.push_back(Event("FindDiff"));
    expected.push_back(Event("FinishedLevel"));
    // Comparing the full list also fixes the order and rules out extra events: three differences
    // give five lines, the start, three finds and the end.
    EXPECT_EQ(analytics, expected);

    const std::vector<std::string> services = ServiceJournal::Lines("game_services");
    EXPECT_EQ(Count(services, "game_services UnlockAchievement Eureka"), diffs);
    // The score is one more than the level index read before the win, so index 4 reports 5.
    EXPECT_EQ(Count(services, "game_services ReportScore " + std::to_string(level + 1) + " " +
                                  twin::Settings::Instance()->LeaderboardName),
              1);
    EXPECT_EQ(Count(services, "game_services UnlockAchievement Junior Explorer"), 0);
}

TEST_F(Journal, TheLastIslandOfAQuestReportsTheExplorerAndLandAchievements) {
    std::shared_ptr<twin::Challenge> quest = Quest("kings_3");
    ASSERT_TRUE(quest);
    std::shared_ptr<twin::Theme> kings = quest->to_prefab->GetTheme();
    // The achievement names below are those of this land, so the quest must really belong to it.
    ASSERT_EQ(kings, twin::Settings::Instance()->LandOfKings);
    // Every other landmark of the land unlocked: this quest's prize completes it.
    for (auto& o : kings->ObjectsList)
        o->IsUnlocked(o.Get() != quest->to_prefab.Get());
    // Indexes start at 0, so a quest of five islands is set to 4 and a single win finishes it.
    quest->Current_level(quest->islands_count - 1);
    Start(quest);
    WinOneIsland();
    const std::vector<std::string> analytics = ServiceJournal::Lines("analytics");
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics.front(), Event("QuestLevelStarted"));
    EXPECT_EQ(analytics.back(), Event("FinishedLevel"));

    const std::vector<std::string> services = ServiceJournal::Lines("game_services");
    // The other landmarks were unlocked directly, so this one win has to report all three shares,
    // once each.
    for (const char* name :
         {"Junior Explorer", "Land of Kings 10%", "Land of Kings 50%", "Land of Kings 100%"}) {
        EXPECT_EQ(Count(services, std::string("game_services UnlockAchievement ") + name), 1)
            << name;
    }
    // One finished land must not count for another land or for the wider explorer achievement.
    for (const char* name : {"Land of Emperors 10%", "Master Explorer"}) {
        EXPECT_EQ(Count(services, std::string("game_services UnlockAchievement ") + name), 0)
            << name;
    }
    // A quest reports no score.
    for (const std::string& line : services)
        EXPECT_EQ(line.find("ReportScore"), std::string::npos) << line;
    // The unlock flags sit on the theme's shared objects, so they are cleared for whatever runs
    // next.
    for (auto& o : kings->ObjectsList)
        o->IsUnlocked(false);
}

}  // namespace
