// `Button`: a selectable that raises onClick when a finger presses and lifts on it without a
// drag in between, while it is interactable.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public ComponentOf<Button, Selectable>, public PointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
