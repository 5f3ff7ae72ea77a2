// `IslandMenu`: the main menu's island. The player spins it with a horizontal drag begun outside
// the UI; on its own it keeps turning slowly, its speed ramping up along a curve, and a looping
// rotation sound follows the spin speed. Refers to the island's generator and title; owns the
// loop's source while it lives.
#pragma once

#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace twin {

class IslandGenerator;

class IslandMenu : public engine::ComponentOf<IslandMenu> {
public:
    static constexpr float kMaxSpeed = 1200.0f;

    engine::Ref<IslandGenerator> island;
    engine::Ref<engine::Text> title_text;
    float noise_freq = 0.25f;
    float noise_amp = 1.0f;

private:
    float offset = 0;

public:
    engine::Ref<engine::GameObject> targetTransform;  // what turns; this object when unset
    bool allow_user_control = true;
    float rotY_boost_speed = 3;

private:
    float rotY_current_speed = 0;
    float rotY_current_rotation = 0;

public:
    bool rotY_apply_boost = false;

private:
    float current_boost_time = 0;

public:
    float objectRotationSpeed = 0;
    float objectRotationAccelTime = 1;
    engine::AnimationCurve acceleration_curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::string island_rotate_loop;

private:
    engine::Ref<engine::AudioSource> island_rotate_loop_source;

public:
    engine::AnimationCurve island_rotate_intensity = engine::AnimationCurve::Linear(0, 0, 1, 1);

private:
    bool startedOutside = false;

public:
    // The world point the title's label floats over, kept this high above the island.
    engine::Ref<engine::GameObject> titleAnchor;
    float titleHeight = 16.0f;

    static float rot_y_speed();
    float Speed() const { return rotY_current_speed; }
    float Yaw() const { return rotY_current_rotation; }
    engine::AudioSource* RotateLoop() const;

    // Logs the island's title.
    void OnClick();
    // Sets the render layer of the island object and everything under it.
    void SetLayer(int layer);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace twin
