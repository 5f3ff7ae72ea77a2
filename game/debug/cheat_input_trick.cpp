/*
 * Start shows or hides the console by the debug mode and makes the touch area a button; OnTouch
 * then counts taps in real time and switches the console on.
 */
#include "game/debug/cheat_input_trick.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/debug/debug_manager.h"

namespace twin {

void CheatInputTrick::Start() {
    if (engine::GameObject* console = input.Get())
        console->SetActive(DebugManager::DebugModeEnabled());
    engine::Graphic* area = touchHere.Get();
    if (!area) return;
    engine::GameObject& host = area->gameObject();
    auto* button = host.GetComponent<engine::Button>();
    if (!button) button = host.AddComponent<engine::Button>();
    // Nothing may give the spot away.
    button->transition = engine::Selectable::Transition::None;
    button->targetGraphic = area;
    button->onClick.Subscribe(this, &CheatInputTrick::OnTouch);
}

void CheatInputTrick::OnTouch() {
    const float now = static_cast<float>(world().time().realtimeSinceStartup);
    // With 0.5 s allowed, a tap at 1.4 moves the limit to 1.9, so one at 2.0 counts as the first
    // again.
    if (now > nextTouchTimeLimit) touchAccumulator = 0;
    ++touchAccumulator;
    nextTouchTimeLimit = now + maxTimeBetween;
    if (touchAccumulator >= times) {
        if (engine::GameObject* console = input.Get()) console->SetActive(true);
    }
}

}  // namespace twin
