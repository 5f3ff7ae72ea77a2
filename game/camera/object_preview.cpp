/*
 * Shows one collectible as a copy scaled to fit the box of `cont`, while a camera pivot turns
 * around it. `SetObject` drops the old copy, makes and strips a new one, then measures and places
 * it; `Update` only turns the pivot and raises the speed. A material set through `ChangeMaterial`
 * goes on the current copy alone, so a locked or open look must be applied again after each
 * `SetObject`.
 */
#include "game/camera/object_preview.h"

#include <algorithm>

#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/generation/mesh_loader_object.h"
#include "game/generation/world_object.h"

namespace twin {

namespace {

void SetLayerRecursively(engine::GameObject& o, int layer) {
    o.SetLayer(layer);
    for (int i = 0; i < o.transform().childCount(); ++i)
        SetLayerRecursively(o.transform().GetChild(i)->gameObject(), layer);
}

}  // namespace

void ObjectPreview::Update() {
    const float dt = world().time().deltaTime;
    if (engine::GameObject* pivot = camPivot.Get()) {
        // The yaw is read back from the pivot instead of being kept here, so a turn made elsewhere
        // carries on. Pitch and roll are dropped.
        const float yaw = engine::QuatToEuler(pivot->transform().rotation()).y;
        pivot->transform().SetRotation(engine::AngleAxis(yaw + rot_speed * dt, glm::vec3(0, 1, 0)));
    }
    rot_speed = std::min(rot_speed + rot_accel * dt, rot_max_speed);
}

void ObjectPreview::SetObject(const engine::GameObject& n) {
    if (engine::GameObject* old = m_model.Get()) world().Destroy(old);
    // Cleared before the early return, so without a box no copy is shown.
    m_model.Reset();
    engine::GameObject* box = cont.Get();
    if (!box) return;
    box->transform().SetRotation(engine::AngleAxis(180.0f, glm::vec3(0, 1, 0)));
    rot_speed = 0;

    engine::GameObject* copy = world().Instantiate(n, box);
    // A shown copy is a picture: no seeded start-up draws, no hops, nothing to tap. Switched
    // off rather than destroyed: a destroyed world object takes its parts' meshes with it.
    if (WorldObject* wo = copy->GetComponent<WorldObject>()) wo->SetEnabled(false);
    for (engine::Collider* c : copy->GetComponentsInChildren<engine::Collider>(true)) {
        c->SetEnabled(false);
        world().Destroy(c);
    }
    // Comes before the measuring, which skips renderers without a mesh.
    for (MeshLoaderObject* part : copy->GetComponentsInChildren<MeshLoaderObject>(true))
        part->Load();
    SetLayerRecursively(*copy, gameObject().layer());
    copy->transform().SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    copy->transform().SetLocalScale(glm::vec3(1.0f));
    m_model = copy;

    // Measured on the copy at the box's scale, so the fit does not depend on the template's
    // pose.
    engine::Bounds b;
    // The first mesh seeds the bounds, so a default-built box never enters the union.
    bool any = false;
    for (engine::MeshRenderer* r : copy->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!r->mesh() || !*r->mesh()) continue;
        if (!any) {
            b = r->bounds();
            any = true;
        } else {
            b.Encapsulate(r->bounds());
        }
    }
    auto* collider = box->GetComponent<engine::BoxCollider>();
    const glm::vec3 S = collider ? collider->size : glm::vec3(1.0f);
    const glm::vec3 boxScale = box->transform().lossyScale();
    // World bounds divided by the box's scale are in the same units as the collider's size.
    glm::vec3 size = any ? b.size() / glm::max(boxScale, glm::vec3(1e-6f)) : glm::vec3(1.0f);
    // A flat mesh would divide by zero below; with this floor its thin axis gets a huge ratio and
    // the others decide.
    size = glm::max(size, glm::vec3(1e-4f));
    // The tightest axis wins: a 2 x 4 x 1 copy in a 2 x 2 x 2 box has ratios 1, 0.5 and 2, so it
    // is scaled by 0.5.
    const float scale = std::min({S.x / size.x, S.y / size.y, S.z / size.z});
    // Stands on the bottom of the box: the copy's lowest point meets it.
    const float bottom = any ? (b.min().y - copy->transform().position().y) / boxScale.y : 0.0f;
    copy->transform().SetLocalScale(glm::vec3(scale));
    // With a box 2 high, a lowest point 1 below the pivot and scale 0.5, y is -1 + 0.5 = -0.5,
    // which puts that point at -1, the box's bottom.
    copy->transform().SetLocalPosition(glm::vec3(0.0f, -S.y / 2 - bottom * scale, 0.0f));
}

void ObjectPreview::ChangeMaterial(const std::shared_ptr<engine::Material>& mat) {
    engine::GameObject* copy = m_model.Get();
    if (!copy) return;
    for (engine::MeshRenderer* r : copy->GetComponentsInChildren<engine::MeshRenderer>(true))
        r->SetSharedMaterial(mat);
}

void ObjectPreview::LockObject() {
    ChangeMaterial(locked_mat);
}

void ObjectPreview::OpenObject() {
    ChangeMaterial(open_mat);
}

}  // namespace twin
