/*
 * Raises and lowers a pedestal's object with three routines that run side by side: the circle's
 * scale, the halo's fade and the object's height and turn. Each plays its curve forwards or, when
 * `negative` is set, backwards over `objectTransitionTime` after its own delay. The rise ends by
 * writing its last yaw and speed into the base class's spin state, so that `Update` there
 * continues the motion.
 */
#include "game/camera/object_rotator_unlock.h"

#include <algorithm>

#include "engine/core/math_util.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/generation/mesh_circle.h"

namespace twin {

namespace {

// Heading of the turned forward axis, in -180..180: a 90 degree yaw sends +z to +x, and atan2(1,
// 0) gives 90.
float YawOf(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

void ObjectRotatorUnlock::Awake() {
    if (engine::MeshRenderer* halo = haloRenderer.Get()) {
        currentHaloMaterial = halo->material();
        if (currentHaloMaterial) m_haloColor = currentHaloMaterial->color;
    }
}

// Not clamped: the last frame can pass 1, or fall below 0 when reversed. At t = 0.5 of 1.5 it
// gives 1/3, or 2/3 reversed.
float ObjectRotatorUnlock::X(float t, bool negative) const {
    const float x = objectTransitionTime > 0 ? t / objectTransitionTime : 1.0f;
    return negative ? 1.0f - x : x;
}

void ObjectRotatorUnlock::SetHaloValue(float value) {
    if (!currentHaloMaterial) return;
    const float v = std::clamp(value, 0.0f, 1.0f);
    const float offset = startHaloValue + (endHaloValue - startHaloValue) * v;
    currentHaloMaterial->SetTextureOffset("_MainTex", glm::vec2(0.0f, offset));
    engine::Color c = m_haloColor;
    // Scaled from the colour saved in `Awake`, so repeated calls do not compound the fade.
    c.a = m_haloColor.a * v;
    currentHaloMaterial->color = c;
}

engine::RoutineHandle ObjectRotatorUnlock::Rise() {
    StartRoutine(Grow(circleDelayGrow, false));
    StartRoutine(ShowHalo(circleDelayGrow, false));
    // The handle covers the rise alone; a longer circle delay leaves the circle and halo still
    // running when it ends.
    return StartRoutine(RiseAnimation(riseDelay, false));
}

engine::RoutineHandle ObjectRotatorUnlock::Lower() {
    StartRoutine(RiseAnimation(lowerDelay, true));
    StartRoutine(ShowHalo(circleDelayShrink, true));
    return StartRoutine(Grow(circleDelayShrink, true));
}

engine::Routine ObjectRotatorUnlock::Grow(float delay, bool negative) {
    auto apply = [this, negative](float x) {
        if (MeshCircle* circle = galleryCircle.Get()) {
            const float s = cirlce_appear_curve.Evaluate(negative ? 1.0f - x : x);
            circle->transform().SetLocalScale(glm::vec3(s));
        }
    };
    // The first pose through the delay; with no transition time, the last at once.
    apply(X(0, false));
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    co_await engine::Tween({.duration = objectTransitionTime}, apply);
}

engine::Routine ObjectRotatorUnlock::ShowHalo(float delay, bool negative) {
    auto apply = [this, negative](float x) {
        SetHaloValue(halo_curve.Evaluate(negative ? 1.0f - x : x));
    };
    // `apply` does the reversing, so the forward value is asked for here; passing `negative` would
    // flip it twice.
    apply(X(0, false));
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    co_await engine::Tween({.duration = objectTransitionTime}, apply);
}

engine::Routine ObjectRotatorUnlock::RiseAnimation(float delay, bool negative) {
    rotY_apply_boost = false;
    float t = 0;
    engine::Transform& tr = transform();
    glm::vec3 low = tr.localPosition();
    low.y = riseInverted ? riseHeight : -riseHeight;
    const float r0 = YawOf(tr.localRotation());
    auto place = [&](float c) {
        glm::vec3 p = tr.localPosition();
        p.y = low.y + (0.0f - low.y) * std::clamp(c, 0.0f, 1.0f);
        tr.SetLocalPosition(p);
    };
    // Sets the starting height before the delay. With no transition time this is already the final
    // height, and the loop below is skipped.
    place(object_rise_curve.Evaluate(X(0, negative)));
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    float last = YawOf(tr.localRotation());
    float s = 0;
    // Both directions turn the same way round: from a yaw of 30, the rise goes from -150 to 30 and
    // the fall from 30 to 210.
    const float from = negative ? r0 + 180.0f : r0 - 180.0f;
    while (t < objectTransitionTime) {
        co_await engine::NextFrame();
        const float dt = world().time().deltaTime;
        t += dt;
        const float c = object_rise_curve.Evaluate(X(t, negative));
        const float k = std::clamp(object_rise_rot_curve.Evaluate(X(t, negative)), 0.0f, 1.0f);
        place(c);
        const float angle = from + (r0 - from) * k;
        tr.SetLocalRotation(engine::AngleAxis(angle, glm::vec3(0, 1, 0)));
        // Old minus new, because the base class applies its rotation negated: a yaw going from 20
        // to 22 in 0.02 s is a speed of -100.
        if (dt > 0) s = (last - angle) / dt;
        last = angle;
    }
    if (!negative) {
        rotY_boost_speed = s;
        rotY_current_speed = s;
        // Marks the ramp as finished, or the base class would overwrite the boost just set.
        // Against the damping that boost settles at a third of the handed-over speed.
        current_boost_time = objectRotationAccelTime;
    }
    // The spin carries on from the pose the rise left, without a jump.
    rotY_current_rotation = -last;
    rotY_apply_boost = true;
}

}  // namespace twin
