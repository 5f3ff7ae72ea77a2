/*
 * Finds the mesh through the filter on the same object, keeps its local box and adds one draw per
 * material slot when the box is in view. Filter() feeds mesh(), which feeds localBounds();
 * bounds() and Collect() then carry that box into world space. The filter and the box are cached
 * in mutable fields, so const calls can update them.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/mesh.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_filter.h"

namespace engine {

MeshFilter* MeshRenderer::Filter() const {
    MeshFilter* f = m_filter.Get();
    // A cached filter counts only while it sits on this same object. When none is found, null is
    // stored and the next call searches again.
    if (!f || &f->gameObject() != &gameObject()) {
        f = GetComponent<MeshFilter>();
        m_filter = f;
    }
    return f;
}

const std::shared_ptr<Mesh>* MeshRenderer::mesh() const {
    MeshFilter* f = Filter();
    if (!f || !f->sharedMesh) return nullptr;
    // This points at the filter's own shared_ptr, so use it at once and do not store it.
    return &f->sharedMesh;
}

Bounds MeshRenderer::localBounds() const {
    const std::shared_ptr<Mesh>* m = mesh();
    if (!m) return {};
    const Mesh& mesh = **m;
    // From the vertices, keyed on the version: edited meshes rarely recalculate their bounds.
    if (m_boundsMesh != &mesh || m_boundsVersion != mesh.version()) {
        m_boundsMesh = &mesh;
        m_boundsVersion = mesh.version();
        m_localBounds = {};
        if (!mesh.vertices.empty()) {
            glm::vec3 lo = mesh.vertices[0], hi = mesh.vertices[0];
            for (const glm::vec3& v : mesh.vertices) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            m_localBounds.SetMinMax(lo, hi);
        }
    }
    return m_localBounds;
}

Bounds MeshRenderer::bounds() const {
    if (!mesh()) return Bounds(transform().position(), glm::vec3(0.0f));
    return TransformBounds(localBounds(), transform().localToWorldMatrix());
}

void MeshRenderer::Collect(DrawList& list) {
    const std::shared_ptr<Mesh>* m = mesh();
    if (!m || (*m)->triangles.empty() || (*m)->vertices.empty()) return;
    const glm::mat4& model = transform().localToWorldMatrix();
    Bounds world = TransformBounds(localBounds(), model);
    if (!list.Visible(world)) return;
    // At least one pass, so a renderer without materials still draws with the lit default.
    size_t slots = std::max<size_t>(1, sharedMaterials.size());
    for (size_t i = 0; i < slots; ++i) {
        list.AddMesh(*m, SlotMaterial(i, Material::DefaultLit()), nullptr, model, world, *this,
                     sortingOrder);
    }
}

}  // namespace engine
