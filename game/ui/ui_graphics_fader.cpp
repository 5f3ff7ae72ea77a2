/*
 * Moves currentVisibility towards intendedVisibility each frame and multiplies every captured
 * alpha by the eased result. Show only sets the target and the touch flags; Update does the
 * moving, and ApplyVisibility writes the colours. Start has to capture colours before it applies
 * the first visibility, since the opacity is computed from the captured values and not from what a
 * graphic shows now.
 */
#include "game/ui/ui_graphics_fader.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"

namespace twin {

namespace {

template <class V>
V* Find(std::vector<std::pair<engine::Ref<engine::Graphic>, V>>& entries,
        const engine::Graphic* graphic) {
    // Compares by object identity. The returned pointer goes into the vector, so it holds only
    // until an entry is added.
    for (auto& [ref, value] : entries) {
        if (ref.Get() == graphic) return &value;
    }
    return nullptr;
}

// Overwrites an existing entry, so capturing twice leaves one entry per graphic.
template <class V>
void Record(std::vector<std::pair<engine::Ref<engine::Graphic>, V>>& entries,
            engine::Graphic* graphic, V value) {
    if (V* existing = Find(entries, graphic)) {
        *existing = value;
    } else {
        entries.emplace_back(graphic, value);
    }
}

}  // namespace

void UIGraphicsFader::Show(bool show) {
    if (!m_started) m_showBeforeStart = show ? 1 : 0;
    intendedVisibility = show ? 1.0f : 0.0f;
    if (!disable_raycast_target) return;
    for (auto& [ref, wasTarget] : initialRayTarget) {
        // A graphic that caught no touches when captured is left alone and never becomes a target
        // through a fade.
        if (engine::Graphic* g = ref.Get(); g && wasTarget) {
            g->raycastTarget = intendedVisibility == 1.0f;
        }
    }
}

void UIGraphicsFader::CurrentVisibility(float value) {
    currentVisibility = value;
    ApplyVisibility(currentVisibility);
}

void UIGraphicsFader::UpdateInitialColors() {
    if (graphics.empty()) {
        for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>())
            graphics.emplace_back(g);
    }
    for (const engine::Ref<engine::Graphic>& ref : graphics) {
        engine::Graphic* g = ref.Get();
        if (!g) continue;
        // Whatever alpha the graphic has now becomes its full opacity: captured at 0.4, it will
        // show 0.4 at visibility 1.
        Record(initialColors, g, g->color);
        Record(initialRayTarget, g, g->raycastTarget);
    }
}

void UIGraphicsFader::SetGraphics(std::vector<engine::Graphic*> elements) {
    graphics.clear();
    for (engine::Graphic* g : elements)
        graphics.emplace_back(g);
}

void UIGraphicsFader::Start() {
    UpdateInitialColors();
    const bool targetVisible =
        initialState == InitialState::Visible || initialState == InitialState::FadesIn;
    const bool startVisible =
        initialState == InitialState::Visible || initialState == InitialState::FadesOut;
    intendedVisibility = targetVisible ? 1.0f : 0.0f;
    CurrentVisibility(startVisible ? 1.0f : 0.0f);
    m_started = true;
    // Goes through Show because that also switches off the touch flags, which the plain assignment
    // above does not.
    if (initialState == InitialState::Hidden) Show(false);
    if (m_showBeforeStart >= 0) Show(m_showBeforeStart == 1);
}

void UIGraphicsFader::Update() {
    if (currentVisibility == intendedVisibility) return;
    const engine::Time& time = world().time();
    float delta = (useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime) * fadeSpeed;
    // The clamp lands exactly on the target, which makes the equality test above stop the fade. At
    // the default speed of 1.2 a full fade takes about 0.83 s.
    float next = currentVisibility < intendedVisibility
                     ? std::min(currentVisibility + delta, intendedVisibility)
                     : std::max(currentVisibility - delta, intendedVisibility);
    CurrentVisibility(next);
}

void UIGraphicsFader::ApplyVisibility(float visibility) {
    // With the default curve a visibility of 0.25 gives 0.156, so an authored alpha of 0.8 shows
    // as 0.125.
    const float factor = fadeCurve.Evaluate(visibility);
    for (auto& [ref, colour] : initialColors) {
        engine::Graphic* g = ref.Get();
        if (!g) continue;
        g->color = engine::Color(colour.r, colour.g, colour.b, colour.a * factor);
    }
}

}  // namespace twin
