// The quest map's camera: `PinchCamera` keeps the zoom value (half the height the camera sees
// at the map, in world units) within its range from pinches and the wheel; `DragCamera` pans
// the rig with one finger; `ChallengeMapCamera` glides the rig to a selected node, tilts it by
// the zoom and selects the node under a press. All three sit on the camera; the rig is the
// camera's parent.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}

namespace twin {

class ChallengeMap;

class PinchCamera : public engine::ComponentOf<PinchCamera> {
public:
    float zoom = 14.0f;
    float zoomMin = 6.0f;
    float zoomMax = 32.0f;
    float lookUp = 0.0f;  // fraction of the half height the rig stands above the screen's middle

    void SetZoom(float value);
    void Start() override;
    void Update() override;

private:
    void Apply();
};

class DragCamera : public engine::ComponentOf<DragCamera> {
public:
    glm::vec2 panMin{-30.0f, -24.0f};  // rig x and z limits
    glm::vec2 panMax{30.0f, 24.0f};
    engine::Ref<PinchCamera> pinch;
    engine::Event<> onDrag;  // a frame in which a finger moved the map

    void Update() override;
};

class ChallengeMapCamera : public engine::ComponentOf<ChallengeMapCamera> {
public:
    static constexpr glm::vec3 kNoTarget{-1.0f, -1.0f, -1.0f};

    float angle_start = 0.0f;
    float angle_end = -50.0f;
    float angle_lerp_speed = 10.0f;
    engine::Ref<PinchCamera> pinch;
    engine::Ref<ChallengeMap> map;

    void SetPosCorrection(glm::vec3 pos, bool instant = false);
    void StopCorrectLocation();
    glm::vec3 Target() const { return pos_to; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float ZoomFraction() const;
    engine::Ref<engine::Camera> cam;
    float angle_lerp = 0.0f;
    glm::vec3 pos_to = kNoTarget;
    engine::ScopedConnection m_drag;
};

}  // namespace twin
