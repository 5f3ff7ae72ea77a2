/*
 * Runs one lightning strike at a time as a coroutine. DoThunder checks that none is running and
 * that the weather is stormy, then starts Strike, which turns the light, places the bolt, plays
 * the sound and waits on a tween before destroying the bolt. The tween writes bolt width, sky
 * ratio and light intensity from one curve value. Sky and light keep the last value written, so
 * the curve has to end at 0 for the flash to go out.
 */
#include "game/atmosphere/thunder_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/atmosphere/thunder.h"
#include "game/atmosphere/weather_manager.h"
#include "game/audio/audio_player.h"

namespace twin {

namespace {
constexpr float kStormThreshold = 0.6f;
constexpr float kStrikeDistance = 75.0f;
constexpr float kStrikeHeight = 10.0f;
}  // namespace

bool ThunderManager::Stormy(float humidity, float windiness) {
    return humidity > kStormThreshold && windiness > kStormThreshold;
}

void ThunderManager::DoThunder() {
    // Counted before the checks, so refused requests are included.
    ++requests;
    // Two strikes at once would both write the same light and sky ratio.
    if (Striking()) return;
    // The weather asks only when it is stormy; checked again so no other caller strikes in a
    // calm sky.
    WeatherManager* weather = WeatherManager::Instance();
    if (!weather || !Stormy(weather->humidty, weather->windiness)) return;
    thunder_corutine = StartRoutine(Strike());
}

engine::Transform* ThunderManager::Pivot() const {
    if (pivot_y) return &pivot_y->transform();
    // The camera rig's root is its yaw pivot.
    engine::Camera* cam = engine::Camera::main();
    // Null without a main camera; Strike then skips placing and aiming the bolt.
    return cam ? &cam->transform().root() : nullptr;
}

// Measures the bolt along the view's right and up axes and moves it by the difference to where it
// should be. With a half height of 10 and an aspect of 2, an x of 18 is clamped to 14, while y
// becomes 9.5 whatever it was.
void ThunderManager::KeepInView(engine::Transform& bolt) const {
    const engine::Camera* cam = view_camera.Get();
    if (!cam || !cam->orthographic) return;
    const engine::Transform& view = cam->transform();
    const glm::vec3 from = bolt.position() - view.position();
    const float halfHeight = cam->orthographicSize;
    const float halfWidth = halfHeight * cam->aspect();
    const float x = glm::dot(from, view.right());
    const float y = glm::dot(from, view.up());
    const float wantX = std::clamp(x, -0.7f * halfWidth, 0.7f * halfWidth);
    const float wantY = 0.95f * halfHeight;
    bolt.SetPosition(bolt.position() + view.right() * (wantX - x) + view.up() * (wantY - y));
}

engine::Routine ThunderManager::Strike() {
    if (thunder_light) {
        thunder_light->transform().SetRotation(
            engine::EulerToQuat({50.0f, static_cast<float>(engine::Random::Range(0, 360)), 0.0f}));
    }
    // Handles: the bolt may go with its parent while the strike waits.
    engine::Ref<engine::GameObject> bolt;
    engine::Ref<engine::LineRenderer> line;
    if (thunder_prefab) {
        bolt = world().Instantiate(*thunder_prefab, &gameObject());
        if (Thunder* thunder = bolt->GetComponent<Thunder>()) thunder->DoThunder();
        line = bolt->GetComponent<engine::LineRenderer>();
        if (engine::Transform* pivot = Pivot()) {
            // The bolt's place turns with the pivot: without the random part, yaw 0 gives (0, 10,
            // 75) and yaw 90 gives (75, 10, 0).
            const float a =
                glm::radians(pivot->eulerAngles().y + 90.0f + engine::Random::Range(-22.0f, 22.0f));
            bolt->transform().SetPosition(
                {-kStrikeDistance * std::cos(a), kStrikeHeight, kStrikeDistance * std::sin(a)});
            bolt->transform().LookAt(glm::vec3(0.0f));
        }
        // Comes after LookAt, so the slide changes only the position and the bolt keeps the facing
        // from its strike point.
        KeepInView(bolt->transform());
    }
    if (!thunder_audio.empty()) AudioPlayer::PlayAudio(thunder_audio);
    // The lambda captures by reference, which holds because the coroutine's locals live on in its
    // frame while it waits. Targets are checked at each step, as they may disappear meanwhile.
    // With the defaults, a curve value of 1 gives width 0.5, sky ratio 0.23 and intensity 4.
    co_await engine::Tween({.duration = thunder_duration}, thunder_curve, [&](float k) {
        if (line) line->startWidth = k * thunder_width;
        if (DayNightCycle* sky = DayNightCycle::Instance())
            sky->thunder_ratio = k * thunder_palette_strenght;
        if (thunder_light) thunder_light->intensity = k * thunder_intensity;
    });
    if (bolt) world().Destroy(bolt.Get());
}

}  // namespace twin
