/*
 * Keeps a drawable's first material slot and its place in the render registry: setting a shared
 * material clears the ownership flag, so the next material() call copies again, while enabling
 * joins the registry and disabling or destruction leaves it.
 */
#include "engine/render/drawable.h"

namespace engine {

struct DrawableSlot {
    static RegistrySlot& Of(Drawable* d) { return d->m_slot; }
};

void Drawable::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(material));
    } else {
        sharedMaterials.front() = std::move(material);
    }
    m_ownsMaterial = false;
}

std::shared_ptr<Material> Drawable::material() {
    if (!m_ownsMaterial) {
        std::shared_ptr<Material> source = sharedMaterial();
        // With an empty or null first slot the lit default is copied, so edits do not reach the
        // shared built-in.
        std::shared_ptr<Material> own = source ? source->Copy() : Material::DefaultLit()->Copy();
        if (sharedMaterials.empty()) {
            sharedMaterials.push_back(own);
        } else {
            sharedMaterials.front() = own;
        }
        m_ownsMaterial = true;
    }
    return sharedMaterials.front();
}

Material& Drawable::SlotMaterial(size_t i, const std::shared_ptr<Material>& fallback) const {
    if (i < sharedMaterials.size() && sharedMaterials[i]) return *sharedMaterials[i];
    return *fallback;
}

void Drawable::OnEnable() {
    m_slot.Join(RenderRegistry::Drawables(), this);
}

void Drawable::OnDisable() {
    m_slot.Leave(RenderRegistry::Drawables(), DrawableSlot::Of);
}

Drawable::~Drawable() {
    // May run after OnDisable, so Leave has to accept a slot that has already left.
    m_slot.Leave(RenderRegistry::Drawables(), DrawableSlot::Of);
}

}  // namespace engine
