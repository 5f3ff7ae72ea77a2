// `HintEffect`: the marker a hint puts on a difference: two parts orbiting the target's mesh
// centre, the outer one rising and falling and leaving a trail. One copy per hint, made by the
// hint button from its template and destroyed when the hinted difference is found.
#pragma once

#include "engine/core/animation_curve.h"
#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class TrailRenderer;
}

namespace twin {

class WorldObject;

class HintEffect : public engine::ComponentOf<HintEffect> {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::TrailRenderer> trail;
    engine::Ref<engine::GameObject> rotator1;  // inner part
    engine::Ref<engine::GameObject> rotator2;  // outer part, with the trail
    float orbit_speed = 0;                     // degrees per second
    float base_orbit_radius = 2;
    float roundness = 0.6f;  // the inner part orbits at (1 - roundness) of the outer radius
    float world_object_size_Mult = 1;
    float riseValue = 0;
    engine::AnimationCurve riseCurve;  // over a triangle wave 0..1

    void SetObject(WorldObject* wo);
    // Removes the effect.
    void Leave();

    void LateUpdate() override;

private:
    void Step(float dt);

    engine::Bounds target_bound;  // the target mesh's local bounds
    float ownTime = 0;            // orbit angle, 0 <= ownTime < 360
    bool m_hadTarget = false;
};

}  // namespace twin
