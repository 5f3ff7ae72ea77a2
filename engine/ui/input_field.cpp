/*
 * Edits a UTF-8 string from the frame's key presses and typed text while focused, and mirrors it
 * into the text component. Every change goes through SetText, which applies the limit and raises
 * the change event, while Show only refreshes what is displayed. Focus starts with
 * ActivateInputField and ends in DeactivateInputField, whether by key, deselection, disabling or
 * loss of interactability, so text input is stopped in one place.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_event_system.h"

namespace engine {

namespace {

// Byte length of the first `limit` code points.
size_t PrefixBytes(const std::string& s, size_t limit) {
    // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx). For "aéb" and a limit of 2 it
    // returns 3, the offset of "b", so no character is split.
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) {
            if (count == limit) return i;
            ++count;
        }
    }
    return s.size();
}

void PopCodePoint(std::string& s) {
    // Drops continuation bytes from the end until the lead byte is gone too; an empty string stays
    // empty.
    while (!s.empty()) {
        bool lead = (static_cast<uint8_t>(s.back()) & 0xC0) != 0x80;
        s.pop_back();
        if (lead) return;
    }
}

}  // namespace

void InputField::SetText(std::string value) {
    // Cutting before the comparison means that typing past the limit leaves the text equal and
    // raises no event.
    if (characterLimit > 0) value.resize(PrefixBytes(value, static_cast<size_t>(characterLimit)));
    if (value == m_text) {
        Show();
        return;
    }
    m_text = std::move(value);
    Show();
    onValueChanged.Invoke(m_text);
}

void InputField::ActivateInputField() {
    if (m_focused || !IsInteractable()) return;
    m_focused = true;
    Input::Current().StartTextInput();
    Show();
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the event, so a nested call, for example from OnDeselect, returns at once and
    // onEndEdit is raised once per edit.
    m_focused = false;
    Input::Current().StopTextInput();
    Show();
    onEndEdit.Invoke(m_text);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    if (!m_focused) {
        Show();
        return;
    }
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const Input& input = Input::Current();
    std::string edited = m_text;
    // Backspace applies before this frame's typed characters, and both reach SetText as one
    // change.
    if (input.KeyPressedThisFrame(Key::Backspace)) PopCodePoint(edited);
    for (char c : input.TextThisFrame()) {
        if (c != '\n' && c != '\r') edited += c;
    }
    SetText(std::move(edited));
    if (input.KeyPressedThisFrame(Key::Return) || input.KeyPressedThisFrame(Key::Escape)) {
        DeactivateInputField();
        if (UiEventSystem::Current().selected() == &gameObject())
            UiEventSystem::Current().SetSelected(nullptr);
        return;
    }
    Show();
}

void InputField::Show() {
    if (Graphic* p = placeholder.Get()) p->gameObject().SetActive(m_text.empty() && !m_focused);
    Text* t = textComponent.Get();
    if (!t) return;
    // A caret that blinks twice a second while focused.
    bool caret = m_focused && IsActiveAndEnabled() &&
                 std::fmod(world().time().realtimeSinceStartup, 1.0) < 0.5;
    t->text = caret ? m_text + "|" : m_text;
}

}  // namespace engine
