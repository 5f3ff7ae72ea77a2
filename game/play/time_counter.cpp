/*
 * StartTimer sets the limit and shows the display; Update then takes game time off until 0 and
 * fires both events. The count waits during a fade and while hidden, so time is lost only when the
 * player can see it. Show and Hide flip the shown flag at once and leave the fade to a routine,
 * which the next one stops.
 */
#include "game/play/time_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace twin {

TimeCounterEvWithCounter TimeCounter::OnTimeEndFromCounter;
TimeCounterEv TimeCounter::OnTimeEnd;

void TimeCounter::Start() {
    // Whatever state the display was authored in, it starts hidden and inactive.
    Show(false);
    // Hide returns early unless shown is set, so Show has to run first for progress 0 to be
    // applied.
    Hide(false);
}

void TimeCounter::Update() {
    if (!timeRunning || !shown || animatingShow) return;
    SetCurrentTime(m_currentTime - world().time().deltaTime);
    if (m_currentTime <= 0) {
        // Cleared before the events, so a listener may call StartTimer and have the new run kept.
        timeRunning = false;
        OnTimeEndFromCounter.Invoke(this);
        OnTimeEnd.Invoke();
    }
}

void TimeCounter::StartTimer(float maxTime) {
    if (maxTime <= 0) return;
    if (timerContainer) timerContainer->SetActive(true);
    m_maxTime = maxTime;
    SetCurrentTime(maxTime);
    timeRunning = true;
    Show(true);
}

void TimeCounter::Show(bool animated) {
    if (shown) return;
    StopRoutine(currentShowCorut);
    animatingShow = false;
    if (animated) {
        currentShowCorut = StartRoutine(Show_C());
    } else {
        SetShowProgress(1);
    }
    shown = true;
}

void TimeCounter::Hide(bool animated) {
    if (!shown) return;
    StopRoutine(currentShowCorut);
    animatingShow = false;
    if (animated) {
        currentShowCorut = StartRoutine(Hide_C());
    } else {
        SetShowProgress(0);
    }
    // timeRunning keeps its value, so Show resumes a count that was hidden.
    shown = false;
}

engine::Routine TimeCounter::Show_C() {
    animatingShow = true;
    co_await engine::Tween({.duration = showAnimationTime},
                           [this](float x) { SetShowProgress(x); });
    SetShowProgress(1);
    animatingShow = false;
}

engine::Routine TimeCounter::Hide_C() {
    animatingShow = true;
    co_await engine::Tween({.duration = showAnimationTime},
                           [this](float x) { SetShowProgress(1 - x); });
    SetShowProgress(0);
    animatingShow = false;
}

// Writes the fields directly, so the bar and number change only at the next SetCurrentTime.
void TimeCounter::SetMaxTime(float maxTime) {
    m_maxTime = maxTime;
    m_currentTime = maxTime;
}

void TimeCounter::SetShowProgress(float progress) {
    if (canvasGroup) canvasGroup->alpha = showAnimationCurve.Evaluate(progress);
    if (!timerContainer) return;
    if (progress > 0 && !timerContainer->activeSelf()) {
        timerContainer->SetActive(true);
    } else if (progress <= 0 && timerContainer->activeSelf()) {
        timerContainer->SetActive(false);
    }
}

void TimeCounter::SetCurrentTime(float value) {
    m_currentTime = std::max(0.0f, value);
    float fraction = m_maxTime > 0 ? m_currentTime / m_maxTime : 0.0f;
    if (i_Fill) i_Fill->transform().SetLocalScale({fraction, 1, 1});
    // Rounds down: 45.9 seconds left reads 45, and the last second reads 0.
    if (t_counter)
        t_counter->text = std::to_string(static_cast<long long>(std::floor(m_currentTime)));
}

}  // namespace twin
