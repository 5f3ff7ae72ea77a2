/*
 * Moves the map view through a parent rig: the camera's local position carries the zoom, and the
 * rig carries pan and tilt. PinchCamera sets the first, DragCamera pans the rig, and
 * ChallengeMapCamera glides it to a chosen node, tilts it by zoom and turns presses into node
 * selections. A drag raises onDrag, which clears the glide target so that the two do not pull
 * against each other. Without a parent rig, panning, gliding, tilting and node presses do nothing.
 */
#include "game/meta/challenge_map_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/data/input_toggler.h"
#include "game/meta/challenge_map.h"
#include "game/meta/challenge_map_node.h"

namespace twin {

void PinchCamera::SetZoom(float value) {
    zoom = std::clamp(value, zoomMin, zoomMax);
    Apply();
}

void PinchCamera::Start() {
    SetZoom(zoom);
}

void PinchCamera::Update() {
    const float scale = engine::Input::Current().PinchScale();
    // A scale of 1 changes nothing, and zero or less could not be divided by. A scale of 2 takes a
    // zoom of 20 to 10, within the limits.
    if (scale > 0.0f && scale != 1.0f && InputToggler::Allow_input()) SetZoom(zoom / scale);
}

void PinchCamera::Apply() {
    // The camera backs away from the rig along its view until `zoom` is half what it sees.
    auto* cam = GetComponent<engine::Camera>();
    const float fov = cam ? cam->fieldOfView : 40.0f;
    // Half the visible height divided by the tangent of half the field of view gives the distance:
    // zoom 14 at 40 degrees is about 38.5. Both offsets grow with the zoom, so the camera keeps
    // its direction from the rig.
    const float distance = zoom / std::tan(glm::radians(fov) * 0.5f);
    transform().SetLocalPosition(glm::vec3(0.0f, distance, -lookUp * zoom));
}

void DragCamera::Update() {
    const engine::Input& input = engine::Input::Current();
    // Exactly one touch, so a two-finger pinch does not pan as well.
    if (input.TouchCount() != 1 || !InputToggler::Allow_input()) return;
    const glm::vec2 delta = input.ScreenDelta();
    if (delta == glm::vec2(0.0f)) return;
    engine::Transform* rig = transform().parent();
    if (!rig) return;
    const float zoom = pinch ? pinch->zoom : 14.0f;
    // The view is 2 * zoom high, so this is world units per pixel: zoom 14 on a screen 1400 high
    // gives 0.02, and a drag of 100 pixels moves the rig by 2. The floor of 1 avoids dividing by a
    // zero height.
    const float perPixel = 2.0f * zoom / std::max(1.0f, engine::Screen::Size().y);
    glm::vec3 p = rig->position();
    // Subtracted, so the rig moves against the finger and the map appears to follow it. The y of
    // the pan limits bounds the world's z.
    p.x = std::clamp(p.x - delta.x * perPixel, panMin.x, panMax.x);
    p.z = std::clamp(p.z - delta.y * perPixel, panMin.y, panMax.y);
    rig->SetPosition(p);
    onDrag.Invoke();
}

void ChallengeMapCamera::Awake() {
    cam = GetComponent<engine::Camera>();
}

void ChallengeMapCamera::Start() {
    // A finger moving the map takes over from the glide.
    if (auto* drag = GetComponent<DragCamera>())
        m_drag = drag->onDrag.Subscribe(this, &ChallengeMapCamera::StopCorrectLocation);
}

void ChallengeMapCamera::OnDestroy() {
    m_drag.Reset();
}

float ChallengeMapCamera::ZoomFraction() const {
    const PinchCamera* p = pinch.Get();
    // A missing pinch camera or an empty zoom range counts as the nearest zoom, which also avoids
    // dividing by zero.
    if (!p || p->zoomMax <= p->zoomMin) return 0.0f;
    return std::clamp((p->zoom - p->zoomMin) / (p->zoomMax - p->zoomMin), 0.0f, 1.0f);
}

void ChallengeMapCamera::SetPosCorrection(glm::vec3 pos, bool instant) {
    pos_to = pos;
    // For a glide, storing the target is enough, as Update does the moving. After an instant move
    // the target equals the position, so the glide has no distance left.
    if (!instant) return;
    engine::Transform* rig = transform().parent();
    if (!rig) return;
    rig->SetPosition(pos);
    angle_lerp = 1.0f - ZoomFraction();
    rig->SetLocalRotation(engine::AngleAxis(angle_end, glm::vec3(1, 0, 0)));
}

void ChallengeMapCamera::StopCorrectLocation() {
    pos_to = kNoTarget;
}

void ChallengeMapCamera::Update() {
    const float dt = world().time().deltaTime;
    engine::Transform* rig = transform().parent();
    if (!rig) return;
    if (pos_to != kNoTarget) {
        // Covers a share of the remaining distance per frame, 4% at a dt of 0.02, so the rig slows
        // as it arrives. The clamp makes a frame longer than half a second land on the target
        // instead of passing it.
        rig->SetPosition(rig->position() +
                         (pos_to - rig->position()) * std::clamp(dt * 2.0f, 0.0f, 1.0f));
    }
    const engine::Input& input = engine::Input::Current();
    // A press on the interface must not also pick a node behind it.
    if (input.PointerPressedThisFrame() && InputToggler::Allow_input() &&
        !input.IsOverUi(input.PointerPosition())) {
        engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
        engine::Camera* c = cam.Get();
        if (physics && c) {
            if (auto hit =
                    physics->RaycastFromScreen(*c, input.PointerPosition(), c->cullingMask)) {
                engine::Collider* collider = hit->collider.Get();
                // The collider may sit on a child of the node's object, so the search goes up
                // through the parents.
                auto* node = collider
                                 ? collider->gameObject().GetComponentInParent<ChallengeMapNode>()
                                 : nullptr;
                if (node && map) map->OnNodeClicked(node, false);
            }
        }
    }
    // The nearest zoom gives a fraction of 0 and leads the tilt to angle_end; the farthest gives 1
    // and leads it to angle_start.
    const float z = ZoomFraction();
    // An angle blend: the shortest way, eased by the frame.
    angle_lerp += ((1.0f - z) - angle_lerp) * std::clamp(angle_lerp_speed * dt, 0.0f, 1.0f);
    const float k = std::clamp(angle_lerp, 0.0f, 1.0f);
    rig->SetLocalRotation(
        engine::AngleAxis(angle_start + (angle_end - angle_start) * k, glm::vec3(1, 0, 0)));
}

}  // namespace twin
