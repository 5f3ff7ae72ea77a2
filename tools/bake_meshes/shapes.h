// The modelling kit's primitives: low-poly solids built as `Model`s with their fronts outside.
// Every shape is closed unless said otherwise, stands on or is centred at the origin as noted,
// and takes its colours as arguments; callers place them with the `Model` transforms.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/bake_meshes/model.h"

namespace meshkit {

struct LatheStyle {
    int sides = 8;
    float angle = 0.0f;   // degrees: turns the first corner away from +X
    float jitter = 0.0f;  // each corner's radius varies by up to this fraction
    float lift = 0.0f;    // each corner's height varies by up to this many units
    uint32_t seed = 0;
};

// A solid of revolution about +Y. `profile` holds (radius, height) from the bottom up; a
// radius of 0 closes the shape there. One colour per profile segment, or one for all.
Model Lathe(const std::vector<glm::vec2>& profile, const std::vector<Rgb>& colors,
            const LatheStyle& style = {});
// Base centred on the origin, top at `height`.
Model Cylinder(float radius, float height, int sides, const Rgb& color);
Model Frustum(float bottomRadius, float topRadius, float height, int sides, const Rgb& color);
Model Cone(float radius, float height, int sides, const Rgb& color);
// Axis-aligned between two corners.
Model Block(const glm::vec3& min, const glm::vec3& max, const Rgb& color);
// Base centred on the origin, `size` across.
Model Box(const glm::vec3& size, const Rgb& color);
// Centred on the origin; subdivisions 0 (20 faces) or 1 (80 faces).
Model Icosphere(float radius, int subdivisions, const Rgb& color);
// A lumpy ball: an icosphere stretched to `radii` and wobbled by `roughness` of its size.
Model Blob(const glm::vec3& radii, int subdivisions, float roughness, uint32_t seed,
           const Rgb& color);
// A simple polygon in the XZ plane (x, z) raised from y0 to y1.
Model Prism(const std::vector<glm::vec2>& outline, float y0, float y1, const Rgb& color);
// A simple polygon in the XY plane (x, y) given `thickness` along Z, centred on z = 0.
Model Slab(const std::vector<glm::vec2>& outline, float thickness, const Rgb& color);
// A round tube along a polyline, closed at both ends; one radius per point or one for all.
Model Tube(const std::vector<glm::vec3>& path, const std::vector<float>& radii, int sides,
           const Rgb& color);
// A ring about +Y in the XZ plane.
Model Torus(float radius, float tubeRadius, int segments, int sides, const Rgb& color);
// A terrain patch: a low irregular dome about `radius` across its footprint, its rim just
// under the ground so it never floats on gentle slopes.
Model GroundPatch(float radius, uint32_t seed, const Rgb& color, float height = 0.06f);
// A cluster of pointed crystals or spikes growing from the origin along +Y, spread by
// `spreadDegrees`.
Model Spikes(int count, float length, float radius, float spreadDegrees, uint32_t seed,
             const Rgb& color, const Rgb& tip);

// Regular polygon corners in the XZ or XY plane.
std::vector<glm::vec2> RegularPolygon(int sides, float radius, float angleDegrees = 0.0f);

}  // namespace meshkit
