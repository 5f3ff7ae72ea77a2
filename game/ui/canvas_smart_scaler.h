// `CanvasSmartScaler`: shrinks UI containers on screens narrower than an ideal aspect ratio, so
// that a layout made for a wide screen still fits a phone held upright. Owns nothing.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace twin {

class CanvasSmartScaler : public engine::ComponentOf<CanvasSmartScaler> {
public:
    float idealAspectRatio = 16.0f / 9.0f;  // width over height
    engine::Ref<engine::Camera> cam;        // whose aspect is watched
    std::vector<engine::Ref<engine::GameObject>> canvasContainers;

    // The scale the containers take at this aspect: aspect / ideal, at most 1.
    static float ScaleFor(float aspect, float idealAspectRatio);

    void LateUpdate() override;

private:
    float last_cam_aspect = 0;
};

}  // namespace twin
