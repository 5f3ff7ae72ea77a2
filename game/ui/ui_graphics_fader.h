// `UIGraphicsFader`: fades every graphic under its object towards visible or hidden at a
// constant speed, each keeping its own authored colour; only alpha is scaled. The fader keeps
// references to the graphics and their captured colours; the graphics belong to their objects.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Graphic;
}

namespace twin {

enum class InitialState : int32_t { Hidden = 0, Visible = 1, FadesIn = 2, FadesOut = 3 };

class UIGraphicsFader : public engine::ComponentOf<UIGraphicsFader> {
public:
    InitialState initialState = InitialState::Hidden;

private:
    float currentVisibility = 0.0f;

public:
    float intendedVisibility = 0.0f;  // 0 or 1
    float fadeSpeed = 1.2f;           // visibility per second
    bool useUnscaledTime = true;      // UI fades keep running while the game is paused
    // Visibility to opacity factor: 3v² − 2v³.
    engine::AnimationCurve fadeCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Hidden elements stop catching touches.
    bool disable_raycast_target = false;
    std::vector<std::pair<engine::Ref<engine::Graphic>, engine::Color>> initialColors;
    std::vector<std::pair<engine::Ref<engine::Graphic>, bool>> initialRayTarget;

private:
    // Empty: every active graphic at or below the object, gathered before the first frame.
    std::vector<engine::Ref<engine::Graphic>> graphics;

public:
    void FadeIn() { Show(true); }
    void FadeOut() { Show(false); }
    bool Show() const { return intendedVisibility > 0.5f; }
    void Show(bool show);
    float CurrentVisibility() const { return currentVisibility; }
    // Applies the opacity at once.
    void CurrentVisibility(float value);
    // Captures the current colours and touch flags as the authored ones again.
    void UpdateInitialColors();
    // The elements to fade, for authoring; empty means all below the object.
    void SetGraphics(std::vector<engine::Graphic*> elements);

    void Start() override;
    void Update() override;

private:
    void ApplyVisibility(float visibility);

    // A Show made before the first frame outlives the initial state: whoever asked for it
    // (the level loop starting in the same frame) must not depend on the order of Starts.
    bool m_started = false;
    int m_showBeforeStart = -1;  // -1 none, else 0 or 1
};

}  // namespace twin
