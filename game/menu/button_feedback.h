// `ButtonFeedback`: a sound and a short vibration when the button on its object is clicked.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/play/vibration.h"

namespace engine {
class Button;
}

namespace twin {

class ButtonFeedback : public engine::ComponentOf<ButtonFeedback> {
public:
    Vibration::Type vibration = Vibration::Type::LightImpact;
    std::string playSound;  // audio entry id; empty plays nothing

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    engine::Ref<engine::Button> _button;  // on the same object, found on first use
};

}  // namespace twin
