/*
 * Ties the click subscription to the enabled state, so a disabled component gives neither sound
 * nor vibration.
 */
#include "game/menu/button_feedback.h"

#include "engine/ui/button.h"
#include "game/audio/audio_player.h"

namespace twin {

void ButtonFeedback::OnEnable() {
    if (!_button) _button = GetComponent<engine::Button>();
    if (engine::Button* button = _button.Get()) {
        // Unsubscribing first keeps a single subscription if OnEnable runs again, so one click
        // gives one response.
        button->onClick.Unsubscribe(this, &ButtonFeedback::OnClick);
        button->onClick.Subscribe(this, &ButtonFeedback::OnClick);
    }
}

void ButtonFeedback::OnDisable() {
    if (engine::Button* button = _button.Get())
        button->onClick.Unsubscribe(this, &ButtonFeedback::OnClick);
}

void ButtonFeedback::OnClick() {
    if (!playSound.empty()) AudioPlayer::PlayAudio(playSound);
    Vibration::Vibrate(vibration);
}

}  // namespace twin
