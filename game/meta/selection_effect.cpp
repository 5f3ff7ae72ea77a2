/*
 * Animates a ring through one value, the offset, which SetOffset turns into both texture shift and
 * opacity. Show, Hide and Unlock fetch the material first and then tween that value; Hide and
 * Unlock end by destroying the object.
 */
#include "game/meta/selection_effect.h"

#include <algorithm>

#include "engine/core/math_util.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace twin {

void SelectionEffect::GrabMat() {
    // The early return also protects m_color: read again during a fade, it would take the faded
    // alpha as the full one.
    if (my_mat || transform().childCount() == 0) return;
    auto* r = transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
    if (!r) return;
    my_mat = r->material();
    if (my_mat) m_color = my_mat->color;
}

void SelectionEffect::SetOffset(float v) {
    m_offset = v;
    if (!my_mat) return;
    my_mat->SetTextureOffset("_MainTex", glm::vec2(0.0f, v));
    engine::Color c = m_color;
    // Opacity is scaled from the stored colour, not the current one, so repeated calls do not
    // compound. Offset 0.2 gives full opacity, 0.4 half and 0.6 none.
    c.a = m_color.a * std::clamp((0.6f - v) / 0.4f, 0.0f, 1.0f);
    my_mat->color = c;
}

engine::Routine SelectionEffect::Show() {
    GrabMat();
    SetOffset(0.6f);
    co_await engine::Tween({.duration = duration}, [this](float x) {
        SetOffset(0.6f + (0.2f - 0.6f) * std::min(x, 1.0f));
    });
}

engine::Routine SelectionEffect::Hide() {
    GrabMat();
    co_await engine::Tween({.duration = duration}, [this](float x) {
        SetOffset(0.2f + (0.6f - 0.2f) * std::min(x, 1.0f));
    });
    my_mat.reset();
    world().Destroy(&gameObject());
}

void SelectionEffect::Close() {
    // A running Show would otherwise keep writing the offset against Hide.
    StopAllRoutines();
    StartRoutine(Hide());
}

void SelectionEffect::UnlockEffect() {
    StartRoutine(Unlock());
}

engine::Routine SelectionEffect::Unlock() {
    GrabMat();
    transform().SetLocalScale(glm::vec3(1.0f));
    co_await engine::Tween({.duration = unlock_duration}, [this](float x) {
        const float k = std::clamp(x, 0.0f, 1.0f);
        // Halfway through, the scale is (0.5, 2, 0.5).
        transform().SetLocalScale(glm::vec3(0, 3, 0) + (glm::vec3(1.0f) - glm::vec3(0, 3, 0)) * k);
        // A curve value of 1 means fully shown and 0 means clear.
        SetOffset(0.6f + (0.2f - 0.6f) * alpha_curve.Evaluate(k));
    });
    my_mat.reset();
    world().Destroy(&gameObject());
}

void SelectionEffect::Update() {
    // A slow turn keeps the ring alive while it waits.
    const float yaw = static_cast<float>(world().time().time) * 40.0f;
    transform().SetRotation(engine::AngleAxis(yaw, glm::vec3(0, 1, 0)));
}

}  // namespace twin
