// `TextShadow`: a darker copy of another label, drawn just under it and a little offset, so
// that a title floating over the sky reads at noon and at midnight alike. It follows the
// label's text, font and rectangle every frame (the label may move or change language).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace twin {

class TextShadow : public engine::ComponentOf<TextShadow> {
public:
    engine::Ref<engine::Text> source;
    glm::vec2 offset{3.0f, -4.0f};                   // canvas units
    engine::Color tint{0.05f, 0.07f, 0.14f, 0.55f};  // its alpha scales the label's

    void LateUpdate() override;
};

}  // namespace twin
