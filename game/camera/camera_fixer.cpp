/*
 * Start swaps the camera's viewport for a temporary one, and the first post-render event puts it
 * back and ends the component.
 */
#include "game/camera/camera_fixer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace twin {

void CameraFixer::Start() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Warning("CameraFixer: no Camera on '" + gameObject().name() +
                             "'; nothing to fix, removed");
        world().Destroy(this);
        return;
    }
    // Saved before the overwrite below, because the handler has no other copy to restore.
    orRect = camera->rect;
    camera->rect = glm::vec4(0.0f, 0.0f, 0.5f, 1.0f);
    m_rendered = camera->onPostRender.Subscribe(this, &CameraFixer::OnCameraRendered);
}

void CameraFixer::OnCameraRendered(engine::Camera& camera) {
    camera.rect = orRect;
    // Disconnected first, so a further render cannot reach this handler, however late the destroy
    // takes effect.
    m_rendered.Reset();
    world().Destroy(this);
}

}  // namespace twin
