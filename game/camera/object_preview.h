// `ObjectPreview`: a small rig that shows one collectible: a copy of it fitted into the box of
// `cont`, and a camera on `camPivot` that circles it at a growing speed. The rig owns the copy;
// the look can switch to a "locked" or an "open" material.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class GameObject;
class Material;
}  // namespace engine

namespace twin {

class ObjectPreview : public engine::ComponentOf<ObjectPreview> {
public:
    engine::Ref<engine::GameObject> cont;  // its box collider's size is the fit box
    float rot_accel = 1.0f;
    float rot_max_speed = 10.0f;
    std::shared_ptr<engine::Material> locked_mat;
    std::shared_ptr<engine::Material> open_mat;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> camPivot;

    // Replaces the shown copy with one of `n` (its world-object behaviour removed), standing on
    // the bottom of the box and scaled to fit it.
    void SetObject(const engine::GameObject& n);
    void LockObject();
    void OpenObject();
    // Every renderer of the copy draws with `mat` (null: each keeps its own look).
    void ChangeMaterial(const std::shared_ptr<engine::Material>& mat);

    engine::GameObject* model() const { return m_model.Get(); }
    float rot_speed_value() const { return rot_speed; }

    void Update() override;

private:
    engine::Ref<engine::GameObject> m_model;
    float rot_speed = 0.0f;
};

}  // namespace twin
