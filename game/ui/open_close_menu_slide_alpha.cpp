/*
 * Moves a panel between progress 0 (closed) and 1 (open). `Open` and `Close` flip the state, stop
 * the running animation and start the routine for the new direction, which feeds `SetProgress` and
 * the progress events. Both the animated and the immediate path end in `FinishOpening` or
 * `FinishClosing`, so the end values and completion events are the same either way.
 */
#include "game/ui/open_close_menu_slide_alpha.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace twin {

engine::TweenClock OpenCloseMenuSlideAlpha::Clock() const {
    return unscaled ? engine::TweenClock::Real : engine::TweenClock::Game;
}

void OpenCloseMenuSlideAlpha::Open(bool animated) {
    if (m_isOpen) return;
    // Handlers of this event still see `IsOpen()` as false.
    OnOpenStart.Invoke();
    m_isOpen = true;
    // Otherwise a closing animation still under way would go on writing its own progress against
    // the new one.
    if (current_routine) StopRoutine(current_routine);
    current_routine = {};
    // A panel that cannot run routines (inactive) would never arrive: it opens at once.
    if (animated && IsActiveAndEnabled()) {
        current_routine = StartRoutine(Opening());
    } else {
        FinishOpening();
    }
}

void OpenCloseMenuSlideAlpha::Close(bool animated) {
    if (!m_isOpen) return;
    OnCloseStart.Invoke();
    m_isOpen = false;
    // Touches are let go at the start, so a panel that is fading out cannot be pressed.
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    if (current_routine) StopRoutine(current_routine);
    current_routine = {};
    if (animated && IsActiveAndEnabled()) {
        current_routine = StartRoutine(Closing());
    } else {
        FinishClosing();
    }
}

void OpenCloseMenuSlideAlpha::SetProgress(float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    if (engine::GameObject* container = allContainer.Get()) {
        if (p <= 0.0f && container->activeSelf()) {
            container->SetActive(false);
        } else if (p > 0.0f && !container->activeSelf()) {
            container->SetActive(true);
        }
    }
    float height = canvasScaler ? canvasScaler->referenceResolution.y : 0.0f;
    // At curve value 0.25 and a reference height of 1000 the panel sits 750 above its place; at 1
    // it is in place. Without a scaler the height is 0 and the panel only fades.
    float y = height * (1.0f - positionCurve.Evaluate(p));
    if (engine::RectTransform* panel = mainPanel.Get()) {
        panel->anchoredPosition = glm::vec2(0.0f, y);
        panel->transform().SetLocalPosition(glm::vec3(0.0f, y, 0.0f));
    }
    if (canvasGroup) canvasGroup->alpha = alphaCurve.Evaluate(p);
    if (!canvasScaler || !canvasGroup || !allContainer || !mainPanel) WarnMissing();
}

void OpenCloseMenuSlideAlpha::FinishOpening() {
    SetProgress(1.0f);
    OnProgressOpening.Invoke(1.0f);
    OnOpenComplete.Invoke();
    // A handler may have closed the panel already; a closing panel never catches touches.
    if (canvasGroup && m_isOpen) canvasGroup->blocksRaycasts = true;
}

void OpenCloseMenuSlideAlpha::FinishClosing() {
    SetProgress(0.0f);
    OnProgressClosing.Invoke(0.0f);
    OnCloseComplete.Invoke();
}

engine::Routine OpenCloseMenuSlideAlpha::Opening() {
    co_await engine::Tween({.duration = animationTime, .clock = Clock()}, [this](float q) {
        SetProgress(q);
        OnProgressOpening.Invoke(q);
    });
    FinishOpening();
}

engine::Routine OpenCloseMenuSlideAlpha::Closing() {
    co_await engine::Tween({.duration = animationTime, .clock = Clock()}, [this](float x) {
        // Runs the progress backwards: a quarter of the way through, x = 0.25 gives q = 0.75, so
        // closing retraces the opening curves.
        const float q = 1.0f - x;
        SetProgress(q);
        OnProgressClosing.Invoke(q);
    });
    FinishClosing();
}

void OpenCloseMenuSlideAlpha::WarnMissing() {
    // `SetProgress` gets here on every step while a reference is missing; the flag keeps it to one
    // warning per panel.
    if (m_warned) return;
    m_warned = true;
    std::string missing;
    if (!canvasScaler) missing += " canvasScaler";
    if (!canvasGroup) missing += " canvasGroup";
    if (!allContainer) missing += " allContainer";
    if (!mainPanel) missing += " mainPanel";
    engine::Log::Warning("OpenCloseMenuSlideAlpha on '" + gameObject().name() + "': no" + missing +
                         "; the panel animates without them");
}

}  // namespace twin
