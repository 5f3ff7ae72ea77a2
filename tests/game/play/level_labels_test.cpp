/*
 * Tests the texts and panels that tell the player which level this is: the sign, the title, the
 * plain level label and the end-of-level panel. Labels builds the sign and title through PlayHud,
 * as the play screen would, and EndPanel adds the end panel with a share overlay beside it. Tests
 * set a challenge, call or tap the display and compare its texts with localized strings. Levels
 * are stored from zero and mostly shown from one, and much of the expected text turns on that
 * difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/data/input_toggler.h"
#include "game/play/current_level_sign.h"
#include "game/play/current_level_text.h"
#include "game/play/current_level_tittle.h"
#include "game/play/end_level_canvas.h"
#include "game/play/play_hud.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/ui_graphics_fader.h"
#include "tests/game/play/level_fixture.h"

using twin::Challenge;
using twin::PlayHud;
using twin_test::LevelWorld;

namespace {

struct Labels : LevelWorld {
    engine::GameObject* canvas = nullptr;
    twin::LevelSignParts sign;
    twin::LevelTitleParts title;

    // The base SetUp has to come first, because it prepares the world and settings that PlayHud
    // builds on.
    void SetUp() override {
        LevelWorld::SetUp();
        canvas = PlayHud::Canvas(world);
        sign = PlayHud::LevelSign(canvas);
        title = PlayHud::LevelTitle(canvas);
    }
    std::string Title() const { return title.title->text->text; }
    static glm::vec2 Centre(engine::Component* c) {
        return c->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center();
    }
};

TEST_F(Labels, SignAndTitleSayWhereThePlayerIs) {
    struct Case {
        const char* name;
        std::shared_ptr<Challenge> challenge;
        std::string object, chapter, number, title;
        bool themeShown;
    };
    const std::string castle = L("kings_castle"), zen = L("menu_zenMode");
    // Stored level 0 of 5 reads 1/5, and free play at 6 reads 7 with no total. A single island
    // drops the number and swaps the chapter word for the prologue. With no landmark the object
    // text is empty and the title falls back to the level word.
    const std::vector<Case> cases = {
        {"free play", FreePlay(6), zen, L("level"), "7", "- " + zen + " 7 -", false},
        {"five islands, first", Quest("q5", 5, 0), castle, L("level"), "1/5",
         "- " + castle + " 1/5 -", true},
        {"three islands, last", Quest("q3", 3, 2), castle, L("level"), "3/3",
         "- " + castle + " 3/3 -", true},
        {"one island", Quest("q1", 1, 0), castle, L("prologue"), "", "- " + castle + " -", true},
        {"no landmark", Quest("bare", 4, 1, false), "", L("level"), "2/4",
         "- " + L("level") + " 2/4 -", false},
    };
    for (const Case& c : cases) {
        // UpdateSign is handed its challenge, but UpdateText takes no argument and relies on the
        // current one, so both have to be set to the same case.
        Challenge::currentChallenge() = c.challenge;
        sign.sign->UpdateSign(c.challenge);
        title.title->UpdateText();
        EXPECT_EQ(sign.sign->object_text->text, c.object) << c.name;
        EXPECT_EQ(sign.sign->chapter_text->text, c.chapter) << c.name;
        EXPECT_EQ(sign.sign->level_number_text->text, c.number) << c.name;
        EXPECT_EQ(sign.sign->theme_text->gameObject().activeSelf(), c.themeShown) << c.name;
        if (c.themeShown) {
            EXPECT_EQ(sign.sign->theme_text->text, L("theme_kings")) << c.name;
            // An assertion, not an expectation, because the next line dereferences the sprite.
            ASSERT_TRUE(sign.sign->theme_icon->sprite) << c.name;
            EXPECT_EQ(sign.sign->theme_icon->sprite->texture->width(), 128) << c.name;
        }
        EXPECT_EQ(Title(), c.title) << c.name;
    }
}

TEST_F(Labels, TheTitleFillsItselfBeforeTheFirstFrame) {
    // Set before the first frame and followed by no call to UpdateText, so the title must have
    // read the challenge by itself.
    Challenge::currentChallenge() = FreePlay(0);
    Step();
    EXPECT_EQ(Title(), "- " + L("menu_zenMode") + " 1 -");
}

TEST_F(Labels, TheSignIsHiddenUntilFadedInAndFadesOnRealTime) {
    Step();
    auto* card = sign.root->GetComponent<engine::Image>();
    EXPECT_EQ(card->color.a, 0.0f);
    EXPECT_EQ(sign.sign->object_text->color.a, 0.0f);
    world.SetTimeScale(0.0f);  // the pause menu cannot freeze it
    sign.sign->FadeIn();
    // At sixty frames a second a fade of 1 / fadeSpeed seconds takes 60 / fadeSpeed frames. The
    // cast rounds down, so one more is added: a speed of 7 would give 8.57, cut to 8, then 9.
    Step(static_cast<int>(60.0f / sign.fader->fadeSpeed) + 1);
    EXPECT_EQ(card->color.a, 1.0f);
    EXPECT_EQ(sign.sign->object_text->color, twin::UiKit::kInk);
    sign.sign->FadeOut();
    Step(60);
    EXPECT_EQ(sign.sign->level_number_text->color.a, 0.0f);
}

TEST_F(Labels, LevelTextFollowsLevelChangesWhileEnabled) {
    Challenge::currentChallenge() = Quest("q3", 3, 2);
    engine::GameObject* o = canvas->CreateChild("Level Text");
    // Added before the label, which fills its text as soon as it is added and enabled.
    auto* text = o->AddComponent<engine::Text>();
    auto* label = o->AddComponent<twin::CurrentLevelText>();
    EXPECT_EQ(label->Text(), "Level 3/3");  // the default format, filled when enabled
    // The setter itself notifies the label; nothing here calls an update.
    Challenge::currentChallenge()->Current_level(0);
    EXPECT_EQ(text->text, "Level 1/3");
    o->SetActive(false);
    // A disabled label misses this change and keeps its old text. Enabling it again refreshes it,
    // so level 1 then shows as 2/3.
    Challenge::currentChallenge()->Current_level(1);
    EXPECT_EQ(text->text, "Level 1/3");
    o->SetActive(true);
    EXPECT_EQ(text->text, "Level 2/3");

    label->textFormat = "{0}!";
    Challenge::currentChallenge() = FreePlay(4);
    // The text comes from the level, not from the first argument: 4 counts from zero and fills {0}
    // as 5.
    label->UpdateLevel("ignored", 4);
    EXPECT_EQ(label->Text(), "5!");
    // Enabling twice keeps one subscription.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Challenge::OnCurrentLevelChange.Count(), 1u);
}

TEST_F(Labels, LevelTextWithoutATextComponentIsHarmless) {
    Challenge::currentChallenge() = FreePlay(0);
    auto* label = canvas->CreateChild("Bare")->AddComponent<twin::CurrentLevelText>();
    label->Text("ignored");
    EXPECT_EQ(label->Text(), "");
}

// The end-of-level panel as the play screen builds it, with a screenshot overlay.
struct EndPanel : Labels {
    twin::SlidePanelParts share;
    twin::EndLevelParts end;
    int closes = 0;
    // One entry for each request to move the island: true sends it to the side, false back to the
    // centre.
    std::vector<bool> moves;
    // OnClose is static and outlives the fixture, so the subscription is held here and ends with
    // it. Otherwise a later test could call into a destroyed closes counter.
    engine::ScopedConnection onClose;

    void SetUp() override {
        Labels::SetUp();
        share = twin::UiKit::SlidePanel(world, "Share", 40);
        end = PlayHud::EndLevelPanel(world, share.slider);
        onClose = twin::EndLevelCanvas::OnClose.Subscribe([this] { ++closes; });
        end.endLevel->OnIslandToSide.Subscribe([this](bool side) { moves.push_back(side); });
    }
    std::string Count() const { return end.endLevel->t_chapterCount->text; }
    std::string Heading() const { return end.endLevel->t_themeTitle->text; }
};

TEST_F(EndPanel, ShowsTheQuestsProgressOrTheNextFreePlayLevel) {
    // The panel counts islands already won, so stored level 1 reads 1/5 here where the sign would
    // say 2/5. Free play shows the coming level instead: stored 7 reads 8.
    auto quest = Quest("q5", 5, 1);  // the first island just won
    end.endLevel->Open(quest, false);
    EXPECT_EQ(Count(), "1/5");
    EXPECT_EQ(Heading(), L("theme_kings"));
    EXPECT_EQ(end.endLevel->i_themeIcon->sprite->texture->width(), 128);
    EXPECT_TRUE(end.panel.slider->IsOpen());

    end.endLevel->Close(false);
    EXPECT_EQ(closes, 1);
    auto icon = end.endLevel->i_themeIcon->sprite;
    end.endLevel->Open(FreePlay(7), false);
    EXPECT_EQ(Count(), "8");
    EXPECT_EQ(Heading(), L("menu_zenMode"));
    EXPECT_EQ(end.endLevel->i_themeIcon->sprite, icon);  // free play keeps the icon

    end.endLevel->Close(false);
    end.endLevel->Open(nullptr, false);  // no challenge: texts stay
    EXPECT_EQ(Count(), "8");
}

TEST_F(EndPanel, ButtonsAnswerOnlyWhileItIsOpenAndTheGateIsOpen) {
    int next = 0, leave = 0;
    end.next->onClick.Subscribe([&] { ++next; });
    end.leave->onClick.Subscribe([&] { ++leave; });
    Step();
    const glm::vec2 nextAt = Centre(end.next);  // where it is when open
    end.endLevel->Open(Quest("q5", 5, 1), true);
    // Forty frames let the slide finish before the tap positions are read. The position taken
    // earlier, with the panel still closed, serves just for the comparison.
    Step(40);
    const glm::vec2 openNextAt = Centre(end.next);
    const glm::vec2 leaveAt = Centre(end.leave);
    EXPECT_NE(nextAt, openNextAt);  // it slid in from above
    Tap(openNextAt);
    Tap(leaveAt);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(leave, 1);

    twin::InputToggler::Allow_input(false);  // the next-level sequence closes the gate
    Tap(openNextAt);
    EXPECT_EQ(next, 1);
    twin::InputToggler::Allow_input(true);

    end.endLevel->Close(true);
    // No frames are stepped between closing and this tap, so the button must stop answering when
    // the close begins, not when the panel has slid away.
    Tap(openNextAt);
    EXPECT_EQ(next, 1);
}

TEST_F(EndPanel, TapTargetsAreLargeEnough) {
    end.endLevel->Open(Quest("q5", 5, 1), false);
    for (engine::Button* b : {end.next, end.leave, end.cameraView}) {
        glm::vec2 size = b->gameObject().GetComponent<engine::RectTransform>()->sizeDelta;
        EXPECT_GE(size.x, twin::UiKit::kMinTapTarget) << b->gameObject().name();
        EXPECT_GE(size.y, twin::UiKit::kMinTapTarget) << b->gameObject().name();
    }
}

// Follows the round trip: the camera button closes the panel, opens the overlay and sends the
// island to the centre. Closing the overlay reopens the panel with the challenge it had and sends
// the island to the side again.
TEST_F(EndPanel, TheCameraViewHidesThePanelAndTheOverlayBringsItBack) {
    auto quest = Quest("q5", 5, 2);
    end.endLevel->Open(quest, false);
    Step();
    ASSERT_TRUE(end.cameraView->gameObject().activeInHierarchy());
    Tap(Centre(end.cameraView));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(end.panel.slider->IsOpen());
    EXPECT_TRUE(share.slider->IsOpen());
    EXPECT_EQ(moves, std::vector<bool>{false});  // the island back to the centre

    Step(40);
    // Changes the same quest object while the panel is closed. Reopening has to read the level
    // afresh, giving 4/5 instead of the 2/5 of the first opening.
    quest->Current_level(4);  // the panel shows the challenge it had
    share.slider->Close();
    EXPECT_TRUE(end.panel.slider->IsOpen());
    EXPECT_EQ(end.endLevel->lastChallenge(), quest);
    EXPECT_EQ(Count(), "4/5");
    EXPECT_EQ(moves, (std::vector<bool>{false, true}));

    // The handler went with the first close.
    Step(40);
    share.slider->Open(false);
    share.slider->Close(false);
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(Labels, WithoutAnOverlayThereIsNoCameraView) {
    twin::EndLevelParts end = PlayHud::EndLevelPanel(world);
    end.endLevel->Open(Quest("q5", 5, 1), false);
    EXPECT_FALSE(end.cameraView->gameObject().activeInHierarchy());
    engine::LogCapture log;
    // Called directly because the button is inactive and cannot be tapped. The request must be
    // refused with a warning, which is why the log capture starts just before it.
    end.endLevel->GoToCameraView();
    EXPECT_TRUE(end.panel.slider->IsOpen());  // nothing would bring it back
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no shareIngame"));
}

}  // namespace
