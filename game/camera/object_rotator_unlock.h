// `ObjectRotatorUnlock`: the unlock screen's pedestal rotator. Besides spinning like its base,
// it raises the object from below while turning it half a turn, grows the circle under it and
// fades the halo in, and plays the same animations backwards to lower it. It owns its private
// copy of the halo's material.
#pragma once

#include <memory>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/camera/object_rotator_touch.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace twin {

class MeshCircle;

class ObjectRotatorUnlock : public ObjectRotatorTouch {
public:
    engine::AnimationCurve object_rise_curve;      // height: 0 down, 1 up
    engine::AnimationCurve object_rise_rot_curve;  // turn: 0 half a turn away, 1 in place
    engine::AnimationCurve cirlce_appear_curve;    // circle scale
    engine::AnimationCurve halo_curve;             // halo value
    engine::Ref<MeshCircle> galleryCircle;
    float riseHeight = 3.0f;
    float objectTransitionTime = 1.5f;
    bool riseInverted = false;
    float circleDelayGrow = 0.0f;
    float circleDelayShrink = 0.0f;
    float riseDelay = 0.0f;
    float lowerDelay = 0.0f;
    engine::Ref<engine::MeshRenderer> haloRenderer;
    float startHaloValue = 0.6f;
    float endHaloValue = 0.2f;

    void Awake() override;

    // Start the circle, the halo and the rise; the handle ends with the rise.
    engine::RoutineHandle Rise();
    // Start the fall, the halo and the circle backwards; the handle ends with the circle.
    engine::RoutineHandle Lower();
    engine::Routine Grow(float delay, bool negative);
    engine::Routine ShowHalo(float delay, bool negative);
    engine::Routine RiseAnimation(float delay, bool negative);
    // The halo's texture offset runs from startHaloValue (v = 0) to endHaloValue (v = 1); the
    // baked halo has no texture, so its opacity follows the same value.
    void SetHaloValue(float value);

private:
    float X(float t, bool negative) const;
    std::shared_ptr<engine::Material> currentHaloMaterial;
    engine::Color m_haloColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace twin
