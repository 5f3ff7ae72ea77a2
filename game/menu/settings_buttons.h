// `SettingsButtons`: the toggles of the settings panel: music and sound effects (their group
// fades over `muteAnimationTime` and the choice is persisted), vibration, gyroscope, and the
// language switch. Refers to the toggle images; the fades run on the shared runner so that they
// finish after the panel is gone.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace twin {

using ChangeSettingEv = engine::Event<>;

class SettingsButtons : public engine::ComponentOf<SettingsButtons> {
public:
    float offButtonAlpha = 0.5f;  // alpha of a toggle's image while its feature is off
    engine::Ref<engine::Image> sfxButton;
    std::shared_ptr<engine::Sprite> sfxOnSprite;
    std::shared_ptr<engine::Sprite> sfxOffSprite;
    engine::Ref<engine::Image> musicButton;
    std::shared_ptr<engine::Sprite> musicOnSprite;
    std::shared_ptr<engine::Sprite> musicOffSprite;
    engine::Ref<engine::Image> gyroButton;
    std::shared_ptr<engine::Sprite> gyroOnSprite;
    std::shared_ptr<engine::Sprite> gyroOffSprite;
    engine::Ref<engine::Image> vibrationButton;
    std::shared_ptr<engine::Sprite> vibrationOnSprite;
    std::shared_ptr<engine::Sprite> vibrationOffSprite;
    ChangeSettingEv onChangeSetting;  // after every toggle
    float min_volume = 0.05f;         // lowest volume an unmuted group comes back to
    engine::RoutineHandle currentMuteMusicCorut;
    float muteAnimationTime = 1.0f;  // seconds of the mute and unmute fades
    engine::RoutineHandle currentMuteSFXCorut;

    void MuteUnmuteMusic();
    void MuteUnmuteSFX();
    void ToggleVibrationEnabled();
    void ToggleGyroEnabled();
    // The next language of the table after the current one, wrapping to the first.
    void ChangeLanguage();

    // Called when created: every toggle shows the saved state; a gyroscope or vibration toggle
    // the device cannot use is hidden (a missing gyroscope also turns its setting off).
    void Awake() override;

private:
    void ShowToggle(engine::Image* image, bool on, const std::shared_ptr<engine::Sprite>& onSprite,
                    const std::shared_ptr<engine::Sprite>& offSprite) const;
    void ShowMusic();
    void ShowSFX();
    // Fades a group volume on the real clock (music) or the game clock (effects).
    static engine::Routine FadeMusic(float from, float to, float seconds);
    static engine::Routine FadeSFX(float from, float to, float seconds);
};

}  // namespace twin
