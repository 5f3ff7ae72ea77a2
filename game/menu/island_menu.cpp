/*
 * Spins the menu island from a single speed value that drags add to, damping wears down and a
 * boost pushes back up. Update reads the touch, damps and clamps the speed, sets the loop's volume
 * from it and then turns the object. The boost ramps last, so its new value counts from the next
 * frame. Start obtains the sound loop that Update adjusts and OnDestroy stops.
 */
#include "game/menu/island_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/noise.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/audio/audio_player.h"
#include "game/generation/island_generator.h"
#include "game/generation/settings.h"

namespace twin {

float IslandMenu::rot_y_speed() {
    return Settings::IslandDragSpeed();
}

engine::AudioSource* IslandMenu::RotateLoop() const {
    return island_rotate_loop_source.Get();
}

void IslandMenu::OnClick() {
    engine::Log::Debug("IslandMenu: " +
                       (title_text ? title_text->text : std::string("(no title)")));
}

void IslandMenu::SetLayer(int layer) {
    engine::GameObject* root = island ? &island->gameObject() : &gameObject();
    root->ForEachInHierarchy([layer](engine::GameObject& o) { o.SetLayer(layer); });
}

void IslandMenu::Start() {
    offset = engine::Random::Value() * 360.0f;
    if (engine::AudioSource* loop = AudioPlayer::PlayAudioLoop(island_rotate_loop)) {
        // Silent until Update derives the volume from the spin speed, so the loop does not burst
        // in at full level.
        loop->SetVolume(0.0f);
        island_rotate_loop_source = loop;
    }
}

void IslandMenu::OnDestroy() {
    if (engine::AudioSource* loop = island_rotate_loop_source.Get())
        AudioPlayer::StopAudioLoop(loop);
    island_rotate_loop_source.Reset();
}

void IslandMenu::Update() {
    const float dt = world().time().deltaTime;
    engine::GameObject* turned = targetTransform ? targetTransform.Get() : &gameObject();
    engine::GameObject* islandObject = island ? &island->gameObject() : turned;
    if (titleAnchor) {
        titleAnchor->transform().SetPosition(islandObject->transform().position() +
                                             glm::vec3(0.0f, titleHeight, 0.0f));
    }

    const engine::Input& input = engine::Input::Current();
    const engine::Touch* first = input.TouchCount() > 0 ? &input.GetTouch(0) : nullptr;
    // Decided once, when the touch begins, so a drag that starts outside the UI and slides over a
    // button still spins the island.
    if (first && first->phase == engine::TouchPhase::Began) {
        startedOutside = !input.IsOverUi(first->position);
    }
    if (allow_user_control && startedOutside) {
        // A moving finger cancels the boost and rewinds its ramp. Once it rests or lifts, the ramp
        // starts again from zero.
        if (first && first->IsDown() && first->phase == engine::TouchPhase::Moved) {
            rotY_boost_speed = 0;
            rotY_apply_boost = false;
            current_boost_time = 0;
        } else {
            rotY_apply_boost = true;
        }
        rotY_current_speed += rot_y_speed() * (input.ScreenDelta().x * input.ScreenFactor());
    }

    // Damping and boost balance near a third of rotY_boost_speed: a boost of 30 settles around 10,
    // where 10 * 3 is lost per second and 30 gained.
    rotY_current_speed = engine::Lerp(rotY_current_speed, 0.0f, dt * 3.0f);
    if (rotY_apply_boost) rotY_current_speed += rotY_boost_speed * dt;
    rotY_current_speed = std::clamp(rotY_current_speed, -kMaxSpeed, kMaxSpeed);

    if (engine::AudioSource* loop = island_rotate_loop_source.Get()) {
        loop->SetVolume(
            island_rotate_intensity.Evaluate(std::fabs(rotY_current_speed) / kMaxSpeed));
    }

    const float n =
        engine::Noise::Perlin(0.0f, offset + noise_freq * static_cast<float>(world().time().time));
    // The noise varies the pace of the turn but leaves the stored speed alone, so the sound does
    // not waver with it.
    rotY_current_rotation -= n * noise_amp * rotY_current_speed * dt;
    turned->transform().SetRotation(
        glm::angleAxis(glm::radians(rotY_current_rotation), glm::vec3(0.0f, 1.0f, 0.0f)));

    // The last step may pass the end: with a ramp of 1 s and 0.3 s frames, f runs 0.3, 0.6, 0.9,
    // 1.2. After that the boost keeps its value.
    if (rotY_apply_boost && current_boost_time < objectRotationAccelTime) {
        current_boost_time += dt;
        const float f =
            objectRotationAccelTime > 0 ? current_boost_time / objectRotationAccelTime : 1;
        rotY_boost_speed = engine::Lerp(0.0f, objectRotationSpeed, acceleration_curve.Evaluate(f));
    }
}

}  // namespace twin
