// `Model`: a triangle soup with one colour per corner, what every mesh builder composes and
// the OBJ writer writes. Plain values: builders copy, transform and merge models freely.
// Fronts follow the engine's rule: cross(b - a, c - a) points out of the surface.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace meshkit {

using Rgb = glm::vec3;

struct Triangle {
    std::array<glm::vec3, 3> p;
    std::array<Rgb, 3> c;
};

struct Box3 {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
};

class Model {
public:
    std::vector<Triangle> triangles;

    // The corners in any order; the front is turned toward `outward`.
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                     const glm::vec3& outward, const Rgb& color);
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                     const glm::vec3& outward, const Rgb& ca, const Rgb& cb, const Rgb& cc);
    // Corners in order around the quad.
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec3& outward, const Rgb& color);
    // A convex polygon, corners in order around it, as a fan.
    void AddPolygon(const std::vector<glm::vec3>& ring, const glm::vec3& outward, const Rgb& color);

    Model& Add(const Model& other);
    // Mirrors keep their fronts outside.
    Model& Transform(const glm::mat4& m);
    Model& Translate(const glm::vec3& offset);
    Model& Scale(const glm::vec3& factors);
    Model& Scale(float factor) { return Scale(glm::vec3(factor)); }
    // Degrees, about the origin.
    Model& RotateX(float degrees);
    Model& RotateY(float degrees);
    Model& RotateZ(float degrees);
    Model& Paint(const Rgb& color);
    // Recolours each triangle from its centroid.
    Model& PaintBy(const std::function<Rgb(const glm::vec3& centroid, const Rgb& old)>& paint);
    // Moves every corner through `f`; corners that share a position move together.
    Model& Deform(const std::function<glm::vec3(const glm::vec3&)>& f);
    // Moves every distinct position by a small offset drawn from the position itself, so faces
    // that share a corner stay joined and the same input always gives the same output.
    Model& Wobble(const glm::vec3& amount, uint32_t seed);
    // Shifts faces a little lighter or darker each, for a hand-painted look.
    Model& Mottle(float amount, uint32_t seed);

    bool Empty() const { return triangles.empty(); }
    Box3 Bounds() const;
};

}  // namespace meshkit
