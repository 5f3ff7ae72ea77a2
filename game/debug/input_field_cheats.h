// `InputFieldCheats`: the console's text field. Every edit goes to `DebugManager`; a command that
// runs empties the field and shows its message, and text starting with "." lists the matching
// `Settings` members. Hidden at start unless debug mode is on.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace twin {

class InputFieldCheats : public engine::ComponentOf<InputFieldCheats> {
public:
    engine::Ref<engine::Text> messageArea;  // optional

    void Start() override;
    void OnValueChanged(const std::string& text);
};

}  // namespace twin
