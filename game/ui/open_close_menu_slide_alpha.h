// `OpenCloseMenuSlideAlpha`: a panel that slides in from one reference height above its place
// while its opacity follows a curve, with open and close events. Menus, pop-ups and the
// end-of-level panel are built on it; the panel owns only its animation routine.
#pragma once

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class CanvasGroup;
class CanvasScaler;
class GameObject;
class RectTransform;
}  // namespace engine

namespace twin {

using SliderProgress = engine::Event<float>;
using SliderEv = engine::Event<>;

class OpenCloseMenuSlideAlpha : public engine::ComponentOf<OpenCloseMenuSlideAlpha> {
public:
    // Its reference height is the slide distance.
    engine::Ref<engine::CanvasScaler> canvasScaler;
    // Opacity follows the panel; blocks touches only while fully open.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // The content root: inactive exactly while the progress is 0.
    engine::Ref<engine::GameObject> allContainer;
    engine::Ref<engine::RectTransform> mainPanel;
    float animationTime = 0.45f;  // seconds, for both directions

    SliderProgress OnProgressOpening;
    SliderProgress OnProgressClosing;
    SliderEv OnOpenComplete;
    SliderEv OnOpenStart;
    SliderEv OnCloseComplete;
    SliderEv OnCloseStart;

    // Opacity over the progress 0..1.
    engine::AnimationCurve alphaCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Position over the progress, 1 meaning in place.
    engine::AnimationCurve positionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::RoutineHandle current_routine;

private:
    bool m_isOpen = false;

public:
    // Real time when true, game time when false.
    bool unscaled = true;

    bool IsOpen() const { return m_isOpen; }
    // This frame's delta of the chosen clock.
    engine::TweenClock Clock() const;

    void Open() { Open(true); }
    // Nothing when already open. Not animated, it completes within the call.
    void Open(bool animated);
    void Close() { Close(true); }
    // Nothing when not open.
    void Close(bool animated);

private:
    void SetProgress(float p);
    void FinishOpening();
    void FinishClosing();
    engine::Routine Opening();
    engine::Routine Closing();
    void WarnMissing();

    bool m_warned = false;
};

}  // namespace twin
