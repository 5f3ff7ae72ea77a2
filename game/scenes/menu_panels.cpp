/*
 * Builds the settings and pause cards out of UiKit pieces, adds the components that drive them,
 * fills in their values and subscribes the buttons. The pause panel creates a settings panel of
 * its own and hands that panel's menu to PauseMenu, so one call yields both. In each panel the
 * object that carries the menu component is switched off, wired completely and switched on last,
 * so its fields are set by the time it wakes. The panels' buttons go through Feedback for their
 * sounds and click response.
 */
#include "game/scenes/menu_panels.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/camera/camera_control.h"
#include "game/menu/button_feedback.h"
#include "game/menu/button_sound_in_out.h"
#include "game/menu/pause_menu.h"
#include "game/menu/settings_buttons.h"
#include "game/menu/settings_menu.h"
#include "game/play/play_hud.h"
#include "game/ui/app_version_text.h"
#include "game/ui/canvas_smart_scaler.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/row_layout.h"
#include "game/ui/ui_kit.h"

namespace twin {

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
// The 0.55 alpha is the full strength of the dimming; the fade runs on a separate CanvasGroup
// alpha that starts at 0.
const engine::Color kDim{0.05f, 0.08f, 0.15f, 0.55f};
// The narrowest phones held upright; narrower screens shrink the cards.
constexpr float kNarrowestAspect = 0.45f;

// Without a camera nothing is added and the card keeps its authored size. The ratio is width over
// height: a 1080 by 2400 screen gives exactly 0.45, while 1080 by 2520 gives about 0.43 and falls
// in the range where the card shrinks.
void ShrinkOnNarrowScreens(engine::GameObject& canvas, engine::GameObject& card,
                           engine::Camera* screen) {
    if (!screen) return;
    auto* scaler = canvas.AddComponent<CanvasSmartScaler>();
    scaler->idealAspectRatio = kNarrowestAspect;
    scaler->cam = screen;
    scaler->canvasContainers.emplace_back(&card);
}

// An icon toggle with its caption under it; hiding the button hides the caption too.
engine::Image* Toggle(engine::GameObject* row, const std::string& name, const char* icon,
                      const std::string& captionKey, engine::Button*& button) {
    // Two results leave this helper: the button through the reference, for the caller's click
    // subscription, and the button's own Image as the return value, which SettingsButtons keeps.
    button = UiKit::IconButton(row, name, icon, glm::vec2(0.0f, 0.0f), 104.0f);
    MenuPanels::Feedback(button);
    // Seen from the button's centre, the 104 high icon ends at -52 and the 36 high caption spans
    // -60 to -96, which leaves a gap of 8 between them.
    engine::Text* caption =
        UiKit::LocalizedLabel(&button->gameObject(), "Caption", captionKey, glm::vec2(0.0f, -78.0f),
                              glm::vec2(136.0f, 36.0f), 22, false, UiKit::kInkSoft);
    caption->raycastTarget = false;
    return button->GetComponent<engine::Image>();
}

}  // namespace

// Call this once per button, since both components are added without looking for earlier ones.
void MenuPanels::Feedback(engine::Button* button) {
    auto* sounds = button->gameObject().AddComponent<Button_sound_in_out>();
    sounds->sound_in = "button_in";
    sounds->sound_out = "button_out";
    // The press and release carry the sound; the click adds the touch.
    button->gameObject().AddComponent<ButtonFeedback>()->playSound.clear();
}

