// `TimeCounter`: the countdown of timed levels: a bar that shrinks and the whole seconds left.
// The level loop starts it when play opens and hides it when the island is won; the time-out
// events tell the loop to end play. Counts game time, so a paused game loses none. The display
// objects belong to the scene; this component only drives them.
#pragma once

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace twin {

class TimeCounter;

using TimeCounterEvWithCounter = engine::Event<TimeCounter*>;
using TimeCounterEv = engine::Event<>;

class TimeCounter : public engine::ComponentOf<TimeCounter> {
public:
    engine::Ref<engine::Image> i_Fill;  // the bar: its x scale is the fraction left
    engine::Ref<engine::Text> t_counter;
    static TimeCounterEvWithCounter OnTimeEndFromCounter;
    static TimeCounterEv OnTimeEnd;
    engine::Ref<engine::GameObject> timerContainer;  // active only while at all visible
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float showAnimationTime = 0;
    engine::AnimationCurve showAnimationCurve;  // display alpha over show progress 0..1

    // Ignored unless maxTime > 0.
    void StartTimer(float maxTime);
    void Show(bool animated = true);
    void Hide(bool animated = true);
    // The limit and the time left, without starting or stopping anything.
    void SetMaxTime(float maxTime);
    float MaxTime() const { return m_maxTime; }
    float CurrentTime() const { return m_currentTime; }
    bool IsShown() const { return shown; }
    bool IsRunning() const { return timeRunning; }
    // 0 hidden, 1 shown.
    void SetShowProgress(float progress);
    // Never below 0; refreshes the bar and the number.
    void SetCurrentTime(float value);

    void Start() override;
    void Update() override;

private:
    engine::Routine Show_C();
    engine::Routine Hide_C();

    engine::RoutineHandle currentShowCorut;
    bool shown = false;
    bool animatingShow = false;
    bool timeRunning = false;
    float m_maxTime = 0;
    float m_currentTime = 0;
};

}  // namespace twin
