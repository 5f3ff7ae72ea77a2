// The share overlay as the "Game" scene builds it: its fades and events, the toggle ignored
// mid-fade, frames and logos cycling, closing with the end-of-level panel, saving that reports
// a failure as one where nothing draws, and the share button kept off without a share sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/play/end_level_canvas.h"
#include "game/play/share_hud.h"
#include "game/services/screen_shot.h"
#include "game/services/share_ingame.h"
#include "game/services/show_platform_based.h"
#include "tests/game/play/level_fixture.h"

namespace {

using twin::ShareIngame;

// Builds the overlay in the level world and records its open and close events by name. Those
// events are static and outlast the fixture, so the connections are kept in listen, whose
// destruction drops the handlers that capture this.
struct Share : twin_test::LevelWorld {
    twin::ShareParts parts;
    std::vector<std::string> events;
    std::vector<engine::ScopedConnection> listen;

    void SetUp() override {
        LevelWorld::SetUp();
        parts = twin::ShareHud::Build(world);
        for (auto [ev, name] : {std::pair{&ShareIngame::OnOpenStart, "open start"},
                                std::pair{&ShareIngame::OnOpenFinish, "open finish"},
                                std::pair{&ShareIngame::OnCloseStart, "close start"},
                                std::pair{&ShareIngame::OnCloseFinish, "close finish"}}) {
            listen.emplace_back(ev->Subscribe([this, n = name] { events.push_back(n); }));
        }
        Step();
    }
    ShareIngame& share() { return *parts.share; }
    engine::CanvasGroup& group() { return *share().shareCanvasGroup; }
    // Empty slots are skipped, so the result is shorter than possibleLogos: two logos and an empty
    // slot give two flags, and both are false while the empty slot is chosen.
    std::vector<bool> LogosShown() {
        std::vector<bool> out;
        for (auto& l : share().possibleLogos)
            if (l) out.push_back(l->activeSelf());
        return out;
    }
};

TEST_F(Share, FadesInAndOutWithItsEventsAndTheToggleWaitsForTheFade) {
    EXPECT_FLOAT_EQ(group().alpha, 0.0f);
    EXPECT_FALSE(group().interactable);
    EXPECT_FALSE(group().blocksRaycasts);

    // The start event fires inside the press; the finish event needs frames, so only one name is
    // recorded here.
    share().OnShareButtonPressed();
    EXPECT_TRUE(share().Animating());
    EXPECT_EQ(events, std::vector<std::string>{"open start"});
    Step(3);
    const float midway = group().alpha;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    share().OnShareButtonPressed();  // mid-fade: ignored
    // IsOpen tells the state being faded to, not the end of the fade; had the second press
    // counted, it would be false by now.
    EXPECT_TRUE(share().IsOpen());
    Step(40);
    EXPECT_FLOAT_EQ(group().alpha, 1.0f);
    EXPECT_TRUE(group().interactable);
    EXPECT_TRUE(group().blocksRaycasts);
    EXPECT_EQ(events, (std::vector<std::string>{"open start", "open finish"}));

    share().OnShareButtonPressed();
    EXPECT_FALSE(group().interactable);  // at once, not at the end of the fade
    Step(40);
    EXPECT_FLOAT_EQ(group().alpha, 0.0f);
    EXPECT_EQ(events.back(), "close finish");

    // Closing a closed overlay still says so, in the same step.
    events.clear();
    share().Close();
    EXPECT_EQ(events, (std::vector<std::string>{"close start", "close finish"}));
}

TEST_F(Share, ClosingTheEndLevelPanelClosesTheOverlay) {
    share().Open();
    Step(40);
    ASSERT_TRUE(share().IsOpen());
    // Invoked directly, with no panel opened, because the overlay reacts to the static event
    // itself. IsOpen turns false inside this call, while alpha needs the frames that follow.
    twin::EndLevelCanvas::OnClose.Invoke();
    EXPECT_FALSE(share().IsOpen());
    Step(40);
    EXPECT_FLOAT_EQ(group().alpha, 0.0f);
}

TEST_F(Share, FramesAndLogosCycleAndEmptySlotsShowNothing) {
    engine::Image& frame = *share().frameImages.at(0);
    // Two frames and a trailing empty slot, so the choice goes 0, 1, 2, 0. The empty slot disables
    // the image, and the step after it has to enable it again as well as set the sprite.
    ASSERT_EQ(share().possibleFrames.size(), 3u);
    EXPECT_TRUE(frame.enabled());
    EXPECT_EQ(frame.sprite, share().possibleFrames[0]);
    share().OnNextFrame();
    EXPECT_EQ(frame.sprite, share().possibleFrames[1]);
    share().OnNextFrame();  // the empty slot: no frame
    EXPECT_FALSE(frame.enabled());
    share().OnNextFrame();  // past the last: the first again
    EXPECT_TRUE(frame.enabled());
    EXPECT_EQ(frame.sprite, share().possibleFrames[0]);

    EXPECT_EQ(LogosShown(), (std::vector<bool>{true, false}));
    share().OnNextLogo();
    EXPECT_EQ(LogosShown(), (std::vector<bool>{false, true}));
    share().OnNextLogo();
    EXPECT_EQ(LogosShown(), (std::vector<bool>{false, false}));
    share().OnNextLogo();
    EXPECT_EQ(LogosShown(), (std::vector<bool>{true, false}));
}

TEST_F(Share, SavingWithNothingDrawnSaysItFailed) {
    share().Open();
    Step(40);
    engine::LogCapture log;
    std::vector<std::filesystem::path> saved;
    engine::ScopedConnection c =
        ShareIngame::OnSaved.Subscribe([&](const std::filesystem::path& p) { saved.push_back(p); });
    share().OnDownloadImage();
    Step(2);
    // A failed save still fires OnSaved, once, with an empty path as the sign of failure; a
    // listener has to test the path before using it.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0].empty());
    EXPECT_EQ(share().message->text, L("share_save_failed"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nothing is drawn"));
    EXPECT_TRUE(parts.save->gameObject().activeInHierarchy());
}

// Walks the lookup in order: the environment variable if its folder exists, then the entry in
// user-dirs.dirs under XDG_CONFIG_HOME, then the folder of the saves. The checks are EXPECT, not
// ASSERT, so a failed one still reaches the lines that put the environment back.
TEST_F(Share, ThePicturesFolderIsTheUsersOrBesideTheSaves) {
    const char* before = std::getenv("XDG_PICTURES_DIR");
    // Copied before setenv runs, which may invalidate the pointer getenv returned.
    const std::string saved = before ? before : "";
    const std::filesystem::path pictures = dir / "Pictures";
    std::filesystem::create_directories(pictures);
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    EXPECT_EQ(twin::ScreenShot::PicturesFolder(), pictures);
    EXPECT_EQ(twin::ScreenShot::NewPicturePath().parent_path(), pictures);
    setenv("XDG_PICTURES_DIR", (dir / "missing").c_str(), 1);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = config ? config : "";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);           // no user-dirs file there
    EXPECT_EQ(twin::ScreenShot::PicturesFolder(), dir);  // the folder of prefs.db
    // The temporary stream is closed at the end of this statement, so the file is written out
    // before the next lookup reads it.
    std::ofstream(dir / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << pictures.string() << "\"\n";
    EXPECT_EQ(twin::ScreenShot::PicturesFolder(), pictures);
    if (savedConfig.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    if (saved.empty())
        unsetenv("XDG_PICTURES_DIR");
    else
        setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
}

TEST_F(Share, TheShareButtonIsThereOnlyWithAShareSheet) {
    EXPECT_FALSE(parts.shareButton->gameObject().activeSelf());  // a desktop has none
    // Set before the second Build, so that the new overlay is made as on a phone. The override is
    // static and is reset below, or later tests in this process would see it too.
    twin::ShowPlatformBased::OverridePlatform(twin::ShowPlatformBased::ProAndroid);
    twin::ShareParts phone = twin::ShareHud::Build(world);
    EXPECT_TRUE(phone.shareButton->gameObject().activeSelf());
    twin::ShowPlatformBased::OverridePlatform(twin::ShowPlatformBased::none);
}

}  // namespace
