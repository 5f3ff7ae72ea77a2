/*
 * Opens and closes a sliding panel and runs the callback its opener left. Close starts the slide
 * and a routine that waits before calling back; on a panel that is not open it does nothing, so
 * the callback stays set.
 */
#include "game/menu/settings_menu.h"

#include "engine/core/routine.h"
#include "game/ui/open_close_menu_slide_alpha.h"

namespace twin {

void SettingsMenu::Start() {
    if (OpenCloseMenuSlideAlpha* slider = mySlider.Get()) slider->Close(false);
}

bool SettingsMenu::IsOpen() const {
    const OpenCloseMenuSlideAlpha* slider = mySlider.Get();
    return slider && slider->IsOpen();
}

void SettingsMenu::Open() {
    if (OpenCloseMenuSlideAlpha* slider = mySlider.Get()) slider->Open();
}

void SettingsMenu::Close() {
    OpenCloseMenuSlideAlpha* slider = mySlider.Get();
    if (!slider || !slider->IsOpen()) return;
    slider->Close();
    // An animationTime of 0.5 with a closeCallbackDelay of 0.8 calls back after 0.4 real seconds.
    StartRoutine(CallBackAfterClose(slider->animationTime * closeCallbackDelay));
}

engine::Routine SettingsMenu::CallBackAfterClose(float seconds) {
    co_await engine::WaitForRealSeconds(seconds);
    // Cleared first: the callback may set the next one.
    std::function<void()> callback = std::move(nextCloseCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    nextCloseCallback = nullptr;
    if (callback) callback();
}

}  // namespace twin
