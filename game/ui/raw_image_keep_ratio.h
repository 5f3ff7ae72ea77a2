// `RawImageKeepAspect`: keeps a picture's proportions inside its rectangle by widening the
// picture's texture rectangle on its short side; the whole texture stays visible, centred.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class RawImage;
class Texture;
}  // namespace engine

namespace twin {

class RawImageKeepAspect : public engine::ComponentOf<RawImageKeepAspect> {
public:
    // The texture rectangle that shows a texture of aspect `textureAspect` whole in a rectangle
    // of aspect `rectAspect`, starting from `uv`.
    static engine::UiRect Fit(engine::UiRect uv, float textureAspect, float rectAspect);

    void Update() override;

private:
    engine::Ref<engine::RawImage> _rawImage;  // on the same object, found on first use
    std::weak_ptr<engine::Texture> lastTexture;
    bool m_fitted = false;
};

}  // namespace twin
