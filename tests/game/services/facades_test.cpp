// The services' facades: every call returns at once, answers no, and lands in the journal,
// which stays bounded; the banner room and the platform switch follow their rules.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/services/ads_settings.h"
#include "game/services/service_journal.h"
#include "game/services/show_platform_based.h"
#include "game/services/wrap_ads.h"
#include "game/services/wrap_analytics.h"
#include "game/services/wrap_game_services.h"
#include "game/services/zember_log.h"
#include "tests/support/temp_dir.h"

namespace {

using twin::ServiceJournal;
using twin::ShowPlatformBased;

// The facades are static and reach the journal through the current world, so a bare World without
// scenes is enough for these tests.
class Facades : public ::testing::Test {
protected:
    engine::World world;  // owns the journal: each test starts with an empty one
};

TEST_F(Facades, EveryCallIsJournalledWithItsArgumentsAndCallbacksNeverRun) {
    // One flag is shared by the three callbacks below, so a single check shows that none of them
    // ran.
    bool called = false;
    twin::WrapAnalytics::LogEvent("ViewMenu");
    twin::WrapAnalytics::LogEvent("e", "count", 3);
    // 2 to the 40th is 1099511627776, which does not fit 32 bits. The int64_t makes the shift
    // valid and checks that the value is not cut short.
    twin::WrapAnalytics::LogEvent("e", "big", int64_t{1} << 40);
    twin::WrapAnalytics::LogEvent("e", "ratio", 0.25);
    twin::WrapAnalytics::LogEvent("e", "who", "me");
    twin::WrapAnalytics::LogEvent("e", {twin::ZemberParameter("a", std::string("b")),
                                        twin::ZemberParameter("n", int64_t{2})});
    twin::WrapGameServices::UnlockAchievement("Eureka", [&](bool) { called = true; });
    twin::WrapGameServices::ReportScore(12, "endless_islands", [&](bool) { called = true; });
    twin::WrapGameServices::ReportAchievementProgress("Curator", 0.5);
    twin::WrapGameServices::ShowLeaderboardsUI();
    // The request is recorded, but the reward callback must not run, since no ad was shown.
    twin::WrapAds::ShowRewardedAd([&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(twin::WrapAds::RewardedReady());
    EXPECT_FALSE(twin::WrapAds::RewardedSkipIslandAvailable());
    EXPECT_EQ(twin::WrapAds::BannerHeightInPixels(), 0);
    // Lines returns one service's records in call order. Several parameters follow the event name
    // in the order given, separated by spaces.
    EXPECT_EQ(ServiceJournal::Lines("analytics"),
              (std::vector<std::string>{
                  "analytics LogEvent ViewMenu", "analytics LogEvent e count=3",
                  "analytics LogEvent e big=1099511627776", "analytics LogEvent e ratio=0.25",
                  "analytics LogEvent e who=me", "analytics LogEvent e a=b n=2"}));
    EXPECT_EQ(ServiceJournal::Lines("game_services"),
              (std::vector<std::string>{"game_services UnlockAchievement Eureka",
                                        "game_services ReportScore 12 endless_islands",
                                        "game_services ReportAchievementProgress Curator 0.5",
                                        "game_services ShowLeaderboardsUI"}));
    // The three ad queries above leave no record; only the request to show an ad does.
    EXPECT_EQ(ServiceJournal::Lines("ads"), std::vector<std::string>{"ads ShowRewardedAd"});
}

TEST_F(Facades, TheJournalKeepsTheNewestRecordsAndDiesWithItsWorld) {
    // Five records too many push out n0 to n4, so the oldest left is n5 and the newest is numbered
    // kCapacity + 4.
    for (size_t i = 0; i < ServiceJournal::kCapacity + 5; ++i)
        twin::WrapAnalytics::LogEvent("n" + std::to_string(i));
    ASSERT_EQ(ServiceJournal::Records().size(), ServiceJournal::kCapacity);
    EXPECT_EQ(ServiceJournal::Records().front().argument, "n5");
    EXPECT_EQ(ServiceJournal::Records().back().argument,
              "n" + std::to_string(ServiceJournal::kCapacity + 4));
    {
        // Creating and destroying a second world must neither replace nor empty the journal of the
        // current one.
        engine::World next;  // not current: the first world still is
    }
    EXPECT_EQ(ServiceJournal::Records().size(), ServiceJournal::kCapacity);
}

TEST_F(Facades, TheJournalFileGetsEveryLineAndAnUnwritableOneIsOnlyAWarning) {
    twin_test::TempDir dir("twin-journal");
    const auto file = dir.Path() / "services.log";
    ServiceJournal::AppendTo(file);
    twin::WrapAnalytics::LogEvent("FindDiff");
    twin::WrapGameServices::UnlockAchievement("Eureka");
    // Closing comes before reading, so that buffered lines have reached the file.
    ServiceJournal::AppendTo({});  // closes the file
    std::ifstream in(file);
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, "analytics LogEvent FindDiff");
    EXPECT_EQ(b, "game_services UnlockAchievement Eureka");

    engine::LogCapture log;
    // The parent directory does not exist, so the file cannot be opened. The failure must cost
    // only a warning: the next event still reaches the records in memory.
    ServiceJournal::AppendTo(dir.Path() / "missing" / "services.log");
    twin::WrapAnalytics::LogEvent("x");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot write the journal"));
    EXPECT_EQ(ServiceJournal::Records().back().argument, "x");
}

TEST_F(Facades, TheBannerAspectRuleAndThePlatformsWithAds) {
    struct Case {
        int w, h;
        bool fits;
    };
    // A portrait phone fits the default 5/3; a 16:9 landscape screen does not.
    for (const Case& c : {Case{1080, 1920, true}, Case{1920, 1080, false}, Case{1500, 900, false},
                          Case{1400, 900, true}}) {
        // The rule is width / height strictly below 5/3, about 1.667. 1080x1920 gives 0.56 and
        // 1400x900 gives 1.56, which fit; 1920x1080 gives 1.78 and 1500x900 exactly 5/3, which do
        // not.
        engine::Camera::SetScreenSize(c.w, c.h);
        EXPECT_EQ(twin::WrapAds::CanShowBannerByAspect(), c.fits) << c.w << "x" << c.h;
    }
    // The camera's size is static and outlasts this test, so a usual landscape size is put back.
    engine::Camera::SetScreenSize(1280, 720);

    twin::AdsSettings ads;
    ads.platformsWithAds = ShowPlatformBased::Android;
    twin::AdsSettings::Register(&ads);
    // Android and ProAndroid are separate flags, so a mask holding only Android does not match an
    // app running as ProAndroid.
    ShowPlatformBased::OverridePlatform(ShowPlatformBased::ProAndroid);
    EXPECT_FALSE(twin::WrapAds::HasAdsOnPlatform());  // the Android edition runs as ProAndroid
    ads.platformsWithAds = ShowPlatformBased::Android | ShowPlatformBased::ProAndroid;
    EXPECT_TRUE(twin::WrapAds::HasAdsOnPlatform());
    // Setting none removes the override, and the running platform is then PC, which the mask of
    // the two Android flags does not include.
    ShowPlatformBased::OverridePlatform(ShowPlatformBased::none);
    EXPECT_EQ(ShowPlatformBased::RunningPlatform(), ShowPlatformBased::PC);
    EXPECT_FALSE(twin::WrapAds::HasAdsOnPlatform());
    // The settings are a local object registered by address, so they are unregistered before they
    // go out of scope. With nothing registered the answer is no.
    twin::AdsSettings::Register(nullptr);
    EXPECT_FALSE(twin::WrapAds::HasAdsOnPlatform());
}

TEST_F(Facades, ShowPlatformBasedKeepsItsObjectOnlyOnItsPlatforms) {
    ShowPlatformBased::OverridePlatform(ShowPlatformBased::ProAndroid);
    struct Case {
        ShowPlatformBased::ShowPlatforms platforms;
        bool stays;
    };
    for (const Case& c :
         {Case{ShowPlatformBased::Android, false}, Case{ShowPlatformBased::ProAndroid, true},
          Case{ShowPlatformBased::Android | ShowPlatformBased::ProAndroid, true},
          Case{ShowPlatformBased::none, false}}) {
        engine::GameObject* o = world.CreateGameObject("switch");
        // The object is inactive while the component is added, so its platforms are set before
        // activation makes it decide. Otherwise it could act on the default value.
        o->SetActive(false);
        o->AddComponent<ShowPlatformBased>()->platforms = c.platforms;
        o->SetActive(true);
        // activeSelf reads the object's own switch: on a platform outside its mask the component
        // turns its object off again. An empty mask matches no platform.
        EXPECT_EQ(o->activeSelf(), c.stays) << c.platforms;
    }
}

TEST_F(Facades, ZemberLogIsSilentUntilSwitchedOn) {
    engine::LogCapture log;
    twin::ZemberLog::Log("OnIn");
    EXPECT_FALSE(log.Contains("OnIn"));
    twin::ZemberLog::on = true;
    twin::ZemberLog::Log("OnIn");
    // The switch is static, so it is turned off again before the check and later tests start
    // silent.
    twin::ZemberLog::on = false;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "OnIn"));
}

}  // namespace
