// `Mesh`: triangle mesh data on the CPU (positions, normals, vertex colours, UVs, indices).
// Shared between the objects that show it through shared_ptr; the renderer uploads it and
// re-uploads whenever `version` changes (dynamic meshes edit their vertices every frame).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/core/color.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<Color> colors;  // empty: white
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> triangles;  // three indices per triangle
    bool dynamic = false;             // edited often: the renderer keeps a streaming buffer

    // Bump after editing any array, so the GPU copy follows.
    void MarkChanged() { ++m_version; }
    uint64_t version() const { return m_version; }

    Bounds bounds() const { return m_bounds; }
    void RecalculateBounds() {
        if (vertices.empty()) {
            m_bounds = {};
            return;
        }
        glm::vec3 lo = vertices[0], hi = vertices[0];
        for (const glm::vec3& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        m_bounds.SetMinMax(lo, hi);
    }
    // Smooth normals from the triangles; flat shading comes from unshared vertices per face.
    void RecalculateNormals() {
        normals.assign(vertices.size(), glm::vec3(0.0f));
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
        for (glm::vec3& n : normals) {
            float len = glm::length(n);
            n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
        }
        MarkChanged();
    }

private:
    uint64_t m_version = 1;
    Bounds m_bounds;
};

}  // namespace engine
