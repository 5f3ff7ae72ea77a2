// `SelectionEffect`: the ring that marks the selected node, and the burst of a node just opened.
// The "_MainTex" offset of its first child's material runs from 0.6 (clear) to 0.2 (shown); the
// baked ring has no texture, so the material's opacity follows the same value. It owns its copy
// of that material and removes itself when hidden.
#pragma once

#include <memory>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Material;
}

namespace twin {

class SelectionEffect : public engine::ComponentOf<SelectionEffect> {
public:
    float duration = 1.0f;
    engine::AnimationCurve alpha_curve;
    float unlock_duration = 1.0f;

    engine::Routine Show();
    engine::Routine Hide();
    // Stops what runs and hides.
    void Close();
    // Starts the opening burst: the ring drops from tall to flat and fades.
    void UnlockEffect();
    engine::Routine Unlock();
    void GrabMat();
    float Offset() const { return m_offset; }

    void Update() override;

private:
    void SetOffset(float v);
    std::shared_ptr<engine::Material> my_mat;
    engine::Color m_color{1, 1, 1, 1};
    float m_offset = 0.6f;
};

}  // namespace twin
