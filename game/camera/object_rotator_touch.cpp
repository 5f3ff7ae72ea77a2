/*
 * Integrates a spin speed into a yaw each frame. Drags push the speed, damping pulls it to zero,
 * and a boost that ramps up after a drag keeps the object turning by itself. The speed also sets
 * the loop's volume, and noise scales the turn. `Update` rewrites the rotation from its own stored
 * angle, so code that turns the object must also set `rotY_current_rotation`.
 */
#include "game/camera/object_rotator_touch.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/math_util.h"
#include "engine/core/noise.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/audio/audio_player.h"
#include "game/generation/settings.h"

namespace twin {

float ObjectRotatorTouch::rot_y_speed() {
    return Settings::IslandDragSpeed();
}

void ObjectRotatorTouch::Start() {
    offset = engine::Random::Value() * 360.0f;
    if (useSound && !island_rotate_loop.empty()) {
        engine::AudioSource* loop = AudioPlayer::PlayAudioLoop(island_rotate_loop);
        // Silent until `Update` sets the volume from the speed.
        if (loop) loop->SetVolume(0.0f);
        island_rotate_loop_source = loop;
    }
}

void ObjectRotatorTouch::OnDestroy() {
    if (engine::AudioSource* loop = island_rotate_loop_source.Get())
        AudioPlayer::StopAudioLoop(loop);
    island_rotate_loop_source.Reset();
}

void ObjectRotatorTouch::Update() {
    const engine::Input& input = engine::Input::Current();
    const float dt = world().time().deltaTime;
    const float T = static_cast<float>(world().time().time);

    const bool touching = input.TouchCount() > 0;
    const bool over = touching && input.IsOverUi(input.GetTouch(0).position);
    // Decided at the press and kept until the next one, so a drag that slides onto the UI still
    // turns the object.
    if (input.PointerPressedThisFrame()) startedOutside = !over;

    if (allow_user_control && startedOutside) {
        const bool moving = touching && input.GetTouch(0).phase == engine::TouchPhase::Moved &&
                            input.GetTouch(0).deltaPosition != glm::vec2(0.0f);
        if (moving) {
            // Movement cancels the boost and rewinds its ramp; a finger held still already lets it
            // start again.
            rotY_boost_speed = 0;
            rotY_apply_boost = false;
            current_boost_time = 0;
        } else {
            rotY_apply_boost = true;
        }
        const float dx = input.ScreenDelta(true).x;
        rotY_current_speed -=
            rot_y_speed() * dx * input.ScreenFactor() * (invertTouchRotation ? -1.0f : 1.0f);
    }
    // Damping takes 3 * dt of the speed, 6% at 0.02 s. The clamp makes a frame longer than a third
    // of a second stop the spin instead of reversing it. A steady boost of 300 therefore settles
    // at 100 degrees per second.
    rotY_current_speed += (0.0f - rotY_current_speed) * std::clamp(dt * 3.0f, 0.0f, 1.0f);
    if (rotY_apply_boost) rotY_current_speed += rotY_boost_speed * dt;
    rotY_current_speed = std::clamp(rotY_current_speed, -kMaxSpeed, kMaxSpeed);

    if (engine::AudioSource* loop = island_rotate_loop_source.Get(); useSound && loop) {
        loop->SetVolume(
            island_rotate_intensity.Evaluate(std::fabs(rotY_current_speed) / kMaxSpeed));
    }

    // The noise scales this frame's turn and not the stored speed, so the wobble does not feed
    // back into the damping.
    const float n = engine::Noise::Perlin(0.0f, offset + noise_freq * T);
    rotY_current_rotation += n * noise_amp * rotY_current_speed * dt;
    transform().SetRotation(engine::AngleAxis(-rotY_current_rotation, glm::vec3(0, 1, 0)));

    // Runs after the turn, so a new boost value acts from the next frame. A ramp time of 0 skips
    // the block and its division, leaving the boost as it was.
    if (rotY_apply_boost && current_boost_time < objectRotationAccelTime) {
        current_boost_time += dt;
        rotY_boost_speed =
            objectRotationSpeed *
            std::clamp(acceleration_curve.Evaluate(current_boost_time / objectRotationAccelTime),
                       0.0f, 1.0f);
    }
}

}  // namespace twin
