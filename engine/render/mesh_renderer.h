// `MeshRenderer`: draws the mesh of the `MeshFilter` on its object with its materials (one
// draw per material slot). The mesh stays on the CPU here; the renderer keeps the GPU copy
// and follows `Mesh::version()`, so meshes edited every frame stay current.
#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/render/drawable.h"

namespace engine {

class Mesh;
class MeshFilter;

class MeshRenderer : public ComponentOf<MeshRenderer, Drawable> {
public:
    // The mesh's box through the object's transform; empty without a mesh.
    Bounds bounds() const override;
    // The box of the mesh in its own space (follows edits).
    Bounds localBounds() const;
    const std::shared_ptr<Mesh>* mesh() const;

    void Collect(DrawList& list) override;

private:
    MeshFilter* Filter() const;
    mutable Ref<MeshFilter> m_filter;
    mutable const Mesh* m_boundsMesh = nullptr;
    mutable uint64_t m_boundsVersion = 0;
    mutable Bounds m_localBounds;
};

}  // namespace engine
