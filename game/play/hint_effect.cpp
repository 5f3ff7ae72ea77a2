/*
 * Keeps a marker circling a difference until that object is gone. SetObject takes the target and
 * sizes both orbits, then LateUpdate moves the marker through Step each frame. A single angle,
 * ownTime, drives the turn, the inner part's counter-spin and the outer part's rise.
 */
#include "game/play/hint_effect.h"

#include <cmath>

#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/trail_renderer.h"
#include "game/generation/world_object.h"

namespace twin {

void HintEffect::SetObject(WorldObject* wo) {
    if (!wo) return;
    target = &wo->gameObject();
    m_hadTarget = true;
    target_bound = {};
    if (auto* filter = wo->GetComponentInChildren<engine::MeshFilter>(true)) {
        if (filter->sharedMesh) target_bound = filter->sharedMesh->bounds();
    }
    // With the default settings and an object of radius 1, r is 2 + 1 * 1 = 3: the outer part sits
    // at 3 and the inner one at 3 * 0.4 = 1.2.
    float r = base_orbit_radius + wo->radius * world_object_size_Mult;
    if (rotator1) rotator1->transform().SetLocalPosition({r * (1 - roundness), 0, 0});
    if (rotator2) rotator2->transform().SetLocalPosition({r, 0, 0});
    Step(0);
    // Otherwise the trail would streak in from wherever the copy was made.
    if (trail) trail->Clear();
}

void HintEffect::Leave() {
    world().Destroy(&gameObject());
}

void HintEffect::LateUpdate() {
    // A marker that was never given a target stays alive; m_hadTarget tells it from one whose
    // target was destroyed.
    if (!target) {
        // The island went away under the marker: nothing is left to point at.
        if (m_hadTarget) Leave();
        return;
    }
    Step(world().time().deltaTime);
}

void HintEffect::Step(float dt) {
    if (!target) return;
    transform().SetPosition(target->transform().position() + target_bound.center);
    ownTime = std::fmod(ownTime + dt * orbit_speed, 360.0f);
    // fmod keeps the sign of its input, so a negative orbit_speed needs this step to stay in
    // range.
    if (ownTime < 0) ownTime += 360.0f;
    transform().SetLocalRotation(engine::AngleAxis(ownTime, {0, 1, 0}));
    if (rotator1)
        rotator1->transform().SetLocalRotation(engine::AngleAxis(-3 * ownTime, {0, 1, 0}));
    if (rotator2) {
        // Three waves per turn: at 150 degrees x is 30 / 120 = 0.25 and y is 0.5; y is 1 at 0
        // degrees and 0 at 60.
        float x = std::fmod(ownTime, 120.0f) / 120.0f;
        float y = std::fabs(x - 0.5f) * 2;
        glm::vec3 p = rotator2->transform().localPosition();
        p.y = riseCurve.Evaluate(y) * riseValue;
        rotator2->transform().SetLocalPosition(p);
    }
}

}  // namespace twin
