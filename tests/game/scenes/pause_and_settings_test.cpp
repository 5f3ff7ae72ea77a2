// The pause panel of the "Game" scene and the settings panel, headless with synthetic touches:
// pausing stops the clock and the island, resuming gives them back, leaving goes where the
// challenge says, Escape, the toggles persisted and faded, and the language switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/haptics.h"
#include "engine/platform/localization.h"
#include "engine/ui/localized_text.h"
#include "game/audio/audio_player.h"
#include "game/generation/settings.h"
#include "game/menu/pause_menu.h"
#include "game/menu/settings_buttons.h"
#include "game/menu/settings_menu.h"
#include "game/ui/ui_graphics_fader.h"
#include "tests/game/scenes/game_scene_fixture.h"

using scene_test::GameSceneTest;

namespace {

// The pause panel is expected to show two of these values: the id comes back as the theme name and
// `islands_count` as the 3 in "1/3", so changing either here breaks the text checks of the first
// test.
std::shared_ptr<twin::Challenge> TimedQuest() {
    auto c = std::make_shared<twin::Challenge>();
    c->id = "scene_test_pause";
    c->biome = twin::Biome::forest;
    c->timeLimitType = twin::Challenge::TimeLimitType::Ascending;
    c->time_limit = {40, 40};
    c->islands_count = 3;
    c->radius = {3.5f, 4.0f};
    c->diff_count = {3, 4};
    c->landmark_probability = {0.0f, 0.0f};
    return c;
}

// Installed as the current haptics so that the settings panel has a motor to offer its Vibration
// toggle for. `Play` does nothing, as no test looks at a pulse.
class Vibrating : public engine::Haptics {
public:
    void Play(engine::HapticPattern) override {}
    bool CanVibrate() const override { return true; }
};

class Pause : public GameSceneTest {
protected:
    // A test can end with the game still paused, as the language test does, so the scale goes back
    // to 1 before the base class tears down.
    void TearDown() override {
        world->SetTimeScale(1.0f);
        GameSceneTest::TearDown();
    }
    // Looked up on each call rather than kept, because a reload or a second `SetUp` replaces the
    // scene's objects.
    twin::PauseMenu* pause() { return world->FindObjectOfType<twin::PauseMenu>(); }
    engine::Button* PauseButton() { return gm()->pause_button->GetComponent<engine::Button>(); }
    // Goes through the real button and returns once the panel reports itself paused, so callers
    // can read the paused state straight away.
    void PauseNow() {
        Press(PauseButton());
        ASSERT_TRUE(RunUntil([this] { return pause()->IsPaused(); }, 3.0f));
    }
    engine::Button* PanelButton(const char* name) {
        return ButtonNamed(pause()->mySlider->gameObject(), name);
    }
};

TEST_F(Pause, StopsTheClockAndTheIslandUntilResumed) {
    Start(TimedQuest());
    ASSERT_TRUE(WaitForPlay());
    twin::TimeCounter& timer = *gm()->time_counter;
    Step(30);
    PauseNow();
    // Compared with the panel's own field rather than a literal, so retuning the paused scale does
    // not break the test.
    EXPECT_EQ(world->time().timeScale, pause()->pausedTimescale);
    EXPECT_FALSE(gm()->UserControlAllowed());
    EXPECT_FALSE(twin::InputToggler::Allow_input());
    EXPECT_FALSE(pause()->gameCanvasSlider->IsOpen()) << "the in-game panel stays up";
    EXPECT_EQ(pause()->t_themeName->text, "scene_test_pause");
    EXPECT_EQ(pause()->t_chapterCount->text, "1/3");
    // Read only after the pause has taken hold, which is what lets the 120 frames below demand
    // exact equality.
    const float left = timer.CurrentTime();
    const size_t diffs = island().differences.size();
    Step(120);
    EXPECT_EQ(timer.CurrentTime(), left) << "the clock ran while paused";
    // A tap on a difference behind the panel finds nothing.
    glm::vec2 p{0.0f};
    if (twin::AutoPlayer::ScreenPointFor(*island().differences.front(), p)) Tap(p);
    Step(30);
    EXPECT_EQ(island().differences.size(), diffs);

    Press(PanelButton("Resume"));
    // Input opening again is the sign that the resume is through; the scale, the control and the
    // in-game panel are checked right after it.
    ASSERT_TRUE(RunUntil([] { return twin::InputToggler::Allow_input(); }, 3.0f));
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_TRUE(gm()->UserControlAllowed());
    EXPECT_TRUE(pause()->gameCanvasSlider->IsOpen());
    Step(30);
    EXPECT_LT(timer.CurrentTime(), left) << "the clock did not start again";
}

TEST_F(Pause, APressWhileInputIsClosedDoesNothingAndResumeFromZeroGivesOne) {
    Start(FreePlay());
    ASSERT_TRUE(WaitForPlay());
    // With input closed, the handler is called directly rather than through a touch, so it is the
    // handler itself that has to refuse.
    twin::InputToggler::Allow_input(false);
    pause()->OnOpenPressed();
    Step(30);
    EXPECT_FALSE(pause()->mySlider->IsOpen());
    twin::InputToggler::Allow_input(true);
    // A pause that simply gave back the scale it found would return 0 here and leave the game
    // frozen, so closing has to fall back to 1.
    world->SetTimeScale(0.0f);
    pause()->OnOpenPressed();
    pause()->OnSettingsPressed();  // still opening: ignored
    // The scale is at 0 before the panel opens, yet it must be fully open within these 30 frames,
    // so its slide cannot depend on game time.
    Step(30);
    EXPECT_FALSE(pause()->settingsMenu->IsOpen());
    ASSERT_TRUE(pause()->IsPaused());
    pause()->OnClosePressed();
    // No frame is stepped in between: the scale has to be back by the time the close call returns.
    EXPECT_EQ(world->time().timeScale, 1.0f);
}

TEST_F(Pause, LeaveGoesToTheMapInAQuestAndToTheMenuInFreePlay) {
    struct Case {
        bool quest;
        const char* scene;
    };
    for (const Case& c : {Case{true, "Map"}, Case{false, "Menu"}}) {
        SCOPED_TRACE(c.scene);
        // The framework has already run `SetUp` once and will run `TearDown` after the body, so
        // each case tears down first and sets up again. That keeps the calls paired and gives both
        // cases a fresh scene.
        TearDown();
        SetUp();
        Start(c.quest ? TimedQuest() : FreePlay());
        ASSERT_TRUE(WaitForPlay());
        if (!c.quest) {
            PauseNow();
            EXPECT_EQ(pause()->t_themeName->text, "Zen Mode");
            // Free play shows the bare island number, where a quest of three islands shows "1/3".
            EXPECT_EQ(pause()->t_chapterCount->text, "1");
        } else {
            PauseNow();
        }
        loads.clear();
        Press(PanelButton("Leave"));
        // The result needs no check of its own: if nothing loads in ten seconds, the list stays
        // empty and the comparison below fails.
        RunUntil([this] { return !loads.empty(); }, 10.0f);
        EXPECT_EQ(loads, std::vector<std::string>{c.scene});
        EXPECT_EQ(world->time().timeScale, 1.0f) << "the pause outlived its scene";
    }
}

TEST_F(Pause, EscapePausesDuringPlayAndClosesWhatIsOpen) {
    Start(FreePlay());
    ASSERT_TRUE(WaitForPlay());
    engine::Input::Current().InjectKey(engine::Key::Escape);
    ASSERT_TRUE(RunUntil([this] { return pause()->IsPaused(); }, 3.0f));
    Press(PanelButton("Settings"));
    twin::SettingsMenu* settings = pause()->settingsMenu.Get();
    ASSERT_TRUE(RunUntil([settings] { return settings->IsOpen(); }, 3.0f));
    // The pause panel steps aside for the settings, but the game stays paused; `IsOpen` and
    // `IsPaused` therefore differ from here until the settings close.
    EXPECT_FALSE(pause()->mySlider->IsOpen());
    engine::Input::Current().InjectKey(engine::Key::Escape);
    Step();
    EXPECT_FALSE(settings->IsOpen());
    ASSERT_TRUE(RunUntil([this] { return pause()->mySlider->IsOpen(); }, 3.0f))
        << "closing the settings brings the pause panel back";
    EXPECT_TRUE(pause()->IsPaused()) << "still paused behind the settings";
    // The third Escape finds only the pause panel open and so resumes play. None of the three may
    // turn into a request to quit.
    engine::Input::Current().InjectKey(engine::Key::Escape);
    ASSERT_TRUE(RunUntil([] { return twin::InputToggler::Allow_input(); }, 3.0f));
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(world->QuitRequested());
}

class SettingsPanel : public Pause {
protected:
    twin::SettingsButtons* buttons() { return world->FindObjectOfType<twin::SettingsButtons>(); }
    // The settings open from the pause panel.
    twin::SettingsMenu* OpenSettings() {
        Start(FreePlay());
        EXPECT_TRUE(WaitForPlay());
        PauseNow();
        Press(PanelButton("Settings"));
        twin::SettingsMenu* settings = pause()->settingsMenu.Get();
        EXPECT_TRUE(RunUntil([settings] { return settings->IsOpen(); }, 3.0f));
        Step(20);
        return settings;
    }
};

TEST_F(SettingsPanel, EachToggleIsPersistedAndEveryGroupFadesOverOneSecond) {
    // Motor and gyroscope must be in place before the panel opens, or their two buttons would be
    // hidden and could not be pressed.
    engine::Haptics::SetCurrent(std::make_unique<Vibrating>());
    // A zero vector is still a reading, so a gyroscope counts as present; `nullopt` is what stands
    // for having none.
    engine::Input::Current().InjectGyro(glm::vec3(0.0f));
    // Both start on, whatever an earlier test in the process left them at.
    twin::Settings::VibrationEnabled(true);
    twin::Settings::GyroEnabled(true);
    twin::SettingsMenu* settings = OpenSettings();
    engine::GameObject& panel = settings->gameObject();
    const float musicBefore = twin::AudioPlayer::Music_Volume();
    // Keeps the half-way check meaningful. From a volume of 0.5 the fade passes 0.25, and the
    // tolerance of 0.12 allows 0.13 to 0.37, which shuts out both silence and the full volume.
    ASSERT_GT(musicBefore, 0.5f);

    Press(ButtonNamed(panel, "Music"));
    EXPECT_TRUE(twin::AudioPlayer::MusicMutedSaved());
    // Music on real time: half way after half a second even though the game is paused.
    RunUntil([] { return false; }, 0.5f);
    EXPECT_NEAR(twin::AudioPlayer::Music_Volume(), musicBefore * 0.5f, 0.12f);
    // A condition that never holds makes `RunUntil` a plain wait. With the half second before it,
    // 1.1 seconds have passed, beyond the one-second fade, so the volume must be exactly 0.
    RunUntil([] { return false; }, 0.6f);
    EXPECT_EQ(twin::AudioPlayer::Music_Volume(), 0.0f);
    EXPECT_NEAR(twin::AudioPlayer::MusicVolumeSaved(), musicBefore, 1e-6f)
        << "muting kept the volume";

    Press(ButtonNamed(panel, "Vibration"));
    Press(ButtonNamed(panel, "Gyroscope"));
    EXPECT_FALSE(twin::Settings::VibrationEnabled());
    EXPECT_FALSE(twin::Settings::GyroEnabled());
    Press(ButtonNamed(panel, "Effects"));
    EXPECT_TRUE(twin::AudioPlayer::SFXMutedSaved());
    // Effects follow game time: standing still while paused, faded one second after resuming.
    const float sfx = twin::AudioPlayer::SFX_Volume();
    Step(30);
    EXPECT_EQ(twin::AudioPlayer::SFX_Volume(), sfx);
    settings->Close();
    // The pause panel has to be back and open before it can be closed, since closing the settings
    // alone does not resume the game.
    ASSERT_TRUE(
        RunUntil([this] { return pause()->IsPaused() && pause()->mySlider->IsOpen(); }, 3.0f));
    pause()->OnClosePressed();
    RunUntil([] { return false; }, 1.1f);
    EXPECT_EQ(twin::AudioPlayer::SFX_Volume(), 0.0f);

    // Each default is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_EQ(StoredInt("Audio_MusicMuted", 0), 1);
    EXPECT_EQ(StoredInt("Audio_SFXMuted", 0), 1);
    EXPECT_EQ(StoredInt("Set_VibrationEnabled", 1), 0);
    EXPECT_EQ(StoredInt("Set_GyroEnabled", 1), 0);
    // Both were set through static accessors rather than on this test's scene, so they are taken
    // out again for the tests that follow.
    engine::Haptics::SetCurrent(nullptr);
    engine::Input::Current().InjectGyro(std::nullopt);
}

TEST_F(SettingsPanel, WithoutGyroscopeOrMotorTheirTogglesAreHidden) {
    engine::Haptics::SetCurrent(nullptr);
    engine::Input::Current().InjectGyro(std::nullopt);
    // Stored as on beforehand, so that reading it as off below shows the missing gyroscope
    // switched it off.
    twin::Settings::GyroEnabled(true);
    twin::SettingsMenu* settings = OpenSettings();
    EXPECT_FALSE(ButtonNamed(settings->gameObject(), "Gyroscope"));
    EXPECT_FALSE(ButtonNamed(settings->gameObject(), "Vibration"));
    EXPECT_FALSE(twin::Settings::GyroEnabled());
    // Shows that the lookup does find buttons on this panel, so the two misses above mean hidden
    // toggles.
    EXPECT_TRUE(ButtonNamed(settings->gameObject(), "Music"));
}

TEST_F(SettingsPanel, TheLanguageSwitchChangesEveryVisibleTextAtOnce) {
    twin::SettingsMenu* settings = OpenSettings();
    auto visible = [this] {
        std::vector<std::string> out;
        for (engine::Text* t : world->FindObjectsOfType<engine::Text>())
            if (!t->text.empty()) out.push_back(t->text);
        return out;
    };
    const std::vector<std::string> english = visible();
    Press(ButtonNamed(settings->gameObject(), "Language"));
    EXPECT_EQ(engine::Localization::Language(), "es");
    // Collected without stepping a frame after the press, so texts that only caught up later would
    // fail here.
    const std::vector<std::string> spanish = visible();
    auto has = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    EXPECT_TRUE(has(english, "Settings"));
    EXPECT_TRUE(has(spanish, "Ajustes"));
    EXPECT_TRUE(has(spanish, "Español"));
    EXPECT_EQ(pause()->t_themeName->text, "Modo Zen") << "the pause panel behind follows too";
    // Rules out a mix in which the new title appears while some other text still reads the old
    // word.
    EXPECT_FALSE(has(spanish, "Settings"));
    // The last language wraps to the first.
    Press(ButtonNamed(settings->gameObject(), "Language"));
    EXPECT_EQ(engine::Localization::Language(), "en");
}

}  // namespace
