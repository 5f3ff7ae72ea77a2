/*
 * Registers enabled lights and picks the one that lights the current world by scanning the
 * registry for the highest summed radiance.
 */
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

struct LightSlot {
    static RegistrySlot& Of(Light* l) { return l->m_slot; }
};

glm::vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

Light* Light::Strongest() {
    World* world = World::Current();
    Light* best = nullptr;
    // Starting below zero lets a black light, with power 0, still win over null. On a tie the
    // light met first in the registry stays.
    float bestPower = -1.0f;
    for (Light* l : RenderRegistry::Lights()) {
        if (l->gameObject().world() != world) continue;
        glm::vec3 r = l->radiance();
        float power = r.x + r.y + r.z;
        if (power > bestPower) {
            best = l;
            bestPower = power;
        }
    }
    return best;
}

void Light::OnEnable() {
    m_slot.Join(RenderRegistry::Lights(), this);
}

void Light::OnDisable() {
    m_slot.Leave(RenderRegistry::Lights(), LightSlot::Of);
}

Light::~Light() {
    m_slot.Leave(RenderRegistry::Lights(), LightSlot::Of);
}

}  // namespace engine
