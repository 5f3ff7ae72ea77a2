// `InputField`: a line of text the player types into. A tap focuses it and starts SDL text
// input (the on-screen keyboard on a phone); typing edits `text` and raises onValueChanged;
// Return, Escape/Back or a press elsewhere ends the edit and raises onEndEdit. Shows the text
// through its text component, and the placeholder while the text is empty and not edited.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace engine {

class Text;
class Graphic;

class InputField : public ComponentOf<InputField, Selectable>, public PointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // code points; 0: none
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    // Replaces the text (cut to the limit); raises onValueChanged when it changed.
    void SetText(std::string value);
    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect() override;
    void Update() override;
    void OnDisable() override;

private:
    void Show();
    std::string m_text;
    bool m_focused = false;
};

}  // namespace engine
