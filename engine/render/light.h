// `Light`: the sun of a scene, a directional light shining along its transform's +Z. The
// renderer lights every lit material with the strongest enabled light of the current world
// plus `RenderSettings::ambientLight`.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/render_registry.h"

namespace engine {

enum class LightType { Directional };

class Light : public ComponentOf<Light> {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    // Where the light travels (world space, unit length).
    glm::vec3 direction() const;
    // The colour reaching a face that looks straight at the light.
    glm::vec3 radiance() const { return glm::vec3(color.r, color.g, color.b) * intensity; }

    // The enabled light of the current world with the most radiance; null when there is none.
    static Light* Strongest();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    friend struct LightSlot;
    RegistrySlot m_slot;
};

}  // namespace engine
