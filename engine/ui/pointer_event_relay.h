// `PointerEventRelay`: turns the pointer events its object receives into events others
// subscribe to (sounds on press and release, hover tracking). It takes no drags, so a relay on
// a button inside a scroll view leaves the scrolling to the view.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/input/pointer_handler.h"

namespace engine {

class PointerEventRelay : public ComponentOf<PointerEventRelay>,
                          public PointerDownHandler,
                          public PointerUpHandler,
                          public PointerClickHandler,
                          public PointerEnterHandler,
                          public PointerExitHandler {
public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onPointerClick;
    Event<const PointerEventData&> onPointerEnter;
    Event<const PointerEventData&> onPointerExit;

    void OnPointerDown(PointerEventData& data) override { onPointerDown.Invoke(data); }
    void OnPointerUp(PointerEventData& data) override { onPointerUp.Invoke(data); }
    void OnPointerClick(PointerEventData& data) override { onPointerClick.Invoke(data); }
    void OnPointerEnter(PointerEventData& data) override { onPointerEnter.Invoke(data); }
    void OnPointerExit(PointerEventData& data) override { onPointerExit.Invoke(data); }
};

}  // namespace engine
