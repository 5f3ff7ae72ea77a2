// `SingleCameraLight`: on a camera, switches `onLight` on and `offLight` off while that camera
// draws and puts both back afterwards, so a light is seen by one camera only. Missing lights
// are skipped.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace twin {

class SingleCameraLight : public engine::ComponentOf<SingleCameraLight> {
public:
    engine::Ref<engine::Light> onLight;
    engine::Ref<engine::Light> offLight;
    bool lastOnLightState = false;
    bool lastOffLightState = false;

    void OnPreCull();
    void OnPreRender();
    void OnPostRender();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ScopedConnection m_preCull, m_preRender, m_postRender;
};

}  // namespace twin
