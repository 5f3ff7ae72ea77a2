// `SettingsMenu`: the settings panel, opened from the main menu or the pause panel. Its opener
// sets a one-shot callback that runs a moment after the panel starts closing. Refers to its
// sliding panel; owns only the callback routine.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace twin {

class OpenCloseMenuSlideAlpha;

class SettingsMenu : public engine::ComponentOf<SettingsMenu> {
public:
    engine::Ref<OpenCloseMenuSlideAlpha> mySlider;
    // Called once after the panel has closed, then cleared.
    std::function<void()> nextCloseCallback;
    // Fraction of the panel's animationTime between the start of closing and the callback.
    float closeCallbackDelay = 1.0f;

    bool IsOpen() const;
    void Open();
    void Close();

    void Start() override;

private:
    engine::Routine CallBackAfterClose(float seconds);
};

}  // namespace twin
