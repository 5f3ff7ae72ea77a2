#include "game/camera/camera_control.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/audio/audio_player.h"
#include "game/camera/camera_side_position.h"
#include "game/data/generated_island.h"
#include "game/data/island_layers.h"
#include "game/generation/settings.h"

namespace twin {
namespace {

constexpr float kMaxYawSpeed = 1200.0f;
constexpr float kPivotDistance = 60.0f;
constexpr float kStackedLift = 0.12f;  // of the orthographic size
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Unlike std::clamp, survives an authored range whose bounds are swapped.
float ClampRange(float value, float lo, float hi) {
    return std::max(lo, std::min(hi, value));
}

bool Outside(float angle, float min, float max) {
    return angle < min || angle > max;
}

// Of the two bounds, the one nearer `angle` the short way round; ties go to max.
float NearerBound(float angle, float min, float max) {
    const float toMin = std::fabs(engine::DeltaAngle(angle, min));
    const float toMax = std::fabs(engine::DeltaAngle(angle, max));
    return toMin < toMax ? min : max;
}

}  // namespace

engine::Event<const std::string&> CameraControl::OnAnalyticsEvent;

float CameraControl::Rot_y_speed() {
    return Settings::IslandDragSpeed();
}

float CameraControl::camCenterOffset() const {
    return cam_center_position ? cam_center_position->horizontalOffset : 0.0f;
}

void CameraControl::camCenterOffset(float value) {
    if (cam_center_position) cam_center_position->horizontalOffset = value;
}

float CameraControl::ClampAngle(float angle, float min, float max) {
    if (min < 0 && max > 0 && Outside(angle, min, max)) {
        angle -= 360.0f;
        if (Outside(angle, min, max)) return NearerBound(angle, min, max);
    } else if (min > 0 && Outside(angle, min, max)) {
        angle += 360.0f;
        if (Outside(angle, min, max)) return NearerBound(angle, min, max);
    }
    return ClampRange(angle, min, max);
}

void CameraControl::Awake() {
    if (!island_rotate_loop.empty()) {
        engine::AudioSource* loop = AudioPlayer::PlayAudioLoop(island_rotate_loop);
        if (loop) loop->SetVolume(0.0f);
        island_rotate_loop_source = loop;
    }
    m_zoomMax = Zoom_Max;
    GeneratedIsland::OnIslandGenerated.Subscribe(this, &CameraControl::HandleGeneratedIsland);
}

void CameraControl::Start() {
    // The gyroscope is opened by the input layer on its own; the preference only decides
    // whether its rate is used, below.
    CheckAuthoredValues();
}

void CameraControl::CheckAuthoredValues() {
    const std::string where = "CameraControl on '" + gameObject().name() + "': ";
    if (!(Zoom_Max > Zoom_Min)) {
        engine::Log::Warning(where + "Zoom_Max (" + std::to_string(Zoom_Max) +
                             ") is not above Zoom_Min (" + std::to_string(Zoom_Min) +
                             "); Zoom_Min + 1 is used");
        Zoom_Max = Zoom_Min + 1.0f;
        m_zoomMax = std::max(m_zoomMax, Zoom_Max);
    }
    // An empty curve reads 0 everywhere: the views would never merge and no angle would change.
    struct Named {
        engine::AnimationCurve* curve;
        const char* name;
    };
    for (const Named& c :
         {Named{&splitCurve, "splitCurve"}, Named{&change_angle_curve, "change_angle_curve"},
          Named{&up_animation, "up_animation"},
          Named{&island_rotate_intensity, "island_rotate_intensity"}}) {
        if (c.curve->Length() > 0) continue;
        engine::Log::Warning(where + c.name + " has no keys; a straight line from 0 to 1 is used");
        *c.curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    }
}

void CameraControl::OnDestroy() {
    if (engine::AudioSource* loop = island_rotate_loop_source.Get())
        AudioPlayer::StopAudioLoop(loop);
    island_rotate_loop_source.Reset();
    GeneratedIsland::OnIslandGenerated.Unsubscribe(this, &CameraControl::HandleGeneratedIsland);
}

void CameraControl::ApplyLayout() {
    engine::Camera* top = cam_01.Get();
    engine::Camera* bottom = cam_02.Get();
    if (!top || !bottom) return;
    const glm::ivec2 screen = top->TargetSize();
    const bool stacked = screen.y > screen.x;
    if (stacked != m_stacked) {
        m_stacked = stacked;
        top->rect = stacked ? glm::vec4(0.0f, 0.5f, 1.0f, 0.5f) : glm::vec4(0.0f, 0.0f, 0.5f, 1.0f);
        bottom->rect =
            stacked ? glm::vec4(0.0f, 0.0f, 1.0f, 0.5f) : glm::vec4(0.5f, 0.0f, 0.5f, 1.0f);
        PlaceSplitCameras(HalfViewAlongSplit() * separation);
    }
}

float CameraControl::HalfViewAlongSplit() const {
    const engine::Camera* cam = cam_01.Get();
    if (!cam) return 0.0f;
    return m_stacked ? cam->orthographicSize : cam->orthographicSize * cam->aspect();
}

void CameraControl::Update() {
    const float dt = world().time().deltaTime;
    ApplyLayout();
    // A resized window keeps the island framed.
    if (m_islandExtent >= 0.0f && cam_01 && cam_01->aspect() != m_fittedAspect)
        UpdateMaxZooom(m_islandExtent);
    engine::Input& input = engine::Input::Current();

    // Gyroscope sway: the rate is added per frame as it stands, then eased back to rest.
    if (Settings::GyroEnabled()) {
        const glm::vec3 rate = input.GyroRotationRateUnbiased();
        gyroOffset.z += rate.x * -0.5f * gyroSensitivity;
        gyroOffset.y += rate.y * -0.5f * gyroSensitivity;
        gyroOffset.z = ClampAngle(gyroOffset.z, gyroOffsetZ_min, gyroOffsetZ_max);
        gyroOffset.y = ClampAngle(gyroOffset.y, -gyroOffsetY_range, gyroOffsetY_range);
        gyroOffset = glm::mix(gyroOffset, normal, engine::Clamp01(dt * 0.5f));
    } else {
        gyroOffset = glm::vec3(0.0f);
    }

    const glm::vec2 drag = input.ScreenDelta() * input.ScreenFactor();

    // Yaw: drags feed a speed that carries on after the finger lifts.
    if (allow_user_control) rotY_current_speed -= drag.x * Settings::IslandDragSpeed();
    rotY_current_speed = engine::Lerp(rotY_current_speed, 0.0f, dt * 3.0f);
    if (m_turning && allow_user_control && drag.x != 0.0f) m_turning = false;
    if (m_turning) {
        // A turn the player could have made: it spins, sounds and settles like one.
        const float left = engine::DeltaAngle(rotY_current_rotation, m_turnTarget);
        rotY_current_speed = left * 3.0f;
        if (std::fabs(left) < 0.5f) m_turning = false;
    }
    if (rotY_apply_boost) rotY_current_speed -= rotY_boost_speed * dt;
    rotY_current_speed = ClampRange(rotY_current_speed, -kMaxYawSpeed, kMaxYawSpeed);

    if (engine::AudioSource* loop = island_rotate_loop_source.Get()) {
        loop->SetVolume(
            island_rotate_intensity.Evaluate(std::fabs(rotY_current_speed / kMaxYawSpeed)));
    }

    if (correct_rotation) {
        rotY_current_rotation = engine::LerpAngle(rotY_current_rotation, 0.0f, dt * 2.0f);
    } else {
        rotY_current_rotation += rotY_current_speed * dt;
    }
    transform().SetRotation(engine::AngleAxis(gyroOffset.y - rotY_current_rotation, kUp));

    // Pitch.
    if (allow_user_control) rotZ_current_rotation -= drag.y * rotZ_speed * dt;
    rotZ_current_rotation = ClampRange(rotZ_current_rotation, rotZ_min, rotZ_max);
    if (!allow_user_control) {
        rotZ_current_rotation = engine::Lerp(rotZ_current_rotation, rotZ_defaultAngle, dt * 2.0f);
    }

    engine::GameObject* pitch = pivotX.Get();
    if (pitch) {
        engine::Transform& p = pitch->transform();
        const float target = ClampRange(rotZ_current_rotation + gyroOffset.z, rotZ_min, rotZ_max);
        const float angle = engine::LerpAngle(p.localEulerAngles().x, target, rotZ_Lerp_rate * dt);
        p.SetLocalRotation(engine::AngleAxis(angle, glm::vec3(1.0f, 0.0f, 0.0f)));
    }

    if (engine::Camera* cam = cam_01.Get()) {
        const float range = m_zoomMax - Zoom_Min;
        const float ratio = range > 0.0f ? 1.0f - (cam->orthographicSize - Zoom_Min) / range : 0.0f;
        zoom_ratio_lerp = engine::Lerp(zoom_ratio_lerp, ratio, dt * 4.0f);
    }

    if (pitch) {
        engine::Transform& p = pitch->transform();
        // The rig stands at the island's centre; the pivot sits behind it along the view.
        // Stacked views have the title over the top one: both islands sit a little low.
        const float lift = m_stacked && cam_01 ? kStackedLift * cam_01->orthographicSize : 0.0f;
        const float height = elevation + offset_y + lift - zoom_ratio_lerp * zoom_ratio_offset_y;
        p.SetPosition(transform().position() + kUp * height - p.forward() * kPivotDistance);
        for (engine::GameObject* copy : {pivotX2.Get(), pivotX3.Get()}) {
            if (copy)
                copy->transform().SetLocalPositionAndRotation(p.localPosition(), p.localRotation());
        }
    }

    UpdateZoom(dt);

    const glm::vec3 e = transform().eulerAngles();
    if (engine::GameObject* view = sub_pivot_y_01.Get()) {
        view->transform().SetRotation(engine::EulerToQuat({e.x, e.y + angle_modifier, e.z}));
    }
    if (engine::GameObject* view = sub_pivot_y_02.Get()) {
        view->transform().SetRotation(engine::EulerToQuat({e.x, e.y - angle_modifier, e.z}));
    }

    offset_y = engine::Lerp(offset_y, offset_y_to, dt * 2.0f);
}

void CameraControl::UpdateZoom(float dt) {
    engine::Camera* cam = cam_01.Get();
    if (!cam) return;
    auto copySize = [&] {
        if (engine::Camera* other = cam_02.Get()) other->orthographicSize = cam->orthographicSize;
        // Stacked views are half the screen's height: the full-screen centre camera needs twice
        // the size to show the island at the same scale.
        if (engine::Camera* centre = cam_center.Get())
            centre->orthographicSize = cam->orthographicSize * (m_stacked ? 2.0f : 1.0f);
    };

    if (!allow_user_control) {
        cam->orthographicSize = engine::Lerp(cam->orthographicSize, m_zoomMax, dt * 2.0f);
        copySize();
    } else {
        const engine::Touch* down[2] = {nullptr, nullptr};
        int count = 0;
        for (const engine::Touch& t : engine::Input::Current().Touches()) {
            if (!t.IsDown()) continue;
            if (count < 2) down[count] = &t;
            ++count;
        }
        if (count == 2) {
            const glm::vec2 prev0 = down[0]->position - down[0]->deltaPosition;
            const glm::vec2 prev1 = down[1]->position - down[1]->deltaPosition;
            const float before = glm::distance(prev0, prev1);
            const float now = glm::distance(down[0]->position, down[1]->position);
            const float change = before - now;
            // Fingers moving apart shrink the size: they zoom in.
            cam->orthographicSize += change * orthoZoomSpeedMobile;
            const float use = change * orthoZoomSpeed;
            if (!sentZoomEvent && use != 0.0f && std::isfinite(use)) {
                sentZoomEvent = true;
                OnAnalyticsEvent.Invoke(Settings::FTUEString("UsedZoom"));
            }
            cam->orthographicSize = ClampRange(cam->orthographicSize, Zoom_Min, m_zoomMax);
            copySize();
        }
    }

    // Merged views keep meeting in the middle whatever the zoom.
    if (separation == 1.0f) PlaceSplitCameras(HalfViewAlongSplit());
}

void CameraControl::PlaceSplitCameras(float offset) {
    // Side by side the left camera moves left; stacked, the top camera moves up, so that each
    // island slides to the seam.
    const glm::vec3 axis = m_stacked ? glm::vec3(0.0f, -1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    if (engine::Camera* first = cam_01.Get()) first->transform().SetLocalPosition(-offset * axis);
    if (engine::Camera* second = cam_02.Get()) second->transform().SetLocalPosition(offset * axis);
}

void CameraControl::HandleGeneratedIsland(const GeneratedIsland& generated) {
    if (!generated.island) {
        engine::Log::Warning(
            "CameraControl: the generated island has no Island record; the "
            "zoom range stays as it was");
        return;
    }
    const glm::vec3 extents = generated.boundsExtents;
    // Aim at the middle of what was built: the rock and what hangs under it reach as far below
    // the island's origin as the props rise above it, and a tight frame must hold both.
    offset_y_to = generated.boundsCenter.y;
    UpdateMaxZooom(std::max({extents.x, extents.y, extents.z, generated.reach}));
}

void CameraControl::UpdateMaxZooom(float size) {
    if (!std::isfinite(size)) {
        engine::Log::Warning("CameraControl: island extent " + std::to_string(size) +
                             " is not a number; the zoom range stays as it was");
        return;
    }
    m_islandExtent = size;
    ApplyLayout();
    if (engine::Camera* cam = cam_01.Get()) {
        // A view narrower than tall must fit the island's width, not its height.
        const float aspect = cam->aspect();
        m_fittedAspect = aspect;
        if (aspect < 1.0f) size /= aspect;
    }
    m_zoomMax = std::max(size * ZoomMaxMult, Zoom_Max);
}

engine::Routine CameraControl::ChangeAngleModifier(float change_angle_target) {
    const float start = angle_modifier;
    if (!(change_angle_duration > 0.0f)) {
        angle_modifier = change_angle_target;
        co_return;
    }
    co_await engine::Tween(
        {.duration = change_angle_duration, .setAfterWait = true}, change_angle_curve,
        [&](float v) { angle_modifier = start + (change_angle_target - start) * v; });
}

void CameraControl::ApplyAngleModifier() {
    StartRoutine(ChangeAngleModifier(angle_modifier_target));
}

void CameraControl::RemoveAngleModifier() {
    StartRoutine(ChangeAngleModifier(0.0f));
}

engine::Routine CameraControl::GoUp() {
    allow_user_control = false;
    correct_rotation = true;
    if (!(up_duration > 0.0f)) elevation = up_top;
    co_await engine::Tween({.duration = up_duration, .setAfterWait = true}, up_animation,
                           [this](float v) { elevation = up_top * v; });
    correct_rotation = false;
}

engine::Routine CameraControl::GoDown() {
    if (!(up_duration > 0.0f)) elevation = 0.0f;
    co_await engine::Tween({.duration = up_duration, .setAfterWait = true}, up_animation,
                           [this](float v) { elevation = up_top + (0.0f - up_top) * v; });
    allow_user_control = true;
}

engine::Routine CameraControl::Close() {
    // With user control off the size eases toward the largest one.
    while (cam_01 && cam_01->orthographicSize < m_zoomMax - 0.1f) {
        co_await engine::NextFrame();
    }
    StopRoutine(splitRutine);
    if (!island_merge_audio.empty()) AudioPlayer::PlayAudio(island_merge_audio);
    splitRutine = StartRoutine(SplitRoutine(0.5f, separation, 1.0f));
    co_await engine::WaitFor(splitRutine);
}

engine::Routine CameraControl::Open() {
    StopRoutine(splitRutine);
    splitRutine = StartRoutine(SplitRoutine(0.5f, separation, 0.0f));
    co_await engine::WaitFor(splitRutine);
}

void CameraControl::OpenImmediate() {
    StopRoutine(splitRutine);
    separation = 0;
    PlaceSplitCameras(0.0f);
}

void CameraControl::SetSingleCamera(bool single) {
    if (engine::Camera* c = cam_center.Get()) c->SetEnabled(single);
    if (engine::Camera* c = cam_01.Get()) c->SetEnabled(!single);
    if (engine::Camera* c = cam_02.Get()) c->SetEnabled(!single);
}

void CameraControl::TurnToward(const glm::vec3& worldPoint) {
    const glm::vec3 axis = transform().position();
    glm::vec3 want(worldPoint.x - axis.x, 0.0f, worldPoint.z - axis.z);
    if (glm::length(want) < 1e-4f) return;  // on the axis: every side sees it
    want = glm::normalize(want);
    // The views stand behind the pivot: toward them is its backward direction.
    auto toViews = [&](float rotation) {
        return engine::AngleAxis(gyroOffset.y - rotation, kUp) * glm::vec3(0.0f, 0.0f, -1.0f);
    };
    const glm::vec3 now = toViews(rotY_current_rotation);
    const float turn = glm::degrees(std::atan2(glm::cross(now, want).y, glm::dot(now, want)));
    // Whichever sense the rotation takes, the nearer of the two ends faces the point.
    const float a = rotY_current_rotation - turn, b = rotY_current_rotation + turn;
    m_turnTarget = glm::dot(toViews(a), want) >= glm::dot(toViews(b), want) ? a : b;
    m_turning = true;
}

void CameraControl::ShowIsland(bool shown) {
    m_islandShown = shown;
    // Each view leaves out the other's difference layer for good; only the shared ones switch.
    struct View {
        engine::Camera* camera;
        int ownDiffLayer;
    };
    for (const View& v : {View{cam_01.Get(), IslandLayers::kDiffViewB},
                          View{cam_02.Get(), IslandLayers::kDiffViewA},
                          View{cam_center.Get(), IslandLayers::kDiffViewB}}) {
        if (!v.camera) continue;
        for (int layer : {IslandLayers::kObjects, IslandLayers::kGround, v.ownDiffLayer})
            v.camera->SetLayerVisible(layer, shown);
    }
}

engine::Routine CameraControl::SplitRoutine(float time, float inicial, float val) {
    // The width of the start: the views slide by what was half a view when the merge began.
    const float w = HalfViewAlongSplit();
    if (!(split_duration > 0.0f) || !(time > 0.0f)) {
        separation = val;
        PlaceSplitCameras(w * separation);
        co_return;
    }
    float t = 0;
    while (t < split_duration) {
        t += world().time().deltaTime / time;
        separation = inicial + (val - inicial) * splitCurve.Evaluate(t / split_duration);
        PlaceSplitCameras(w * separation);
        co_await engine::NextFrame();
    }
}

}  // namespace twin
