// `DrawList`: what one camera will draw this frame, gathered from the enabled drawables whose
// layer it sees and whose bounds touch its frustum, then sorted into batches (opaque repeats of
// a mesh and material share one instanced draw, the batches near to far; transparent back to
// front). Pure CPU work: the renderer turns the batches into GL calls; tests inspect them
// headless.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/core/color.h"
#include "engine/core/mesh.h"

namespace engine {

class Camera;
class Drawable;
class Material;
class Texture;

// The vertex every draw uses, interleaved.
struct GpuVertex {
    glm::vec3 position;
    glm::vec3 normal;
    uint8_t color[4];
    glm::vec2 uv;
};
static_assert(sizeof(GpuVertex) == 36);

void PackColor(const Color& c, uint8_t out[4]);

struct DrawItem {
    Material* material = nullptr;
    Texture* texture = nullptr;  // null: white
    std::shared_ptr<Mesh> mesh;  // null: a range of the list's world-space geometry
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    glm::mat4 model{1.0f};
    float viewDepth = 0.0f;  // distance along the camera's forward
    float groupDepth = 0.0f;  // opaque: the nearest viewDepth of its batch's items (Finish)
    int queue = 2000;
    int sortingOrder = 0;
    const Drawable* source = nullptr;
};

// Consecutive items drawn with one call: the same mesh and material, one instance each.
struct DrawBatch {
    uint32_t first = 0;
    uint32_t count = 0;
};

// An axis-aligned box through a matrix: the box around the transformed box.
Bounds TransformBounds(const Bounds& local, const glm::mat4& matrix);

class DrawList {
public:
    explicit DrawList(const Camera& camera);

    const Camera& camera() const { return *m_camera; }
    glm::vec3 cameraPosition() const { return m_position; }
    glm::vec3 cameraForward() const { return m_forward; }
    glm::vec3 cameraRight() const { return m_right; }
    glm::vec3 cameraUp() const { return m_up; }
    const glm::mat4& viewProjection() const { return m_viewProjection; }

    // Inside or touching the frustum. An empty box (size zero) counts as a point.
    bool Visible(const Bounds& worldBounds) const;

    void AddMesh(const std::shared_ptr<Mesh>& mesh, Material& material, Texture* texture,
                 const glm::mat4& model, const Bounds& worldBounds, const Drawable& source,
                 int sortingOrder = 0);

    // World-space geometry made for this camera (particles, lines, trails, sprites): append
    // vertices, then indices relative to `BaseVertex()` at the time, then one AddGeometry.
    std::vector<GpuVertex>& vertices() { return m_vertices; }
    std::vector<uint32_t>& indices() { return m_indices; }
    uint32_t BaseVertex() const { return static_cast<uint32_t>(m_vertices.size()); }
    uint32_t IndexCount() const { return static_cast<uint32_t>(m_indices.size()); }
    void AddGeometry(Material& material, Texture* texture, uint32_t firstIndex,
                     const glm::vec3& centre, const Drawable& source, int sortingOrder = 0);

    // Every enabled drawable of the current world this camera sees.
    void Gather();
    // Sorts the items, lays the world-space indices out in draw order, makes the batches.
    void Finish();

    const std::vector<DrawItem>& items() const { return m_items; }
    const std::vector<DrawBatch>& batches() const { return m_batches; }

private:
    const Camera* m_camera;
    glm::vec3 m_position, m_forward, m_right, m_up;
    glm::mat4 m_viewProjection;
    glm::vec4 m_planes[6];
    std::vector<DrawItem> m_items;
    std::vector<DrawBatch> m_batches;
    std::vector<GpuVertex> m_vertices;
    std::vector<uint32_t> m_indices;
};

}  // namespace engine
