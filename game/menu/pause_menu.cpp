/*
 * Pauses and resumes a level by driving two panels, the time scale, the input switch and the
 * camera control together. Opening saves the time scale and blocks input at once, while closing
 * restores time at once but gives input and camera back when the panel has finished closing. Event
 * handlers are subscribed for a single animation and remove themselves when it completes. A visit
 * to the settings moves the pause panel alone, so the level stays paused throughout.
 */
#include "game/menu/pause_menu.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/localization.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/camera/camera_control.h"
#include "game/data/input_toggler.h"
#include "game/generation/challenge.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/menu/settings_menu.h"
#include "game/play/game_manager.h"
#include "game/play/play_hud.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/ui_graphics_fader.h"
#include "game/ui/ui_kit.h"

namespace twin {

void PauseMenu::Start() {
    if (OpenCloseMenuSlideAlpha* pause = mySlider.Get()) pause->Close(false);
    if (OpenCloseMenuSlideAlpha* game = gameCanvasSlider.Get()) game->Open(false);
}

void PauseMenu::OnEnable() {
    m_language = engine::Localization::OnLanguageChanged().Subscribe([this] { FillTexts(); });
}

void PauseMenu::OnDisable() {
    m_language.Reset();
}

// Time scale belongs to the world, not to this menu, so leaving a paused level must restore it
// here. A saved value of 0 becomes 1, so time is not left standing still.
void PauseMenu::OnDestroy() {
    world().SetTimeScale(previousTimescale != 0.0f ? previousTimescale : 1.0f);
    UnsubscribeAll();
}

// Covers destruction in the middle of an animation, when the completion handlers have not yet
// removed the subscriptions.
void PauseMenu::UnsubscribeAll() {
    if (OpenCloseMenuSlideAlpha* pause = mySlider.Get()) {
        pause->OnOpenComplete.Unsubscribe(this, &PauseMenu::HandleOpenComplete);
        pause->OnProgressOpening.Unsubscribe(this, &PauseMenu::Background);
        pause->OnCloseComplete.Unsubscribe(this, &PauseMenu::HandleCloseComplete);
        pause->OnProgressClosing.Unsubscribe(this, &PauseMenu::Background);
    }
}

// Fills in name, progress and icon for the current challenge. The level counts from zero, so level
// 2 of 5 islands reads "3/5", and in free play just "3". Without a challenge the old texts stay;
// without a theme the name falls back to the challenge's id and the icon is left as it was.
void PauseMenu::FillTexts() {
    Challenge* c = Challenge::currentChallenge().get();
    if (!c) return;
    std::string name;
    std::string progress;
    std::string icon;
    if (c->IsFreePlay()) {
        name = engine::Localization::Get(zenModeName);
        progress = std::to_string(c->Current_level() + 1);
        icon = PlayHud::FreePlayIcon();
    } else {
        std::shared_ptr<Theme> theme = c->to_prefab ? c->to_prefab->GetTheme() : nullptr;
        name = theme ? theme->ReadableThemeName() : c->id;
        progress = std::to_string(c->Current_level() + 1) + "/" + std::to_string(c->islands_count);
        if (theme) icon = theme->icon;
    }
    if (t_themeName) t_themeName->text = name;
    if (t_chapterCount) t_chapterCount->text = progress;
    if (engine::Image* image = i_themeIcon.Get()) {
        if (!icon.empty()) image->sprite = UiKit::Sprite(icon);
    }
}

// Follows the panel's progress with the dimming, and switches its object off at 0 and on again
// above 0. The state is compared first, so SetActive is called just on a change.
void PauseMenu::Background(float p) {
    engine::CanvasGroup* group = backgroundAlpha.Get();
    if (!group) return;
    group->alpha = backgroundCurve.Evaluate(p);
    engine::GameObject& o = group->gameObject();
    if (p > 0.0f && !o.activeSelf()) {
        o.SetActive(true);
    } else if (p <= 0.0f && o.activeSelf()) {
        o.SetActive(false);
    }
}

void PauseMenu::OnOpenPressed() {
    if (!InputToggler::Allow_input()) return;
    OpenCloseMenuSlideAlpha* pause = mySlider.Get();
    // Also protects the saved time scale: a second press would otherwise store the paused value as
    // the one to return to.
    if (!pause || pause->IsOpen()) return;
    FillTexts();
    previousTimescale = world().time().timeScale;
    world().SetTimeScale(pausedTimescale);
    if (CameraControl* cam = cameraControl.Get()) cam->allow_user_control = false;
    if (OpenCloseMenuSlideAlpha* game = gameCanvasSlider.Get()) game->Close();
    // Subscribed before Open, so that no event of this opening is missed.
    pause->OnOpenComplete.Subscribe(this, &PauseMenu::HandleOpenComplete);
    pause->OnProgressOpening.Subscribe(this, &PauseMenu::Background);
    // Stays off for the whole pause; HandleCloseComplete turns it on again.
    InputToggler::Allow_input(false);
    pause->Open();
}

void PauseMenu::HandleOpenComplete() {
    // The settings and leave buttons check this flag, so presses during the opening animation are
    // ignored.
    isOpen = true;
    if (OpenCloseMenuSlideAlpha* pause = mySlider.Get()) {
        pause->OnOpenComplete.Unsubscribe(this, &PauseMenu::HandleOpenComplete);
        pause->OnProgressOpening.Unsubscribe(this, &PauseMenu::Background);
    }
}

// Resumes play. Time runs again while the panel is still closing, but the player gets control back
// in HandleCloseComplete.
void PauseMenu::OnClosePressed() {
    OpenCloseMenuSlideAlpha* pause = mySlider.Get();
    if (!pause) return;
    if (OpenCloseMenuSlideAlpha* game = gameCanvasSlider.Get()) game->Open();
    world().SetTimeScale(previousTimescale != 0.0f ? previousTimescale : 1.0f);
    pause->OnCloseComplete.Subscribe(this, &PauseMenu::HandleCloseComplete);
    pause->OnProgressClosing.Subscribe(this, &PauseMenu::Background);
    isOpen = false;
    pause->Close();
}

void PauseMenu::HandleCloseComplete() {
    InputToggler::Allow_input(true);
    if (CameraControl* cam = cameraControl.Get()) cam->allow_user_control = true;
    if (OpenCloseMenuSlideAlpha* pause = mySlider.Get()) {
        pause->OnCloseComplete.Unsubscribe(this, &PauseMenu::HandleCloseComplete);
        pause->OnProgressClosing.Unsubscribe(this, &PauseMenu::Background);
    }
}

// Swaps the pause panel for the settings. No close handlers are subscribed here, so isOpen, the
// dimming, the input block and the time scale all stay as they are until the player comes back.
void PauseMenu::OnSettingsPressed() {
    if (!isOpen) return;
    OpenCloseMenuSlideAlpha* pause = mySlider.Get();
    if (SettingsMenu* settings = settingsMenu.Get()) {
        engine::Ref<PauseMenu> self(this);
        settings->nextCloseCallback = [self] {
            if (PauseMenu* menu = self.Get()) menu->Open();
        };
        // The wait is a share of the panel's animation: 0.5 of a 0.4 s animation gives 0.2 s, so
        // the two panels overlap.
        StartRoutine(OpenSettingsLater(pause ? pause->animationTime * settingsOpenDelay : 0.0f));
    }
    if (pause) pause->Close();
}

engine::Routine PauseMenu::OpenSettingsLater(float seconds) {
    // Real seconds, because with a paused time scale of 0 a wait in game time would not end.
    co_await engine::WaitForRealSeconds(seconds);
    if (SettingsMenu* settings = settingsMenu.Get()) settings->Open();
}

void PauseMenu::OnLeavePressed() {
    if (!isOpen) return;
    if (GameManager* gm = GameManager::Instance()) gm->OnLeave();
    // Makes a second press do nothing. The time scale is not touched here; OnDestroy puts it back.
    isOpen = false;
}

void PauseMenu::Open() {
    if (OpenCloseMenuSlideAlpha* pause = mySlider.Get()) pause->Open();
}

void PauseMenu::Close() {
    if (OpenCloseMenuSlideAlpha* pause = mySlider.Get()) pause->Close();
}

void PauseMenu::Update() {
    if (engine::Input::Current().KeyPressedThisFrame(engine::Key::Escape)) OnBackKey();
}

void PauseMenu::OnBackKey() {
    SettingsMenu* settings = settingsMenu.Get();
    if (settings && settings->IsOpen()) {
        settings->Close();
        return;
    }
    // Tested after the settings, because isOpen remains true while they cover the pause panel.
    if (isOpen) {
        OnClosePressed();
        return;
    }
    OpenCloseMenuSlideAlpha* pause = mySlider.Get();
    if (pause && pause->IsOpen()) return;  // on its way in, or back from the settings
    // Only during play, where the pause button itself is offered.
    GameManager* gm = GameManager::Instance();
    if (gm && gm->pause_button && gm->pause_button->Show()) OnOpenPressed();
}

}  // namespace twin
