// `PauseMenu`: pauses a level of the "Game" scene: slows game time to `pausedTimescale`, takes
// the island from the player, hides the in-game panel and shows the pause panel with the quest's
// name, progress and icon; leads back to play, to the settings or out of the level. The Escape
// key (a phone's back button) pauses during play and otherwise closes what is open. Refers to
// the panels it drives; owns the routine that opens the settings.
#pragma once

#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace twin {

class CameraControl;
class OpenCloseMenuSlideAlpha;
class SettingsMenu;

class PauseMenu : public engine::ComponentOf<PauseMenu> {
public:
    engine::Ref<OpenCloseMenuSlideAlpha> mySlider;          // the pause panel
    engine::Ref<OpenCloseMenuSlideAlpha> gameCanvasSlider;  // the in-game panel
    engine::Ref<SettingsMenu> settingsMenu;
    // Fraction of the pause panel's animationTime to wait before the settings open.
    float settingsOpenDelay = 0.5f;
    engine::Ref<engine::CanvasGroup> backgroundAlpha;  // the dimming behind the panel
    engine::AnimationCurve backgroundCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::Text> t_themeName;
    engine::Ref<engine::Text> t_chapterCount;
    engine::Ref<engine::Image> i_themeIcon;
    std::string zenModeName = "menu_zenMode";  // localisation key of free play's name

private:
    bool isOpen = false;

public:
    engine::Ref<CameraControl> cameraControl;
    float pausedTimescale = 0.0f;

private:
    float previousTimescale = 1.0f;

public:
    // Open once the pause panel has finished opening, until resume or leave.
    bool IsPaused() const { return isOpen; }

    void OnOpenPressed();
    void OnClosePressed();
    void OnSettingsPressed();
    void OnLeavePressed();
    // The pause panel alone, animated.
    void Open();
    void Close();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FillTexts();
    void Background(float p);
    void HandleOpenComplete();
    void HandleCloseComplete();
    void UnsubscribeAll();
    // What Escape means now: pause, resume, or close the settings.
    void OnBackKey();
    engine::Routine OpenSettingsLater(float seconds);

    engine::ScopedConnection m_language;
};

}  // namespace twin
