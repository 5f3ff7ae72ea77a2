/*
 * Builds flat-shaded meshes triangle by triangle, with the primitives written on top of the same
 * two add methods. Each triangle gets three vertices of its own and is wound to agree with the
 * outward direction passed in, so callers need only a rough outward vector. The geometry gathers
 * in m_mesh until Build() hands that mesh over and starts a new one.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace engine {

void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec3& outward, const Color& color) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // The cross product follows the order a, b, c; if it points against `outward`, b and c swap
    // and the normal is negated. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1), so an outward of
    // (0,0,-1) flips the triangle.
    bool flip = glm::dot(n, outward) < 0.0f;
    const glm::vec3& second = flip ? c : b;
    const glm::vec3& third = flip ? b : c;
    float len = glm::length(n);
    // A triangle without area has no direction of its own, so it gets an up normal instead of a
    // division by zero. It is still added.
    glm::vec3 normal = len > 0.0f ? (flip ? -n : n) / len : glm::vec3(0, 1, 0);
    Mesh& m = *m_mesh;
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const glm::vec3* p : {&a, &second, &third}) {
        m.vertices.push_back(*p);
        m.normals.push_back(normal);
        m.colors.push_back(color);
        m.uv.push_back(glm::vec2(0.0f));
        m.triangles.push_back(base++);
    }
}

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                          const glm::vec3& d, const glm::vec3& outward, const Color& color) {
    // Split along the a-c diagonal; if the corners are not in one plane, the halves get different
    // normals.
    AddTriangle(a, b, c, outward, color);
    AddTriangle(c, d, a, outward, color);
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
    std::shared_ptr<Mesh> out = std::move(m_mesh);
    // m_mesh is null after the move, and the next AddTriangle dereferences it.
    m_mesh = std::make_shared<Mesh>();
    out->name = std::move(name);
    out->RecalculateBounds();
    out->MarkChanged();
    return out;
}

std::shared_ptr<Mesh> MeshBuilder::Box(const glm::vec3& size, const Color& color) {
    MeshBuilder b;
    glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            // The face's other two axes in cyclic order: for axis 1 they are 2 and 0. With size 2
            // the +Y face sits at y = 1 and its corners run over z and x from -1 to 1.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 corners[4];
            const float su[4] = {-1, 1, 1, -1};
            const float sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                corners[k][axis] = sign * h[axis];
                corners[k][u] = su[k] * h[u];
                corners[k][v] = sv[k] * h[v];
            }
            b.AddQuad(corners[0], corners[1], corners[2], corners[3], n, color);
        }
    }
    return b.Build("Box");
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int sides, const Color& color) {
    MeshBuilder b;
    sides = std::max(3, sides);
    glm::vec3 apex(0.0f, height, 0.0f);
    for (int i = 0; i < sides; ++i) {
        float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        glm::vec3 p0(radius * std::cos(a0), 0.0f, radius * std::sin(a0));
        glm::vec3 p1(radius * std::cos(a1), 0.0f, radius * std::sin(a1));
        glm::vec3 mid = (p0 + p1) * 0.5f;
        // The middle of the base edge points away from the axis, which is enough to choose the
        // outer side.
        b.AddTriangle(apex, p1, p0, glm::vec3(mid.x, 0.0f, mid.z), color);
        b.AddTriangle(glm::vec3(0.0f), p0, p1, glm::vec3(0, -1, 0), color);
    }
    return b.Build("Cone");
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int sides, const Color& top,
                                            const Color& side) {
    MeshBuilder b;
    sides = std::max(3, sides);
    glm::vec3 up(0.0f, height, 0.0f);
    for (int i = 0; i < sides; ++i) {
        float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        glm::vec3 p0(radius * std::cos(a0), 0.0f, radius * std::sin(a0));
        glm::vec3 p1(radius * std::cos(a1), 0.0f, radius * std::sin(a1));
        glm::vec3 out = (p0 + p1) * 0.5f;
        b.AddQuad(p0, p1, p1 + up, p0 + up, out, side);
        b.AddTriangle(up, p0 + up, p1 + up, glm::vec3(0, 1, 0), top);
        b.AddTriangle(glm::vec3(0.0f), p0, p1, glm::vec3(0, -1, 0), side);
    }
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::Quad(const Color& color) {
    MeshBuilder b;
    b.AddQuad({-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f},
              {0, 0, -1}, color);
    std::shared_ptr<Mesh> mesh = b.Build("Quad");
    // UVs come from the final positions because AddTriangle may have swapped corners: (-0.5, -0.5)
    // becomes (0, 0) and (0.5, 0.5) becomes (1, 1).
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        mesh->uv[i] = glm::vec2(mesh->vertices[i]) + glm::vec2(0.5f);
    }
    return mesh;
}

}  // namespace engine