// The toggles, the language plate and the close button are already subscribed on return; opening
// the panel is left to the caller, through `menu`.
SettingsPanelParts MenuPanels::SettingsPanel(engine::World& world, engine::Camera* screen) {
    SettingsPanelParts parts;
    // Order 40 places it over the pause panel at 35 and the main menu at 20.
    SlidePanelParts panel = UiKit::SlidePanel(world, "Settings Canvas", 40, true);
    // Wired while asleep: the toggles read their state when they wake.
    panel.canvas->SetActive(false);
    engine::Image* card = UiKit::Plate(panel.content, "Card", glm::vec2(0.0f),
                                       glm::vec2(600.0f, 540.0f), UiKit::kCard, kCentre);
    engine::GameObject* body = &UiKit::Fill(&card->gameObject(), "Body")->gameObject();
    UiKit::LocalizedLabel(body, "Heading", "settings", glm::vec2(0.0f, 205.0f),
                          glm::vec2(440.0f, 64.0f), 44, true, UiKit::kInk);

    engine::GameObject* row =
        &UiKit::Rect(body, "Toggles", kCentre, glm::vec2(0.0f, 70.0f), glm::vec2(560.0f, 110.0f))
             ->gameObject();
    // The toggles are all created at (0, 0) and get their places from the layout. With 136 from
    // centre to centre, the width of a caption, neighbouring captions meet without overlapping,
    // and four buttons span 3 * 136 + 104 = 512 of the row's 560.
    row->AddComponent<RowLayout>()->spacing = 136.0f;
    // Filled by the Toggle calls below, so those must stay ahead of the subscriptions that
    // dereference these pointers.
    engine::Button* music = nullptr;
    engine::Button* sfx = nullptr;
    engine::Button* vibration = nullptr;
    engine::Button* gyro = nullptr;
    auto* buttons = panel.canvas->AddComponent<SettingsButtons>();
    buttons->musicButton = Toggle(row, "Music", "icons/music.png", "music", music);
    buttons->sfxButton = Toggle(row, "Effects", "icons/effects.png", "effects", sfx);
    buttons->vibrationButton =
        Toggle(row, "Vibration", "icons/vibration.png", "vibration", vibration);
    buttons->gyroButton = Toggle(row, "Gyroscope", "icons/gyroscope.png", "gyroscope", gyro);
    // The "on" sprites repeat the paths passed to Toggle above; a changed icon has to be changed
    // in both places.
    buttons->musicOnSprite = UiKit::Sprite("icons/music.png");
    buttons->musicOffSprite = UiKit::Sprite("icons/music_off.png");
    buttons->sfxOnSprite = UiKit::Sprite("icons/effects.png");
    buttons->sfxOffSprite = UiKit::Sprite("icons/effects_off.png");
    buttons->vibrationOnSprite = UiKit::Sprite("icons/vibration.png");
    buttons->vibrationOffSprite = UiKit::Sprite("icons/vibration_off.png");
    buttons->gyroOnSprite = UiKit::Sprite("icons/gyroscope.png");
    buttons->gyroOffSprite = UiKit::Sprite("icons/gyroscope_off.png");
    buttons->offButtonAlpha = 0.5f;
    buttons->min_volume = 0.05f;
    buttons->muteAnimationTime = 1.0f;
    music->onClick.Subscribe(buttons, &SettingsButtons::MuteUnmuteMusic);
    sfx->onClick.Subscribe(buttons, &SettingsButtons::MuteUnmuteSFX);
    vibration->onClick.Subscribe(buttons, &SettingsButtons::ToggleVibrationEnabled);
    gyro->onClick.Subscribe(buttons, &SettingsButtons::ToggleGyroEnabled);

    UiKit::LocalizedLabel(body, "Language Heading", "language", glm::vec2(0.0f, -70.0f),
                          glm::vec2(400.0f, 36.0f), 24, false, UiKit::kInkSoft);
    // The plate names the language now shown, in that language.
    engine::Button* language =
        UiKit::PlateButton(body, "Language", UiKit::kBlue, "language_name", "icons/language.png",
                           glm::vec2(0.0f, -135.0f), glm::vec2(320.0f, 92.0f));
    Feedback(language);
    language->onClick.Subscribe(buttons, &SettingsButtons::ChangeLanguage);

    engine::Text* version = UiKit::Label(body, "Version", glm::vec2(0.0f, -232.0f),
                                         glm::vec2(300.0f, 30.0f), 18, false, UiKit::kInkSoft);
    version->gameObject().AddComponent<AppVersionText>()->format = "v{0}";

    // Parented to the card and anchored to its top right corner, so it stays in that corner when
    // the card is scaled.
    parts.close = UiKit::IconButton(&card->gameObject(), "Close", "icons/close.png",
                                    glm::vec2(-14.0f, -14.0f), 88.0f, kTopRight);
    Feedback(parts.close);

    auto* menu = panel.canvas->AddComponent<SettingsMenu>();
    menu->mySlider = panel.slider;
    menu->closeCallbackDelay = 0.6f;
    parts.close->onClick.Subscribe(menu, &SettingsMenu::Close);
    parts.menu = menu;
    parts.buttons = buttons;
    ShrinkOnNarrowScreens(*panel.canvas, card->gameObject(), screen);
    panel.canvas->SetActive(true);
    return parts;
}

