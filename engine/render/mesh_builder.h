// `MeshBuilder`: flat-shaded, vertex-coloured meshes made in code (one normal per face,
// vertices unshared), plus a few primitives for tools, tests and placeholders. Faces are
// wound so their front looks along the given outward direction (see material.h).
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/mesh.h"

namespace engine {

class MeshBuilder {
public:
    // A face seen from the side `outward` points to; the order of a, b, c does not matter.
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                     const glm::vec3& outward, const Color& color);
    // Corners in order around the quad.
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec3& outward, const Color& color);
    // The mesh so far, with bounds; the builder starts empty again.
    std::shared_ptr<Mesh> Build(std::string name);

    // Centred on the origin.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size, const Color& color);
    // Base centred on the origin, apex at +Y `height`.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int sides, const Color& color);
    // Base centred on the origin, top at +Y `height`; top and side colours apart.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides, const Color& top,
                                          const Color& side);
    // A 1x1 square in the XY plane facing -Z, with UVs 0..1.
    static std::shared_ptr<Mesh> Quad(const Color& color);

private:
    std::shared_ptr<Mesh> m_mesh = std::make_shared<Mesh>();
};

}  // namespace engine
