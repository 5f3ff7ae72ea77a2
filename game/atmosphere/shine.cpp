/*
 * Lays a shaft along the sun's direction each frame and turns its child to the camera's yaw. Start
 * looks up the camera and the sun and gives the child's filter a mesh only if it has none. Update
 * then copies the sun's rotation and writes the intensity that ShineChild turns into a slide. A
 * missing sun is searched for again every frame, but the camera is looked up only in Start.
 */
#include "game/atmosphere/shine.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/mesh.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "game/atmosphere/shine_child.h"

namespace twin {

std::shared_ptr<engine::Mesh> Shine::CreateMesh() const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "shine";
    mesh->vertices = {{-1.5f, 0.0f, 0.0f},  {1.5f, 0.0f, 0.0f},   {-1.5f, -25.0f, 0.0f},
                      {1.5f, -25.0f, 0.0f}, {-1.5f, 25.0f, 0.0f}, {1.5f, 25.0f, 0.0f}};
    mesh->triangles = {0, 1, 2, 1, 3, 2, 1, 0, 4, 1, 4, 5};
    mesh->colors = {c2, c2, c1, c1, c1, c1};
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}

void Shine::FindSun() {
    for (engine::GameObject* o : world().FindGameObjectsWithTag("SunLight")) {
        // Tagged objects without a light are passed over; the first that has one wins.
        if (engine::Light* light = o->GetComponent<engine::Light>()) {
            directional = light;
            return;
        }
    }
}

void Shine::Start() {
    if (engine::Camera* cam = engine::Camera::main()) lookAt = &cam->gameObject();
    FindSun();
    if (child) {
        engine::MeshFilter* filter = child->GetComponent<engine::MeshFilter>();
        if (filter && !filter->sharedMesh) filter->sharedMesh = CreateMesh();
    }
}

void Shine::Update() {
    if (!directional) FindSun();
    if (!directional) return;
    // The mesh is long in y, and the quarter turn about x lays that length along the light's local
    // z axis.
    transform().SetRotation(directional->transform().rotation() *
                            engine::EulerToQuat({-90.0f, 0.0f, 0.0f}));
    if (!child) return;
    const float ownYaw = transform().eulerAngles().y;
    // Without a camera the two yaws are equal, so the child gets no turn of its own.
    const float camYaw = lookAt ? lookAt->transform().eulerAngles().y : ownYaw;
    child->transform().SetLocalRotation(engine::EulerToQuat({0.0f, camYaw - ownYaw, 0.0f}));
    // Measured from the shaft's own yaw: 0 at angle_max_intensity and 1 opposite it. A yaw of 135
    // against 45 gives 90 / 180 = 0.5.
    child->intensity = std::fabs(engine::DeltaAngle(angle_max_intensity, ownYaw)) / 180.0f;
}

}  // namespace twin
