/*
 * Hooks three events of the camera on its object: pre-cull saves both lights' enabled flags and
 * switches them, pre-render switches them again, and post-render puts the saved flags back. The
 * flags are saved only in pre-cull, so that handler has to run first for the restore to be right.
 */
#include "game/atmosphere/single_camera_light.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

namespace twin {

void SingleCameraLight::OnEnable() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    // Without a camera nothing is subscribed; one added later is picked up at the next enable.
    if (!camera) return;
    m_preCull = camera->onPreCull.Subscribe([this](engine::Camera&) { OnPreCull(); });
    m_preRender = camera->onPreRender.Subscribe([this](engine::Camera&) { OnPreRender(); });
    m_postRender = camera->onPostRender.Subscribe([this](engine::Camera&) { OnPostRender(); });
}

void SingleCameraLight::OnDisable() {
    m_preCull.Reset();
    m_preRender.Reset();
    m_postRender.Reset();
}

void SingleCameraLight::OnPreCull() {
    if (engine::Light* on = onLight.Get()) {
        lastOnLightState = on->enabled();
        on->SetEnabled(true);
    }
    if (engine::Light* off = offLight.Get()) {
        lastOffLightState = off->enabled();
        off->SetEnabled(false);
    }
}

// Repeats the switch without saving: saving here would record the forced states, and OnPostRender
// would then restore those.
void SingleCameraLight::OnPreRender() {
    if (engine::Light* on = onLight.Get()) on->SetEnabled(true);
    if (engine::Light* off = offLight.Get()) off->SetEnabled(false);
}

void SingleCameraLight::OnPostRender() {
    if (engine::Light* on = onLight.Get()) on->SetEnabled(lastOnLightState);
    if (engine::Light* off = offLight.Get()) off->SetEnabled(lastOffLightState);
}

}  // namespace twin
