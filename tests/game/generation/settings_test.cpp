/*
 * Checks the static settings, the preferences behind them and the haptics they gate, using game
 * data written to a scratch folder. A test edits the data set first, then Run writes it out and
 * loads it, so later edits have no effect until the next run. NextRun imitates a relaunch: static
 * state is dropped while the preference store's contents carry over, which separates what is saved
 * from what is merely remembered. The vibration tests add a recorder in place of the device's
 * haptics and compare what it received.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/input/haptics.h"
#include "engine/platform/pref_store.h"
#include "game/generation/challenge.h"
#include "game/generation/game_data.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/play/vibration.h"
#include "tests/game/generation/generation_fixture.h"

using engine::HapticPattern;
using twin::Settings;
using twin::Vibration;

namespace {

class SettingsRun : public gen_test::ScratchTest {
protected:
    gen_test::DataSet data;
    void Run() {
        data.Write(dir);
        std::string error;
        ASSERT_TRUE(twin::LoadGameData(error)) << error;
    }
    // The next launch: statics start over and the store is opened again.
    void NextRun() {
        // Statics go first and the store is reopened before loading, so the new run can take its
        // values only from what was saved.
        ClearInstances();
        ReopenPrefs();
        Run();
    }
};

// The first load stores the marker that the second one finds. While the flag holds, FTUEString
// puts "ftue_" before the name; afterwards it returns the name unchanged.
TEST_F(SettingsRun, FirstRunFlagHoldsForTheFirstRunOnly) {
    Run();
    EXPECT_TRUE(Settings::FTUE);
    EXPECT_EQ(engine::PrefStore::Current().GetInt("ftue_already"), 1);  // written at once
    EXPECT_EQ(Settings::FTUEString("FindDiff"), "ftue_FindDiff");
    NextRun();
    EXPECT_FALSE(Settings::FTUE);
    EXPECT_EQ(Settings::FTUEString("FindDiff"), "FindDiff");
}

TEST_F(SettingsRun, PreferencesDefaultOnReadOnlyOneAsOnAndPersist) {
    Run();
    EXPECT_TRUE(Settings::GyroEnabled());
    EXPECT_TRUE(Settings::VibrationEnabled());
    // Written straight to the store because 2 is neither on nor off: after the relaunch it must
    // read as off, since only 1 counts as on.
    engine::PrefStore::Current().SetInt("Set_GyroEnabled", 2);
    Settings::VibrationEnabled(false);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PrefStore::Current().GetInt("Set_VibrationEnabled", -1), 0);
    NextRun();
    EXPECT_FALSE(Settings::GyroEnabled());
    EXPECT_FALSE(Settings::VibrationEnabled());
    Settings::GyroEnabled(true);
    EXPECT_EQ(engine::PrefStore::Current().GetInt("Set_GyroEnabled"), 1);
    NextRun();
    EXPECT_TRUE(Settings::GyroEnabled());
}

TEST_F(SettingsRun, FirstLeaderboardPairOfAThemeWins) {
    // Theme A is listed twice with different names, and the lookup must stop at "first". The pairs
    // are set before Run because that is when the data reaches the disk.
    data.files["settings.json"]["themesToLeadearboard"] = nlohmann::json::array({
        {{"theme", "A"}, {"leaderboardName", "first"}},
        {{"theme", "A"}, {"leaderboardName", "second"}},
        {{"theme", "B"}, {"leaderboardName", "bee"}},
    });
    Run();
    Settings* s = Settings::Instance();
    EXPECT_EQ(s->ThemeToLeaderboard(s->themes[0].get()), "first");
    EXPECT_EQ(s->ThemeToLeaderboard(s->themes[1].get()), "bee");
    EXPECT_EQ(s->ThemeToLeaderboard(nullptr), std::nullopt);
}

TEST_F(SettingsRun, DragSpeedNeedsAnInstanceAndFreePlayIsRemadeOnEnable) {
    // Comes before Run on purpose: with no instance the getter falls back to 0 and the setter does
    // nothing. The 0.2 read after loading shows that the 3.0 was not kept for later.
    EXPECT_EQ(Settings::IslandDragSpeed(), 0.0f);
    Settings::IslandDragSpeed(3.0f);  // no instance: nothing to set
    EXPECT_EQ(Settings::IslandDragSpeed(), 0.0f);
    Run();
    EXPECT_EQ(Settings::IslandDragSpeed(), 0.2f);
    Settings::IslandDragSpeed(0.5f);
    EXPECT_EQ(Settings::IslandDragSpeed(), 0.5f);

    // Holding the old challenge keeps it alive, so the new one can't reuse its address and the
    // comparison means something. Once replaced, it no longer counts as free play.
    std::shared_ptr<twin::Challenge> before = Settings::Instance()->freeplayChallenge();
    Settings::Instance()->OnEnable();
    EXPECT_NE(Settings::Instance()->freeplayChallenge(), before);
    EXPECT_FALSE(before->IsFreePlay());
}

// Appends each pattern to a list it doesn't own, so the list must outlive the recorder.
class RecordingHaptics : public engine::Haptics {
public:
    explicit RecordingHaptics(std::vector<HapticPattern>* played) : m_played(played) {}
    void Play(HapticPattern pattern) override { m_played->push_back(pattern); }

private:
    std::vector<HapticPattern>* m_played;
};

class Vibrations : public SettingsRun {
protected:
    std::vector<HapticPattern> played;
    void SetUp() override {
        SettingsRun::SetUp();
        engine::Haptics::SetCurrent(std::make_unique<RecordingHaptics>(&played));
    }
    void TearDown() override {
        // The recorder points into this fixture's list, so it is replaced before the fixture is
        // destroyed.
        engine::Haptics::SetCurrent(std::make_unique<engine::NullHaptics>());
        SettingsRun::TearDown();
    }
};

TEST_F(Vibrations, EachTypePlaysThePatternOfItsNameUntilVibrationIsOff) {
    Run();
    struct Case {
        Vibration::Type type;
        HapticPattern pattern;
    } cases[] = {
        {Vibration::Type::Selection, HapticPattern::Selection},
        {Vibration::Type::Success, HapticPattern::Success},
        {Vibration::Type::Warning, HapticPattern::Warning},
        {Vibration::Type::Failure, HapticPattern::Failure},
        {Vibration::Type::LightImpact, HapticPattern::LightImpact},
        {Vibration::Type::MediumImpact, HapticPattern::MediumImpact},
        {Vibration::Type::HeavyImpact, HapticPattern::HeavyImpact},
    };
    for (const Case& c : cases) {
        played.clear();
        Vibration::Vibrate(c.type, true);
        // Comparing the whole list catches a missing, wrong or repeated pattern alike.
        EXPECT_EQ(played, std::vector<HapticPattern>{c.pattern}) << static_cast<int>(c.type);
    }
    played.clear();
    Vibration::Vibrate(Vibration::Type::None);
    EXPECT_TRUE(played.empty());

    // The list is still empty from the check above, so anything found in it below was played with
    // vibration off.
    Settings::VibrationEnabled(false);
    Vibration::Vibrate(Vibration::Type::Success);
    Vibration::Vibrate(Vibration::Type::HeavyImpact);
    EXPECT_TRUE(played.empty());
}

}  // namespace
