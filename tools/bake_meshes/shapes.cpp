/*
 * Builds solids as new Model values from a few numbers, outlines or paths, with y as the height
 * axis. Cylinder, Frustum, Cone and the crystals in Spikes are profiles handed to Lathe, while
 * Slab reworks Prism and Blob reworks Icosphere. The builders compute corner positions first, then
 * add faces together with a vector pointing away from the solid. Nothing is shared between calls:
 * random variation comes from an Rng or a Wobble seeded by the caller's arguments, so the order of
 * the random draws is part of each shape.
 */
#include "tools/bake_meshes/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "tools/bake_meshes/rng.h"

namespace meshkit {
namespace {

constexpr float kTau = glm::two_pi<float>();

// Shoelace sum: positive for counter-clockwise, negative for clockwise. The square (0,0), (1,0),
// (1,1), (0,1) adds 0 + 1 + 1 + 0 and returns 1. An empty list skips the loop, so the modulo by
// zero is never reached.
float SignedArea(const std::vector<glm::vec2>& poly) {
    float a = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2& p = poly[i];
        const glm::vec2& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5f * a;
}

// Twice the signed area of triangle abc: positive when c lies to the left of the line from a to b,
// zero when the three are in line.
float Cross2(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Needs a, b, c counter-clockwise, which the corner test in Triangulate establishes before
// calling. Points on an edge count as inside, so a vertex touching a candidate ear blocks it.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a simple polygon given counter-clockwise; returns index triples.
std::vector<std::array<int, 3>> Triangulate(const std::vector<glm::vec2>& poly) {
    std::vector<std::array<int, 3>> out;
    // Indices of the corners not yet clipped, in outline order. Each clip removes one, so n
    // corners give n - 2 triangles: for a square, (3,0,1) is clipped first and (1,2,3) is what
    // remains.
    std::vector<int> left(poly.size());
    for (size_t i = 0; i < poly.size(); ++i)
        left[i] = static_cast<int>(i);
    int guard = 0;
    while (left.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const int ia = left[(i + left.size() - 1) % left.size()];
            const int ib = left[i];
            const int ic = left[(i + 1) % left.size()];
            const glm::vec2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
            if (Cross2(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (int j : left) {
                if (j == ia || j == ib || j == ic) continue;
                if (InTriangle(poly[j], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.push_back({ia, ib, ic});
            // Only the ear's middle corner goes; its neighbours stay and may become ears
            // themselves, so the scan restarts on the shortened list.
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: give up on what is left rather than loop
    }
    // The last three corners need no ear test. Inputs with fewer than three corners, and polygons
    // abandoned above, do not get here with exactly three left and add nothing.
    if (left.size() == 3) out.push_back({left[0], left[1], left[2]});
    return out;
}

std::vector<glm::vec2> CounterClockwise(std::vector<glm::vec2> poly) {
    if (SignedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
    return poly;
}

}  // namespace

// Corners run counter-clockwise for a positive radius, the first at angleDegrees. The radius
// reaches the corners, not the flats: 4 sides at 45 degrees give an axis-aligned square with
// half-width 0.707 * radius.
std::vector<glm::vec2> RegularPolygon(int sides, float radius, float angleDegrees) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < sides; ++i) {
        const float a = glm::radians(angleDegrees) + kTau * static_cast<float>(i) / sides;
        out.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return out;
}

// Spins a profile of (radius, height) points around the y axis: one ring per point, then one band
// of faces per pair of neighbouring points. Draw the profile bottom to top, starting and ending at
// radius 0 if the solid should be closed.
Model Lathe(const std::vector<glm::vec2>& profile, const std::vector<Rgb>& colors,
            const LatheStyle& style) {
    Model m;
    const int n = std::max(3, style.sides);
    Rng rng(style.seed + 17u);
    std::vector<std::vector<glm::vec3>> rings;
    for (const glm::vec2& pr : profile) {
        std::vector<glm::vec3> ring;
        // A point on the axis becomes a single shared vertex instead of n coincident ones, and the
        // ring size of 1 is what later selects triangles over quads.
        if (pr.x <= 0.0f) {
            ring.emplace_back(0.0f, pr.y + rng.Spread(style.lift), 0.0f);
        } else {
            for (int j = 0; j < n; ++j) {
                const float a = glm::radians(style.angle) + kTau * static_cast<float>(j) / n;
                // The draws happen even when jitter and lift are 0; Spread then returns 0 and the
                // ring stays exact.
                const float r = pr.x * (1.0f + rng.Spread(style.jitter));
                ring.emplace_back(r * std::cos(a), pr.y + rng.Spread(style.lift), r * std::sin(a));
            }
        }
        rings.push_back(std::move(ring));
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const glm::vec2 d = profile[i + 1] - profile[i];
        // Repeated profile points have no direction to take a normal from, so their band is
        // dropped.
        if (glm::length(d) < 1e-6f) continue;
        // Colours go by band, not by point, and the last one repeats: three bands with a single
        // colour all use it, and no colours at all means white.
        const Rgb& color = colors.empty() ? Rgb(1.0f) : colors[std::min(i, colors.size() - 1)];
        const std::vector<glm::vec3>& lo = rings[i];
        const std::vector<glm::vec3>& hi = rings[i + 1];
        if (lo.size() == 1 && hi.size() == 1) continue;
        for (int j = 0; j < n; ++j) {
            const int k = (j + 1) % n;
            const float mid = glm::radians(style.angle) + kTau * (static_cast<float>(j) + 0.5f) / n;
            // Uses the angle halfway between corners j and k, so the vector faces straight out of
            // the flat side. In Cylinder, the first band has d = (radius, 0) and points down, the
            // wall has d = (0, height) and points along radial, and the last has d = (-radius, 0)
            // and points up.
            const glm::vec3 radial(std::cos(mid), 0.0f, std::sin(mid));
            // Profile normal (dy, -dr): outward for a profile drawn bottom to top.
            const glm::vec3 outward = radial * d.y + glm::vec3(0, -d.x, 0);
            if (lo.size() == 1) {
                m.AddTriangle(lo[0], hi[j], hi[k], outward, color);
            } else if (hi.size() == 1) {
                m.AddTriangle(lo[j], lo[k], hi[0], outward, color);
            } else {
                m.AddQuad(lo[j], lo[k], hi[k], hi[j], outward, color);
            }
        }
    }
    return m;
}

Model Cylinder(float radius, float height, int sides, const Rgb& color) {
    return Lathe({{0, 0}, {radius, 0}, {radius, height}, {0, height}}, {color}, {sides});
}

Model Frustum(float bottomRadius, float topRadius, float height, int sides, const Rgb& color) {
    return Lathe({{0, 0}, {bottomRadius, 0}, {topRadius, height}, {0, height}}, {color}, {sides});
}

Model Cone(float radius, float height, int sides, const Rgb& color) {
    return Lathe({{0, 0}, {radius, 0}, {0, height}}, {color}, {sides});
}

// The outward vectors are fixed per face, so each component of lo must be below that of hi, or
// they would point into the block.
Model Block(const glm::vec3& lo, const glm::vec3& hi, const Rgb& color) {
    Model m;
    // Corners 0 to 3 go round the lo.z face and 4 to 7 repeat the same order at hi.z, so corner i
    // + 4 sits directly across from corner i.
    const glm::vec3 c[8] = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
    };
    m.AddQuad(c[0], c[1], c[2], c[3], {0, 0, -1}, color);
    m.AddQuad(c[5], c[4], c[7], c[6], {0, 0, 1}, color);
    m.AddQuad(c[4], c[0], c[3], c[7], {-1, 0, 0}, color);
    m.AddQuad(c[1], c[5], c[6], c[2], {1, 0, 0}, color);
    m.AddQuad(c[3], c[2], c[6], c[7], {0, 1, 0}, color);
    m.AddQuad(c[4], c[5], c[1], c[0], {0, -1, 0}, color);
    return m;
}

// Stands on y = 0, centred in x and z: size (2, 1, 2) spans (-1, 0, -1) to (1, 1, 1).
Model Box(const glm::vec3& size, const Rgb& color) {
    return Block({-size.x / 2, 0, -size.z / 2}, {size.x / 2, size.y, size.z / 2}, color);
}

// Starts from the 20 faces of an icosahedron and splits each triangle into four per subdivision,
// so 2 subdivisions give 320 faces.
Model Icosphere(float radius, int subdivisions, const Rgb& color) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& p : v)
        p = glm::normalize(p);
    std::vector<std::array<int, 3>> f = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int s = 0; s < subdivisions; ++s) {
        // Midpoints already made at this level, keyed by the edge's ends in sorted order. Two
        // triangles sharing an edge walk it in opposite directions, and the sorting lets both find
        // the same vertex.
        std::map<std::pair<int, int>, int> mids;
        auto mid = [&](int a, int b) {
            auto key = std::minmax(a, b);
            auto it = mids.find(key);
            if (it != mids.end()) return it->second;
            // Normalizing pushes the midpoint from the flat edge out to the unit sphere; without
            // it subdivision would add faces but no roundness.
            v.push_back(glm::normalize(v[a] + v[b]));
            const int id = static_cast<int>(v.size()) - 1;
            mids[key] = id;
            return id;
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& tri : f) {
            const int a = mid(tri[0], tri[1]), b = mid(tri[1], tri[2]), c = mid(tri[2], tri[0]);
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        f = std::move(next);
    }
    Model m;
    for (const auto& tri : f) {
        const glm::vec3 a = v[tri[0]] * radius, b = v[tri[1]] * radius, c = v[tri[2]] * radius;
        // The sphere is centred on the origin, so the sum of the corners already points outward.
        m.AddTriangle(a, b, c, a + b + c, color);
    }
    return m;
}

Model Blob(const glm::vec3& radii, int subdivisions, float roughness, uint32_t seed,
           const Rgb& color) {
    Model m = Icosphere(1.0f, subdivisions, color);
    // Wobble runs while the radius is still 1, so Scale stretches its effect along with the shape
    // and roughness acts relative to each radius.
    m.Wobble(glm::vec3(roughness), seed);
    m.Scale(radii);
    return m;
}

Model Prism(const std::vector<glm::vec2>& outline, float y0, float y1, const Rgb& color) {
    Model m;
    // Both the wall normals and Triangulate depend on this winding, so callers may pass the
    // outline either way round.
    const std::vector<glm::vec2> poly = CounterClockwise(outline);
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2& a = poly[i];
        const glm::vec2& b = poly[(i + 1) % n];
        const glm::vec2 e = b - a;
        // Counter-clockwise in (x, z): the outside is to the right of each edge.
        const glm::vec3 outward(e.y, 0.0f, -e.x);
        m.AddQuad({a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}, outward, color);
    }
    for (const auto& tri : Triangulate(poly)) {
        const glm::vec2 &a = poly[tri[0]], &b = poly[tri[1]], &c = poly[tri[2]];
        // Both caps list their corners in the same order; the outward vector tells which one faces
        // up and which down.
        m.AddTriangle({a.x, y1, a.y}, {b.x, y1, b.y}, {c.x, y1, c.y}, {0, 1, 0}, color);
        m.AddTriangle({a.x, y0, a.y}, {b.x, y0, b.y}, {c.x, y0, c.y}, {0, -1, 0}, color);
    }
    return m;
}

Model Slab(const std::vector<glm::vec2>& outline, float thickness, const Rgb& color) {
    Model m = Prism(outline, -thickness / 2, thickness / 2, color);
    // (x, y, z) -> (x, z, y): the outline's second axis becomes height.
    glm::mat4 swap(1.0f);
    // GLM matrices are indexed by column, so these two lines say where the y and z axes go. The
    // thickness ends up centred on z = 0: 0.2 spans -0.1 to 0.1.
    swap[1] = glm::vec4(0, 0, 1, 0);
    swap[2] = glm::vec4(0, 1, 0, 0);
    m.Transform(swap);
    return m;
}

Model Tube(const std::vector<glm::vec3>& path, const std::vector<float>& radii, int sides,
           const Rgb& color) {
    Model m;
    if (path.size() < 2) return m;
    const size_t n = path.size();
    // One radius per path point; a shorter list repeats its last value.
    auto radius = [&](size_t i) {
        return radii.empty() ? 0.05f : radii[std::min(i, radii.size() - 1)];
    };
    std::vector<glm::vec3> tangents(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 a = path[i > 0 ? i - 1 : 0];
        const glm::vec3 b = path[i + 1 < n ? i + 1 : n - 1];
        // The direction at a point runs from its previous to its next neighbour, which splits the
        // bend evenly; the ends use their single segment. Those two points must differ, since a
        // zero vector cannot be normalized.
        tangents[i] = glm::normalize(b - a);
    }
    // The starting normal must not be parallel to the first tangent, or the projection below would
    // leave nothing to normalize. A vertical path therefore starts from x instead of y.
    glm::vec3 normal = std::abs(tangents[0].y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    std::vector<std::vector<glm::vec3>> rings;
    for (size_t i = 0; i < n; ++i) {
        // Each ring reuses the previous ring's normal, flattened against the new tangent, so
        // corner j lines up from ring to ring and the tube does not twist.
        normal = glm::normalize(normal - glm::dot(normal, tangents[i]) * tangents[i]);
        const glm::vec3 binormal = glm::cross(tangents[i], normal);
        std::vector<glm::vec3> ring;
        for (int j = 0; j < sides; ++j) {
            const float a = kTau * static_cast<float>(j) / sides;
            ring.push_back(path[i] + radius(i) * (std::cos(a) * normal + std::sin(a) * binormal));
        }
        rings.push_back(std::move(ring));
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        for (int j = 0; j < sides; ++j) {
            const int k = (j + 1) % sides;
            const glm::vec3 centre = (path[i] + path[i + 1]) * 0.5f;
            const glm::vec3 face =
                (rings[i][j] + rings[i][k] + rings[i + 1][j] + rings[i + 1][k]) * 0.25f;
            m.AddQuad(rings[i][j], rings[i][k], rings[i + 1][k], rings[i + 1][j], face - centre,
                      color);
        }
    }
    m.AddPolygon(rings.front(), -tangents.front(), color);
    m.AddPolygon(rings.back(), tangents.back(), color);
    return m;
}

Model Torus(float radius, float tubeRadius, int segments, int sides, const Rgb& color) {
    Model m;
    // Indices are not wrapped: s + 1 == segments gives a full turn and lands back on the first
    // ring, up to float rounding. The centre pointer may be null when only the surface point is
    // wanted.
    auto at = [&](int s, int j, glm::vec3* centre) {
        const float a = kTau * static_cast<float>(s) / segments;
        const float b = kTau * static_cast<float>(j) / sides;
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        if (centre) *centre = dir * radius;
        return dir * (radius + tubeRadius * std::cos(b)) +
               glm::vec3(0, tubeRadius * std::sin(b), 0);
    };
    for (int s = 0; s < segments; ++s) {
        for (int j = 0; j < sides; ++j) {
            glm::vec3 c0, c1;
            const glm::vec3 a = at(s, j, &c0), b = at(s + 1, j, &c1), c = at(s + 1, j + 1, nullptr),
                            d = at(s, j + 1, nullptr);
            const glm::vec3 face = (a + b + c + d) * 0.25f;
            m.AddQuad(a, b, c, d, face - (c0 + c1) * 0.5f, color);
        }
    }
    return m;
}

Model GroundPatch(float radius, uint32_t seed, const Rgb& color, float height) {
    Model m;
    Rng rng(seed);
    const int n = 11;
    const float phase = rng.Range(0.0f, kTau);
    const int lobes = rng.Int(2, 3);
    std::vector<float> edge(n);
    for (int j = 0; j < n; ++j) {
        const float a = kTau * static_cast<float>(j) / n;
        // Each rim distance is drawn once and reused by all three rings, so skirt and shoulder
        // follow the same outline. It stays within about 0.78 to 1.22 of radius.
        edge[j] = radius * (1.0f + 0.14f * std::sin(lobes * a + phase) + rng.Spread(0.08f));
    }
    // Rings from the rim inward: skirt under the ground, rim, shoulder; then the centre.
    const float scale[3] = {1.1f, 1.0f, 0.55f};
    // The shoulder sits at 0.8 of height and later varies by 0.2 of it, so for height 0.5 it lies
    // between 0.3 and 0.5 and does not rise above the centre.
    const float lift[3] = {-0.06f, 0.012f, height * 0.8f};
    std::vector<std::vector<glm::vec3>> rings(3);
    for (int r = 0; r < 3; ++r) {
        for (int j = 0; j < n; ++j) {
            const float a = kTau * static_cast<float>(j) / n;
            const float d = edge[j] * scale[r];
            rings[r].emplace_back(d * std::cos(a),
                                  lift[r] + (r == 2 ? rng.Spread(height * 0.2f) : 0.0f),
                                  d * std::sin(a));
        }
    }
    // The centre shifts by at most a tenth of radius per axis, well inside the shoulder, whose
    // corners are at least 0.55 * 0.78 = 0.43 of radius out.
    const glm::vec3 top(rng.Spread(radius * 0.1f), height, rng.Spread(radius * 0.1f));
    for (int r = 0; r < 2; ++r) {
        for (int j = 0; j < n; ++j) {
            const int k = (j + 1) % n;
            m.AddQuad(rings[r][j], rings[r][k], rings[r + 1][k], rings[r + 1][j], {0, 1, 0}, color);
        }
    }
    for (int j = 0; j < n; ++j)
        m.AddTriangle(rings[2][j], rings[2][(j + 1) % n], top, {0, 1, 0}, color);
    return m;
}

// A cluster of six-sided crystals around the origin: the first is full size and nearly upright,
// the others are smaller and lean out around it.
Model Spikes(int count, float length, float radius, float spreadDegrees, uint32_t seed,
             const Rgb& color, const Rgb& tip) {
    Model m;
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const float len = length * (i == 0 ? 1.0f : rng.Range(0.45f, 0.85f));
        const float r = radius * (i == 0 ? 1.0f : rng.Range(0.55f, 0.85f));
        // Widest at y = 0, with a short point below to sink into the ground. Of the three bands
        // only the last, from 0.72 of the length up, takes the tip colour.
        Model crystal = Lathe({{0, -r * 0.6f}, {r, 0}, {r * 0.9f, len * 0.72f}, {0, len}},
                              {color, color, tip}, {6, rng.Range(0.0f, 60.0f)});
        // With spreadDegrees 40 the first crystal leans 0 to 10 degrees and the others 14 to 40.
        const float tilt = i == 0 ? rng.Range(0.0f, spreadDegrees * 0.25f)
                                  : rng.Range(spreadDegrees * 0.35f, spreadDegrees);
        // Lean first, then turn: RotateY gives each lean its own direction, whereas the reverse
        // order would tip them all the same way. For count 5 the outer four stand near 90, 180,
        // 270 and 360 degrees. With count 1 the division by count - 1 is not evaluated.
        crystal.RotateZ(tilt).RotateY(i == 0 ? rng.Range(0.0f, 360.0f)
                                             : 360.0f * i / (count - 1) + rng.Spread(25.0f));
        m.Add(crystal);
    }
    return m;
}

}  // namespace meshkit
