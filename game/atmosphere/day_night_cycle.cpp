/*
 * Turns a running clock into a blend of two neighbouring palettes, then lays rain, space and
 * lightning over it and passes the result on. Awake claims the world's single slot, Update
 * advances the time and UpdateColors does the rest. Each LerpPalette call overwrites one static
 * scratch palette and returns a reference to it, so a result must be copied to outlast the next
 * call.
 */
#include "game/atmosphere/day_night_cycle.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/atmosphere/gradient_mesh.h"
#include "game/audio/music_manager.h"

namespace twin {

engine::Ref<DayNightCycle>& DayNightCycle::Registered() {
    return engine::WorldInstance<DayNightCycle>();
}
ColorPalette DayNightCycle::s_colorPalette;
ColorPalette DayNightCycle::s_mixPalette;

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

ColorPalette& DayNightCycle::LerpPalette(const ColorPalette& a, const ColorPalette& b,
                                         float ratio) {
    const float t = engine::Clamp01(ratio);
    // `a` may be the scratch palette itself: each field is read before it is written.
    s_mixPalette.ambient = engine::Color::Lerp(a.ambient, b.ambient, t);
    s_mixPalette.directional = engine::Color::Lerp(a.directional, b.directional, t);
    s_mixPalette.gradientBottom = engine::Color::Lerp(a.gradientBottom, b.gradientBottom, t);
    s_mixPalette.gradientMiddle = engine::Color::Lerp(a.gradientMiddle, b.gradientMiddle, t);
    s_mixPalette.gradientTop = engine::Color::Lerp(a.gradientTop, b.gradientTop, t);
    return s_mixPalette;
}

float DayNightCycle::DayNightAt(float phase, int paletteCount) {
    // An empty cycle counts as full day, which also avoids dividing by zero.
    if (paletteCount <= 0) return 1.0f;
    const float half = static_cast<float>(paletteCount) * 0.5f;
    return std::fabs(phase - half) / half;
}

float DayNightCycle::SunPitch(float dayLevel) const {
    // The sine is -1 at day levels 0 and 1 and peaks at 0.5, so with the default angles the pitch
    // is 50 at noon and midnight and 90 between them.
    const float c = std::sin((2.0f * dayLevel + 3.5f) * kPi);
    return engine::Lerp(lightXMinAngle, lightXmaxAngle, (c + 1.0f) * 0.5f);
}

float DayNightCycle::TimeForHour(float hour) const {
    const float n = static_cast<float>(palettes.size());
    // With 4 palettes of 30 seconds, hour 18 gives 1 and so 30 seconds; hour 6 gives -1, which
    // wraps to 3 and so 90 seconds.
    return engine::Repeat((hour - 12.0f) / 24.0f * n, n) * animTotalTime;
}

void DayNightCycle::Awake() {
    if (Registered()) return;
    Registered() = this;
    if (randomTime) {
        time = engine::Random::Range(0.0f, animTotalTime * static_cast<float>(palettes.size()));
    }
    // These are static and would otherwise still hold the colours of an earlier instance.
    s_colorPalette = ColorPalette{};
    s_mixPalette = ColorPalette{};
    UpdateColors();
}

void DayNightCycle::OnDestroy() {
    // Only the registered instance empties the slot, so destroying an idle one leaves the active
    // one in place.
    if (Registered().Get() == this) Registered().Reset();
}

void DayNightCycle::Update() {
    if (Registered().Get() != this) return;
    if (autoUpdate) {
        time += world().time().deltaTime * cycleSpeed;
        UpdateColors();
    } else if (firstUpdate) {
        // Without `autoUpdate` this single pass picks up values set since Awake; later changes
        // need a direct call to UpdateColors.
        UpdateColors();
    }
    firstUpdate = false;
}

void DayNightCycle::UpdateColors() {
    const int n = static_cast<int>(palettes.size());
    // Guards the divisions and the modulo below; the negated test also rejects NaN.
    if (n == 0 || !(animTotalTime > 0.0f)) return;
    const float T = animTotalTime;
    time = std::fmod(time, T * static_cast<float>(n));
    // fmod keeps the sign, so a clock running backwards is lifted into range: -10 in a cycle of 90
    // becomes 80.
    if (time < 0.0f) time += T * static_cast<float>(n);
    const float f = std::fmod(time, T);
    // At 75 seconds with 3 palettes of 30, k is 2 and f is 15: half-way from the last palette back
    // to the first. The modulo covers a time that rounds up to the full cycle.
    const int k = static_cast<int>(std::floor(time / T)) % n;

    const float dt = world().time().deltaTime;
    // Closes a fraction dt of the remaining gap, so every extra call within a frame eases it
    // further.
    space_ratio = engine::Lerp(space_ratio, space ? 1.0f : 0.0f, dt);

    // `result` is the scratch palette itself, so the calls below blend it in place. Later layers
    // cover earlier ones: a thunder ratio of 1 hides the rest.
    ColorPalette& result = LerpPalette(palettes[k], palettes[(k + 1) % n], f / T);
    LerpPalette(result, rain_palette, rain_ratio);
    LerpPalette(result, space_palette, space_ratio);
    LerpPalette(result, thunder_palette, thunder_ratio);
    s_colorPalette = result;

    if (GradientMesh* g = gradient.Get()) {
        g->ChangeColors(result.gradientTop, result.gradientMiddle, result.gradientBottom);
    }
    engine::RenderSettings::ambientLight = result.ambient;
    if (engine::Light* sun = directionalLight.Get()) sun->color = result.directional;

    const float p = f / T + static_cast<float>(k);
    dayNight = DayNightAt(p, n);
    if (MusicManager* music = MusicManager::Instance()) music->Daylevel(dayNight);

    const float half = static_cast<float>(n) * 0.5f;
    if (engine::GameObject* y = directionalLight_Y_pivot.Get()) {
        // The day level falls in the first half and rises in the second; swapping the ends makes
        // the yaw run from 360 down to 0 in both. The jump from 0 to 360 at the middle is the same
        // direction, so the sun does not skip.
        const float yaw =
            p <= half ? engine::Lerp(0.0f, 360.0f, dayNight) : engine::Lerp(360.0f, 0.0f, dayNight);
        lightYRotation = yaw;
        y->transform().SetLocalRotation(engine::AngleAxis(yaw, glm::vec3(0, 1, 0)));
    }
    if (engine::GameObject* x = directionalLight_X_pivot.Get()) {
        x->transform().SetLocalRotation(engine::AngleAxis(SunPitch(dayNight), glm::vec3(1, 0, 0)));
    }
}

}  // namespace twin
