// `Selectable`: the base of controls the pointer operates (buttons, input fields). It tracks
// whether a finger is down on it and still over it, and tints its target graphic for the
// normal, pressed and disabled looks. Interactable only while its own flag and every canvas
// group above allow it.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/pointer_handler.h"

namespace engine {

class Graphic;

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler {
public:
    struct ColorBlock {
        Color normalColor = Color::kWhite;
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;  // real seconds
    };
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the graphic on the same object when empty

    bool IsInteractable() const;
    bool IsPressed() const { return m_pointerDown && m_pointerInside && IsInteractable(); }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    Graphic* Target() const;
    // Ends a running tint fade at once (after a state change that must show this frame).
    void SnapTint();

private:
    Color TargetTint() const;
    bool m_pointerDown = false;
    bool m_pointerInside = false;
    Color m_from = Color::kWhite;
    Color m_to = Color::kWhite;
    float m_fade = 1.0f;  // 0..1 through the current fade
};

}  // namespace engine
