/*
 * Colours and fills card faces, and swaps the content of the sliding quest card.
 * CardMovement::SetObject starts a routine that slides a visible card out, changes it through Card
 * and slides it in; Card passes each change to both the face and the preview rig. The looks of a
 * face build on one another: SetObject draws the completed look, LockObject recolours it, and
 * HideObject starts from the locked look, so the order of these calls decides what is seen.
 */
#include "game/meta/card_canvas.h"

#include <cmath>

#include "engine/core/math_util.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/platform/localization.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/camera/object_preview.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/ui/ui_kit.h"

namespace twin {

// Icons and name set here survive a later LockObject, which is how a locked card still shows its
// land and name. An object without a theme leaves the previous icons in place.
void CardCanvas::SetObject(const ThemedObject& to) {
    if (engine::Image* b = background.Get()) b->color = background_completed;
    if (engine::Image* r = ribon.Get()) r->color = ribon_completed;
    if (std::shared_ptr<Theme> theme = to.GetTheme()) {
        std::shared_ptr<engine::Sprite> icon = UiKit::Sprite(theme->icon);
        for (const auto& image : themeIcons) {
            if (engine::Image* i = image.Get()) i->sprite = icon;
        }
    }
    if (engine::Text* t = object_name.Get()) t->text = engine::Localization::Get(to.id);
    ShowObject();
}

void CardCanvas::LockObject() {
    if (engine::Image* b = background.Get()) b->color = background_locked;
    if (engine::Image* r = ribon.Get()) r->color = ribon_locked;
    ShowObject();
}

void CardCanvas::ShowObject() {
    m_hidden = false;
    for (const auto& o : frontObjects) {
        if (engine::GameObject* g = o.Get()) g->SetActive(true);
    }
    for (const auto& o : hiddenObjects) {
        if (engine::GameObject* g = o.Get()) g->SetActive(false);
    }
}

void CardCanvas::HideObject() {
    // Must come first: it ends in ShowObject, which clears m_hidden and turns the front pieces on,
    // and the lines below reverse that. The ribbon keeps its locked colour.
    LockObject();
    m_hidden = true;
    if (engine::Image* b = background.Get()) b->color = background_hidden;
    for (const auto& o : frontObjects) {
        if (engine::GameObject* g = o.Get()) g->SetActive(false);
    }
    for (const auto& o : hiddenObjects) {
        if (engine::GameObject* g = o.Get()) g->SetActive(true);
    }
}

void CardCanvas::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        m_click = button->onClick.Subscribe(this, &CardCanvas::Pressed);
}

void CardCanvas::Pressed() {
    OnPressed.Invoke();
}

void Card::SetObject(const ThemedObject& to) {
    if (CardCanvas* face = card_canvas.Get()) face->SetObject(to);
    if (ObjectPreview* rig = preview.Get()) rig->SetObject(to.gameObject());
}

void Card::LockObject() {
    if (CardCanvas* face = card_canvas.Get()) face->LockObject();
    if (ObjectPreview* rig = preview.Get()) rig->LockObject();
}

// An open object still has the locked face; only the preview rig is told the difference.
void Card::OpenObject() {
    if (CardCanvas* face = card_canvas.Get()) face->LockObject();
    if (ObjectPreview* rig = preview.Get()) rig->OpenObject();
}

void CardMovement::Start() {
    // Parked outside with is_visible false, so the first ChangeObjectC has no slide out to wait
    // for.
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->anchoredPosition = outside_pos;
    is_visible = false;
}

void CardMovement::Update() {
    // An off-screen card's preview would still cost a whole pass of its own every frame.
    if (Card* c = card.Get()) {
        ObjectPreview* rig = c->preview.Get();
        // is_visible drops as soon as the card begins to leave, so m_sliding keeps the preview
        // camera on until the slide ends.
        if (engine::Camera* cam = rig ? rig->cam.Get() : nullptr)
            cam->SetEnabled(is_visible || m_sliding);
    }
    const float T = static_cast<float>(world().time().time);
    // The x and z angles swing to both sides of 0, while the added 1 keeps y on one side: with
    // amp_rot_y 15 it runs from 0 to 30. Different speeds keep the axes from moving in step.
    transform().SetRotation(engine::EulerToQuat(glm::vec3(
        std::sin(T * speed_rot_x) * amp_rot_x, (std::sin(T * speed_rot_y) + 1) * amp_rot_y,
        std::sin(T * speed_rot_z) * amp_rot_z)));
}

void CardMovement::SetObject(ThemedObject* to, NodeState state) {
    // Ends a slide in progress, so that two routines do not move the card at once. The next slide
    // starts from wherever the card stands.
    StopAllRoutines();
    StartRoutine(ChangeObjectC(engine::Ref<ThemedObject>(to), state));
}

void CardMovement::Hide() {
    if (!is_visible) return;
    StopAllRoutines();
    StartRoutine(HideC());
}

engine::Routine CardMovement::ChangeObjectC(engine::Ref<ThemedObject> to, NodeState state) {
    if (is_visible) co_await HideC();
    Card* c = card.Get();
    // Read only after the slide out, because the object may be gone by then; on null the card
    // comes back with its old content.
    ThemedObject* object = to.Get();
    if (c && object) {
        c->SetObject(*object);
        // A completed object keeps what SetObject drew, unlocked_open opens the preview, and the
        // other states lock both face and preview.
        if (state == NodeState::unlocked_open) {
            c->OpenObject();
        } else if (state != NodeState::completed) {
            c->LockObject();
        }
    }
    co_await ShowC();
}

engine::Routine CardMovement::SlideTo(glm::vec2 target) {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) co_return;
    const glm::vec2 start = rt->anchoredPosition;
    m_sliding = true;
    // The RectTransform is looked up again at each step instead of holding a pointer across
    // frames. A slide begun halfway still takes the whole duration, over the shorter distance.
    co_await engine::Tween({.duration = duration}, [this, start, target](float x) {
        if (auto* r = GetComponent<engine::RectTransform>())
            r->anchoredPosition = start + (target - start) * curve.Evaluate(x);
    });
    m_sliding = false;
}

engine::Routine CardMovement::ShowC() {
    // This is a plain function that returns SlideTo's routine, so the flag changes at the call,
    // before the card moves.
    is_visible = true;
    return SlideTo(inside_pos);
}

engine::Routine CardMovement::HideC() {
    // Cleared before the card moves, so Hide ignores repeated calls while the card is leaving
    // instead of restarting the slide.
    is_visible = false;
    return SlideTo(outside_pos);
}

}  // namespace twin
