/*
 * Solves each frame for the distance at which the island fits the free part of the view, then
 * offsets the camera's mount to reach it. It reads the camera's local pose and field of view in
 * LateUpdate, after the frame's Update calls.
 */
#include "game/menu/menu_camera_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/generation/island.h"

namespace twin {

void MenuCameraFit::LateUpdate() {
    engine::Camera* camera = cam.Get();
    if (!camera || camera->orthographic) return;
    if (!island) island = world().FindObjectOfType<Island>();
    const Island* record = island.Get();
    const float radius = record && record->radius > 0 ? record->radius : defaultRadius;
    const float aspect = std::max(camera->aspect(), 0.1f);
    const bool tall = aspect < 1.0f;
    const glm::vec2 centre = tall ? tallCentre : wideCentre;
    const float tanV = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float tanH = tanV * aspect;
    // The island must fit within the smaller half-extent left between its centre and the edges.
    const float across = tanH * 2.0f * std::min(centre.x, 1.0f - centre.x);
    const float upDown = tanV * 2.0f * std::min(centre.y, 1.0f - centre.y);
    // The larger distance wins. At a 60 degree view, aspect 16:9 and default settings, width needs
    // 8.5 / 0.739 = 11.5 and height 8 / 0.577 = 13.9, so 13.9 is used.
    const float need =
        std::max(radius * fitRadius / std::max(across, 0.05f), fitHeight / std::max(upDown, 0.05f));

    const glm::vec3 local = camera->transform().localPosition();
    const glm::vec3 toIsland = lookAt - local;
    const float now = glm::length(toIsland);
    if (now <= 0.0f) return;
    const glm::vec3 forward = toIsland / now;
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
    const glm::vec3 up = glm::cross(forward, right);
    // Back off (or come closer) along the view, then slide so the island sits at `centre`.
    const float d = need;
    // Moving the camera right shifts the island left: a centre.x of 0.36 gives 0.28 of the
    // half-width at distance d.
    const glm::vec3 offset = -forward * (d - now) + right * ((0.5f - centre.x) * 2.0f * tanH * d) +
                             up * ((0.5f - centre.y) * 2.0f * tanV * d);
    transform().SetLocalPosition(offset);
}

}  // namespace twin
