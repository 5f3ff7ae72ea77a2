// `Button_sound_in_out`: one sound when a press starts on its control and another when the press
// is released still over it; a release elsewhere is silent.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class PointerEventRelay;
}

namespace twin {

class Button_sound_in_out : public engine::ComponentOf<Button_sound_in_out> {
public:
    std::string sound_in;   // audio entry id
    std::string sound_out;  // audio entry id

    void Awake() override;

private:
    engine::Ref<engine::PointerEventRelay> trigger;  // on the same object, added when missing
    bool pointer_over = false;
    engine::ScopedConnection m_down;
    engine::ScopedConnection m_up;
    engine::ScopedConnection m_enter;
    engine::ScopedConnection m_exit;
};

}  // namespace twin
