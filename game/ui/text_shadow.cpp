/*
 * Copies one label's text settings and rectangle onto the text beside this component, late in the
 * frame.
 */
#include "game/ui/text_shadow.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace twin {

void TextShadow::LateUpdate() {
    engine::Text* from = source.Get();
    auto* to = GetComponent<engine::Text>();
    if (!from || !to) return;
    to->text = from->text;
    to->font = from->font;
    to->fontStyle = from->fontStyle;
    to->fontSize = from->fontSize;
    to->lineSpacing = from->lineSpacing;
    to->alignment = from->alignment;
    to->horizontalOverflow = from->horizontalOverflow;
    to->verticalOverflow = from->verticalOverflow;
    // The shadow goes whenever the label is disabled or hidden through a parent.
    to->SetEnabled(from->enabled() && from->gameObject().activeInHierarchy());
    to->color = tint;
    // A label at alpha 0.5 gives a shadow of 0.55 * 0.5 = 0.275, so both fade together.
    to->color.a = tint.a * from->color.a;
    auto* a = from->gameObject().GetComponent<engine::RectTransform>();
    auto* b = GetComponent<engine::RectTransform>();
    if (!a || !b) return;
    // Anchors are fractions of the parent, so the two line up when their parents have the same
    // rectangle.
    b->anchorMin = a->anchorMin;
    b->anchorMax = a->anchorMax;
    b->pivot = a->pivot;
    b->sizeDelta = a->sizeDelta;
    b->anchoredPosition = a->anchoredPosition + offset;
}

}  // namespace twin
