// `DayNightCycle`: the sky of a scene. It cycles through `palettes`, blends the result toward the
// rain, space and lightning looks, and gives the colours to the sky backdrop, the ambient light
// and the sun, turns the sun with the time of day and hands the day level to the music. The
// first instance created registers itself; a later one stays idle.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/atmosphere/color_palette.h"

namespace engine {
class GameObject;
class Light;
}  // namespace engine

namespace twin {

class GradientMesh;

class DayNightCycle : public engine::ComponentOf<DayNightCycle> {
public:
    engine::Ref<engine::Light> directionalLight;
    engine::Ref<engine::GameObject> directionalLight_Y_pivot;
    engine::Ref<engine::GameObject> directionalLight_X_pivot;
    engine::Ref<GradientMesh> gradient;
    // The cycle in order. The day level is 1 at the first palette and 0 half-way round.
    std::vector<ColorPalette> palettes;
    float animTotalTime = 30.0f;  // seconds on each palette

    ColorPalette space_palette;
    float space_ratio = 0.0f;
    bool space = false;
    float rain_ratio = 0.0f;  // written every frame by the weather
    ColorPalette rain_palette;
    float thunder_ratio = 0.0f;  // written by the lightning
    ColorPalette thunder_palette;

    float time = 0.0f;      // seconds into the cycle
    float dayNight = 1.0f;  // 1 day, 0 night
    float lightXmaxAngle = 90.0f;
    float lightXMinAngle = 50.0f;
    float lightYRotation = 0.0f;
    bool autoUpdate = true;
    // Cycle seconds per second of game time; 0 holds the hour while the colours still follow
    // the weather (pictures at a chosen time of day).
    float cycleSpeed = 1.0f;
    bool randomTime = true;
    bool firstUpdate = true;

    static DayNightCycle* Instance() { return Registered().Get(); }
    // The current result of the blends and the scratch palette every blend writes into.
    static const ColorPalette& my_color_palette() { return s_colorPalette; }

    // Blends the palettes for `time` and applies the result (see the header comment).
    void UpdateColors();
    // Writes the component-wise blend from a to b at ratio (clamped) into the scratch palette
    // and returns it.
    static ColorPalette& LerpPalette(const ColorPalette& a, const ColorPalette& b, float ratio);

    // The day level at a phase p in [0, n] of a cycle of n palettes: 1 at both ends, 0 in the
    // middle. With three palettes this is |p - 1.5| / 1.5.
    static float DayNightAt(float phase, int paletteCount);
    // The sun's pitch in degrees for a day level.
    float SunPitch(float dayLevel) const;
    // `time` for an hour of the clock: noon is the first palette, midnight half-way round.
    float TimeForHour(float hour) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The current world's single instance.
    static engine::Ref<DayNightCycle>& Registered();
    static ColorPalette s_colorPalette;
    static ColorPalette s_mixPalette;
};

}  // namespace twin
