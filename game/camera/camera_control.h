// `CameraControl`: the in-game camera rig: turns, tilts, zooms and sways the two split views of
// the island, fits the zoom to each island, turns the views apart by a quest's angle and merges
// them at a level's end. On the yaw pivot; it refers to the rig's pivots and cameras, owns none.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

namespace twin {

class CameraSidePosition;
struct GeneratedIsland;

class CameraControl : public engine::ComponentOf<CameraControl> {
public:
    // Drags and pinches act only while true; while false the pitch eases to rotZ_defaultAngle
    // and the zoom to the largest size.
    bool allow_user_control = true;
    float rotY_boost_speed = 3;  // degrees per second squared while rotY_apply_boost
    bool rotY_apply_boost = false;
    engine::Ref<engine::GameObject> pivotX;   // pitch pivot, child of this yaw pivot
    engine::Ref<engine::GameObject> pivotX2;  // copies of pivotX's local pose, one per view
    engine::Ref<engine::GameObject> pivotX3;
    float rotZ_speed = 5;  // pitch per scaled pixel of vertical drag, per second
    float rotZ_Lerp_rate = 4;
    float rotZ_defaultAngle = 9.5f;
    float rotZ_min = 10;
    float rotZ_max = 25;
    engine::AnimationCurve splitCurve;   // merge easing over 0..1
    engine::Ref<engine::Camera> cam_01;  // left view
    engine::Ref<engine::Camera> cam_02;  // right view
    engine::Ref<engine::Camera> cam_center;
    engine::Ref<CameraSidePosition> cam_center_position;
    float split_duration = 2;       // in curve time: SplitRoutine's `time` scales it to seconds
    float elevation = 0;            // extra look height, animated by GoUp and GoDown
    bool correct_rotation = false;  // while true the yaw eases back to 0
    std::string island_merge_audio;
    std::string island_rotate_loop;
    engine::AnimationCurve island_rotate_intensity;  // spin volume over |speed| / 1200
    engine::Ref<engine::GameObject> sub_pivot_y_01;  // per-view yaw: +angle_modifier
    engine::Ref<engine::GameObject> sub_pivot_y_02;  // -angle_modifier
    glm::vec3 gyroOffset{0.0f};                      // y: yaw sway, z: pitch sway, x unused
    float gyroOffsetZ_min = -10;
    float gyroOffsetZ_max = 25;
    float gyroOffsetY_range = 25;
    float gyroSensitivity = 1;
    float angle_modifier_target = 0;  // for ApplyAngleModifier
    float zoom_ratio_lerp = 0;        // 0 fully zoomed out, 1 fully zoomed in
    float zoom_ratio_offset_y = 1;    // how far the look point drops at full zoom-in
    float offset_y = 3;
    float offset_y_to = 3;
    float change_angle_duration = 1;
    engine::AnimationCurve change_angle_curve;
    engine::AnimationCurve up_animation;
    float up_duration = 1;
    float up_top = 40;
    float orthoZoomSpeed = 0.5f;         // only decides whether a pinch counts as a use of zoom
    float orthoZoomSpeedMobile = 0.05f;  // orthographic size per pixel of finger distance
    float Zoom_Min = 7;
    float ZoomMaxMult = 1.15f;
    float Zoom_Max = 13;  // lower bound of the largest size

    // The zoom analytics event, once per rig, with its first-run prefix already applied; raised
    // right after it went to the analytics facade.
    static engine::Event<const std::string&> OnAnalyticsEvent;

    bool Is_split() const { return separation < 0.5f; }
    static float Rot_y_speed();
    float camCenterOffset() const;
    void camCenterOffset(float value);

    // Read-only views of the rig's private state (thunder, the bot and tests read them).
    float CurrentYawSpeed() const { return rotY_current_speed; }
    float CurrentYaw() const { return rotY_current_rotation; }
    float TargetPitch() const { return rotZ_current_rotation; }
    float Separation() const { return separation; }
    float AngleModifier() const { return angle_modifier; }
    float ZoomMax() const { return m_zoomMax; }
    bool SentZoomEvent() const { return sentZoomEvent; }
    // True on a portrait screen: the views sit one above the other (cam_01 on top), so that
    // each keeps an aspect near square instead of a sliver.
    bool Stacked() const { return m_stacked; }

    // Handler of OnIslandGenerated: fits the zoom range and look height.
    void HandleGeneratedIsland(const GeneratedIsland& generated);
    // The largest size for an island extent: fits the view's width on narrow views.
    void UpdateMaxZooom(float size);
    // Clamps an angle given in 0..360 form into a signed range, wrapping to the nearer bound.
    static float ClampAngle(float angle, float min, float max);

    engine::Routine ChangeAngleModifier(float change_angle_target);
    void ApplyAngleModifier();
    void RemoveAngleModifier();
    engine::Routine GoUp();
    engine::Routine GoDown();
    // Waits for full zoom-out, then merges the two views into one picture.
    engine::Routine Close();
    engine::Routine Open();
    void OpenImmediate();
    // true: only cam_center renders; false: only the two views render.
    void SetSingleCamera(bool single);
    // While an island is being built its pieces stand where the generator puts them: the views
    // leave the island's layers out until it is ready to fly in.
    void ShowIsland(bool shown);
    // Turns the views round the island until `worldPoint` faces them, as if the player had; a
    // drag takes over at once. The hint uses it so that its marker is never behind the island.
    void TurnToward(const glm::vec3& worldPoint);
    bool Turning() const { return m_turning; }
    bool IslandShown() const { return m_islandShown; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine SplitRoutine(float time, float inicial, float val);
    void UpdateZoom(float dt);
    void PlaceSplitCameras(float offset);
    // Half a view along the axis the views slide on when they merge.
    float HalfViewAlongSplit() const;
    void ApplyLayout();
    void CheckAuthoredValues();

    float rotY_current_speed = 0;
    float rotY_current_rotation = 0;
    float rotZ_current_rotation = 9.5f;
    engine::RoutineHandle splitRutine;
    float separation = 0;
    engine::Ref<engine::AudioSource> island_rotate_loop_source;
    glm::vec3 normal{0.0f};  // rest of the sway; never moved
    float angle_modifier = 0;
    float m_zoomMax = 13;
    float m_islandExtent = -1;  // the last island's extent, for a new fit after a resize
    float m_fittedAspect = 0;
    bool m_stacked = false;
    bool m_islandShown = true;
    bool m_turning = false;
    float m_turnTarget = 0;  // rotY_current_rotation to reach
    bool sentZoomEvent = false;
};

}  // namespace twin
