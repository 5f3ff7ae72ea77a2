/*
 * Pointer handlers only record flags; LateUpdate turns them into a wanted tint each frame and
 * fades the graphic toward it. Enabling skips the fade, while disabling clears the flags and
 * restores white.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() &&
           CanvasGroup::Effective(gameObject()).interactable;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

Color Selectable::TargetTint() const {
    if (transition != Transition::ColorTint) return Color::kWhite;
    // Disabled wins over pressed, which wins over normal.
    const Color& c = !IsInteractable() ? colors.disabledColor
                     : IsPressed()     ? colors.pressedColor
                                       : colors.normalColor;
    return c * colors.colorMultiplier;
}

void Selectable::SnapTint() {
    // Equal ends and a finished fade make LateUpdate keep this colour until the wanted tint
    // changes.
    m_to = m_from = TargetTint();
    m_fade = 1.0f;
    if (Graphic* g = Target()) g->SetTint(m_to);
}

void Selectable::OnEnable() {
    SnapTint();
}

void Selectable::OnDisable() {
    m_pointerDown = m_pointerInside = false;
    if (Graphic* g = Target()) g->SetTint(Color::kWhite);
}

void Selectable::LateUpdate() {
    Graphic* g = Target();
    if (!g) return;
    Color want = TargetTint();
    if (want != m_to) {
        // Starting from the tint now shown lets a fade that is interrupted halfway turn around
        // without a jump.
        m_from = g->tint();
        m_to = want;
        m_fade = 0.0f;
    }
    if (m_fade < 1.0f) {
        // With a duration of 0.1 and frames of 0.02 each step is 0.2, so the fade takes five
        // frames. A zero duration finishes at once.
        float step = colors.fadeDuration > 0.0f
                         ? world().time().unscaledDeltaTime / colors.fadeDuration
                         : 1.0f;
        m_fade = std::min(1.0f, m_fade + step);
    }
    g->SetTint(Color::Lerp(m_from, m_to, m_fade));
}

void Selectable::OnPointerDown(PointerEventData&) {
    m_pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_pointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
}

}  // namespace engine