// A null `pauseButton` only skips the subscription at the end, and a null `screen` leaves both
// cards at their authored size. The other pointers are stored in PauseMenu as given.
PauseMenu* MenuPanels::PausePanel(engine::World& world, OpenCloseMenuSlideAlpha* gameCanvas,
                                  engine::Button* pauseButton, CameraControl* camera,
                                  engine::Camera* screen) {
    // The dimming stays in place while the card slides; it never takes a tap.
    engine::GameObject* dimCanvas = UiKit::ScreenCanvas(world, "Pause Dim", 34, false);
    engine::Image* dim = UiKit::Fill(dimCanvas, "Dim")->gameObject().AddComponent<engine::Image>();
    dim->color = kDim;
    dim->raycastTarget = false;
    // The group is transparent and its object inactive at first, so no dimming is drawn before the
    // first pause. PauseMenu receives this group as `backgroundAlpha`.
    auto* dimGroup = dim->gameObject().AddComponent<engine::CanvasGroup>();
    dimGroup->alpha = 0.0f;
    dimGroup->blocksRaycasts = false;
    dim->gameObject().SetActive(false);

    // Open while the input gate is closed (the game is paused behind it).
    SlidePanelParts panel = UiKit::SlidePanel(world, "Pause Canvas", 35, true);
    engine::Image* card = UiKit::Plate(panel.content, "Card", glm::vec2(0.0f),
                                       glm::vec2(540.0f, 470.0f), UiKit::kCard, kCentre);
    engine::GameObject* body = &UiKit::Fill(&card->gameObject(), "Body")->gameObject();
    // The icon starts as the free-play one, and the name and progress labels are created without
    // text; PauseMenu holds all three so that it can show the current game.
    engine::Image* icon =
        UiKit::Icon(body, "Theme Icon", PlayHud::FreePlayIcon(), glm::vec2(0.0f, 160.0f), 112.0f);
    engine::Text* name = UiKit::Label(body, "Name", glm::vec2(0.0f, 75.0f),
                                      glm::vec2(480.0f, 56.0f), 40, true, UiKit::kInk);
    engine::Text* progress = UiKit::Label(body, "Progress", glm::vec2(0.0f, 28.0f),
                                          glm::vec2(300.0f, 40.0f), 28, false, UiKit::kInkSoft);
    engine::Button* resume =
        UiKit::PlateButton(body, "Resume", UiKit::kGreen, "resume", "icons/play.png",
                           glm::vec2(0.0f, -65.0f), glm::vec2(320.0f, 100.0f));
    // The two round buttons sit 90 to either side of the middle; at 96 wide they leave 84 between
    // them, and their lower edge at -220 stays inside the card, which ends at -235.
    engine::Button* settings = UiKit::IconButton(body, "Settings", "icons/settings.png",
                                                 glm::vec2(-90.0f, -172.0f), 96.0f);
    engine::Button* leave =
        UiKit::IconButton(body, "Leave", "icons/back.png", glm::vec2(90.0f, -172.0f), 96.0f);
    for (engine::Button* b : {resume, settings, leave})
        Feedback(b);

    ShrinkOnNarrowScreens(*panel.canvas, card->gameObject(), screen);
    // Given the same camera, so both cards follow the same narrow-screen rule.
    SettingsPanelParts settingsPanel = SettingsPanel(world, screen);

    engine::GameObject* host = world.CreateGameObject("PauseMenu");
    // PauseMenu lives on an object of its own, apart from the panel's canvas, so switching that
    // canvas on or off does not switch the component. It sleeps until every field below is set.
    host->SetActive(false);
    auto* pause = host->AddComponent<PauseMenu>();
    pause->mySlider = panel.slider;
    pause->gameCanvasSlider = gameCanvas;
    pause->settingsMenu = settingsPanel.menu;
    pause->settingsOpenDelay = 0.6f;
    pause->backgroundAlpha = dimGroup;
    pause->backgroundCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    pause->t_themeName = name;
    pause->t_chapterCount = progress;
    pause->i_themeIcon = icon;
    pause->zenModeName = "menu_zenMode";
    pause->cameraControl = camera;
    // Game time stands still: the countdown, the island's motion and the level's waits stop.
    pause->pausedTimescale = 0.0f;
    resume->onClick.Subscribe(pause, &PauseMenu::OnClosePressed);
    settings->onClick.Subscribe(pause, &PauseMenu::OnSettingsPressed);
    leave->onClick.Subscribe(pause, &PauseMenu::OnLeavePressed);
    if (pauseButton) pauseButton->onClick.Subscribe(pause, &PauseMenu::OnOpenPressed);
    host->SetActive(true);
    return pause;
}

}  // namespace twin
