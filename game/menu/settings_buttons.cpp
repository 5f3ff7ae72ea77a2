/*
 * Flips saved settings from the panel's toggles, redraws the toggle from the new state and then
 * raises onChangeSetting. Music and effects also fade their group volume: the handler stops the
 * fade in progress, chooses both ends of the new one and starts it through Coroutinator, keeping
 * the handle for the next press. The mute flag and the saved volume are stored apart, so muting
 * does not lose the level to come back to. Changing the language raises no event.
 */
#include "game/menu/settings_buttons.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/input/haptics.h"
#include "engine/input/input.h"
#include "engine/platform/localization.h"
#include "engine/ui/image.h"
#include "game/audio/audio_player.h"
#include "game/generation/settings.h"
#include "game/play/coroutinator.h"
#include "game/services/wrap_game_services.h"

namespace twin {

void SettingsButtons::ShowToggle(engine::Image* image, bool on,
                                 const std::shared_ptr<engine::Sprite>& onSprite,
                                 const std::shared_ptr<engine::Sprite>& offSprite) const {
    // An unassigned image is skipped, so a panel may leave a toggle out.
    if (!image) return;
    image->sprite = on ? onSprite : offSprite;
    image->color.a = on ? 1.0f : offButtonAlpha;
}

void SettingsButtons::ShowMusic() {
    // The saved flag means "muted" while the image shows "on", hence the negation.
    ShowToggle(musicButton.Get(), !AudioPlayer::MusicMutedSaved(), musicOnSprite, musicOffSprite);
}

void SettingsButtons::ShowSFX() {
    ShowToggle(sfxButton.Get(), !AudioPlayer::SFXMutedSaved(), sfxOnSprite, sfxOffSprite);
}

void SettingsButtons::Awake() {
    ShowSFX();
    ShowMusic();
    if (engine::Input::Current().HasGyroscope()) {
        ShowToggle(gyroButton.Get(), Settings::GyroEnabled(), gyroOnSprite, gyroOffSprite);
    } else {
        // Turned off as well as hidden, since the player would have no toggle left to do it with.
        // The vibration setting below keeps its value when its toggle is hidden.
        Settings::GyroEnabled(false);
        if (gyroButton) gyroButton->gameObject().SetActive(false);
    }
    if (!engine::Haptics::Current().CanVibrate()) {
        if (vibrationButton) vibrationButton->gameObject().SetActive(false);
    } else {
        ShowToggle(vibrationButton.Get(), Settings::VibrationEnabled(), vibrationOnSprite,
                   vibrationOffSprite);
    }
}

// Static, with every argument taken by value, so the routine touches no member of the panel and
// can outlive it.
engine::Routine SettingsButtons::FadeMusic(float from, float to, float seconds) {
    AudioPlayer::Music_Volume(from);
    // Capping x at 1 keeps a late last step from passing the target. Fading from 0.8 to 0, x =
    // 0.25 gives 0.6.
    co_await engine::Tween(
        {.duration = seconds, .clock = engine::TweenClock::Real},
        [from, to](float x) { AudioPlayer::Music_Volume(from + (to - from) * std::min(x, 1.0f)); });
    AudioPlayer::Music_Volume(to);
}

engine::Routine SettingsButtons::FadeSFX(float from, float to, float seconds) {
    AudioPlayer::SFX_Volume(from);
    // Game time, as the other level sounds: while paused it moves at the paused scale.
    co_await engine::Tween(
        {.duration = seconds, .clock = engine::TweenClock::Game},
        [from, to](float x) { AudioPlayer::SFX_Volume(from + (to - from) * std::min(x, 1.0f)); });
    AudioPlayer::SFX_Volume(to);
}

void SettingsButtons::MuteUnmuteMusic() {
    const bool muted = !AudioPlayer::MusicMutedSaved();
    AudioPlayer::MusicMutedSaved(muted);
    // Stopped before the new fade starts; otherwise two routines would write the same volume in
    // turn.
    Coroutinator::Stop(currentMuteMusicCorut);
    float from = 0.0f;
    float to = 0.0f;
    if (muted) {
        WrapGameServices::UnlockAchievement("Silence please");
        // Muting runs from the saved volume down to the 0 that `to` already holds.
        from = AudioPlayer::MusicVolumeSaved();
    } else {
        // Lifts a very low saved volume so that unmuting can be heard: with min_volume 0.05, a
        // saved 0 becomes 0.05 and 0.6 stays 0.6. The fade then starts at the current volume, so
        // unmuting during a mute fade turns round without a jump.
        AudioPlayer::MusicVolumeSaved(std::max(AudioPlayer::MusicVolumeSaved(), min_volume));
        from = AudioPlayer::Music_Volume();
        to = AudioPlayer::MusicVolumeSaved();
    }
    currentMuteMusicCorut = Coroutinator::Start(FadeMusic(from, to, muteAnimationTime));
    ShowMusic();
    onChangeSetting.Invoke();
}

// Takes the same steps as MuteUnmuteMusic on the effects group, with its own handle, so the two
// fades can overlap.
void SettingsButtons::MuteUnmuteSFX() {
    const bool muted = !AudioPlayer::SFXMutedSaved();
    AudioPlayer::SFXMutedSaved(muted);
    Coroutinator::Stop(currentMuteSFXCorut);
    float from = 0.0f;
    float to = 0.0f;
    if (muted) {
        from = AudioPlayer::SFXVolumeSaved();
    } else {
        AudioPlayer::SFXVolumeSaved(std::max(AudioPlayer::SFXVolumeSaved(), min_volume));
        from = AudioPlayer::SFX_Volume();
        to = AudioPlayer::SFXVolumeSaved();
    }
    currentMuteSFXCorut = Coroutinator::Start(FadeSFX(from, to, muteAnimationTime));
    ShowSFX();
    onChangeSetting.Invoke();
}

void SettingsButtons::ToggleVibrationEnabled() {
    Settings::VibrationEnabled(!Settings::VibrationEnabled());
    ShowToggle(vibrationButton.Get(), Settings::VibrationEnabled(), vibrationOnSprite,
               vibrationOffSprite);
    onChangeSetting.Invoke();
}

void SettingsButtons::ToggleGyroEnabled() {
    Settings::GyroEnabled(!Settings::GyroEnabled());
    ShowToggle(gyroButton.Get(), Settings::GyroEnabled(), gyroOnSprite, gyroOffSprite);
    onChangeSetting.Invoke();
}

void SettingsButtons::ChangeLanguage() {
    const std::vector<std::string>& languages = engine::Localization::Languages();
    // With no entries the fallback index 0 below would read outside the table.
    if (languages.empty()) return;
    auto it = std::find(languages.begin(), languages.end(), engine::Localization::Language());
    // A current language missing from the table leads to the first entry. With three languages,
    // index 2 gives (2 + 1) % 3 = 0.
    const size_t next = it == languages.end() ? 0 : (it - languages.begin() + 1) % languages.size();
    engine::Localization::SetLanguage(languages[next]);
}

}  // namespace twin
