/*
 * Turns released taps that found no difference into short-lived crosses. The tap event only raises
 * a flag; Update consumes it, filters the frame's touches and spawns a cross for each one left,
 * and a routine per cross fades and destroys it. The flag covers the whole frame, so one find
 * silences every touch that ended with it.
 */
#include "game/play/miss_marker.h"

#include <algorithm>

#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/data/input_toggler.h"
#include "game/generation/world_object.h"

namespace twin {

void MissMarker::OnEnable() {
    m_tapped = WorldObject::OnDiffTapped.Subscribe(this, &MissMarker::HandleDiffTapped);
}

void MissMarker::OnDisable() {
    m_tapped.Reset();
}

void MissMarker::HandleDiffTapped(WorldObject*) {
    // Taps are routed before any update: a find this frame is known when the taps are read.
    m_hitThisFrame = true;
}

void MissMarker::Update() {
    // Read and cleared ahead of the input check, so that a find made while input is closed cannot
    // swallow a miss in a later frame.
    const bool hit = m_hitThisFrame;
    m_hitThisFrame = false;
    if (hit || !InputToggler::Allow_input()) return;
    for (const engine::Touch& t : engine::Input::Current().Touches()) {
        if (t.phase != engine::TouchPhase::Ended || t.source == engine::TouchSource::MousePinch)
            continue;
        if (t.startedOverUi || t.overUi) continue;
        // This is the straight line from press to release, not the length of the path.
        if (glm::distance(t.position, t.pressPosition) > maxTravel) continue;
        const bool inView = std::any_of(std::begin(views), std::end(views), [&](const auto& v) {
            const engine::Camera* cam = v.Get();
            if (!cam || !cam->enabled()) return false;
            const glm::ivec4 r = cam->pixelRect();
            return t.position.x >= r.x && t.position.x < r.x + r.z && t.position.y >= r.y &&
                   t.position.y < r.y + r.w;
        });
        if (inView) Spawn(t.position);
    }
}

void MissMarker::Spawn(glm::vec2 screenPoint) {
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    // Turns screen pixels into canvas units: at scale factor 2 a tap at (300, 200) is placed at
    // (150, 100). The floor keeps the division below from meeting zero.
    const float scale = canvas ? std::max(canvas->scaleFactor(), 1e-3f) : 1.0f;
    engine::GameObject* o = gameObject().CreateChild("Miss");
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
    rt->pivot = glm::vec2(0.5f);
    rt->anchoredPosition = screenPoint / scale;
    rt->sizeDelta = glm::vec2(size);
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    ++m_shown;
    StartRoutine(Fade(o));
}

engine::Routine MissMarker::Fade(engine::Ref<engine::GameObject> mark) {
    float t = 0.0f;
    // Also ends when the cross is destroyed during a wait; the count below still drops.
    while (mark && t < duration) {
        // Halfway, k is 0.5: alpha is 1 - 0.25 = 0.75 and the scale 1.0, on its way from 1.15 to
        // 0.85.
        const float k = engine::Clamp01(t / duration);
        if (auto* image = mark->GetComponent<engine::Image>())
            image->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f - k * k);
        mark->transform().SetLocalScale(glm::vec3(1.15f - 0.3f * k));
        co_await engine::NextFrame();
        t += world().time().unscaledDeltaTime;
    }
    --m_shown;
    if (engine::GameObject* o = mark.Get()) world().Destroy(o);
}

}  // namespace twin
