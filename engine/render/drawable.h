// `Drawable`: the base of every component that puts something on screen (mesh, sprite, line,
// trail and particle renderers). It holds the material slots and the sorting order, and joins
// the renderer's list while enabled. Subclasses that override OnEnable/OnDisable call these.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/render_registry.h"

namespace engine {

class DrawList;

// A value that copies as its default (per-copy state that Instantiate must not share).
template <class T>
class ResetOnCopy {
public:
    ResetOnCopy() = default;
    ResetOnCopy(T value) : m_value(value) {}
    ResetOnCopy(const ResetOnCopy&) {}
    ResetOnCopy& operator=(const ResetOnCopy&) { return *this; }
    ResetOnCopy& operator=(T value) {
        m_value = value;
        return *this;
    }
    operator T() const { return m_value; }

private:
    T m_value{};
};

class Drawable : public Component {
public:
    // One draw per slot; empty or null slots use the subclass's default material.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    // Among transparent draws of one queue: lower first (behind), before distance.
    int sortingOrder = 0;

    std::shared_ptr<Material> sharedMaterial() const {
        return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
    }
    // Replaces the first slot.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of the first slot, made on the first call (a copy of this
    // component makes its own again); edits reach no other renderer.
    std::shared_ptr<Material> material();

    // World-space box around what it draws.
    virtual Bounds bounds() const = 0;
    // Renderer side: add this frame's draws for the list's camera.
    virtual void Collect(DrawList& list) = 0;

    void OnEnable() override;
    void OnDisable() override;
    ~Drawable() override;

protected:
    // The material of slot i, falling back to `fallback` for a missing one.
    Material& SlotMaterial(size_t i, const std::shared_ptr<Material>& fallback) const;

private:
    friend struct DrawableSlot;
    RegistrySlot m_slot;
    ResetOnCopy<bool> m_ownsMaterial;
};

}  // namespace engine
