// `ObjectRotatorTouch`: turns one object about the vertical axis. Horizontal drags that began
// outside the UI spin it; left alone it turns on its own, its speed ramping up along a curve and
// wobbling with a slow noise. Optionally plays a looping spin sound it owns.
#pragma once

#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace twin {

class ObjectRotatorTouch : public engine::ComponentOf<ObjectRotatorTouch> {
public:
    static constexpr float kMaxSpeed = 1200.0f;  // degrees per second either way

    float noise_freq = 0.25f;
    float noise_amp = 1.0f;
    bool allow_user_control = true;
    bool rotY_apply_boost = false;
    float objectRotationSpeed = 0.0f;      // self-turning acceleration at the end of the ramp
    float objectRotationAccelTime = 0.0f;  // seconds of the ramp
    bool invertTouchRotation = false;
    engine::AnimationCurve acceleration_curve;  // ramp shape over 0..1
    bool useSound = false;
    std::string island_rotate_loop;                  // audio id of the spin loop
    engine::AnimationCurve island_rotate_intensity;  // loop volume over |speed| / 1200

    // Settings.IslandDragSpeed.
    static float rot_y_speed();

    float rotY_current_speed_value() const { return rotY_current_speed; }
    float rotY_current_rotation_value() const { return rotY_current_rotation; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    float offset = 0.0f;  // wobble phase
    float rotY_boost_speed = 0.0f;
    float rotY_current_speed = 0.0f;
    float rotY_current_rotation = 0.0f;
    float current_boost_time = 0.0f;

private:
    engine::Ref<engine::AudioSource> island_rotate_loop_source;
    bool startedOutside = false;
};

}  // namespace twin
