// The island base for radius 6: the ground cap, the band under its rim and one bottom rock per
// biome. The rock's vertex colours are weights, not colours: green takes the palette's
// base_top, red base_middle, blue base_bottom. Only red-green blends and pure blue are used,
// so every weight reads the same however the blend is taken.
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "tools/bake_meshes/mesh_set.h"
#include "tools/bake_meshes/rng.h"
#include "tools/bake_meshes/shapes.h"

namespace meshkit {
namespace {

constexpr float kRadius = 6.0f;
constexpr int kRings = 8;
constexpr int kRimCorners = 6 * kRings;
constexpr float kTau = glm::two_pi<float>();

const Rgb kTopWeight(0.0f, 1.0f, 0.0f);
const Rgb kMiddleWeight(1.0f, 0.0f, 0.0f);
const Rgb kBottomWeight(0.0f, 0.0f, 1.0f);

Rgb Blend(float middle) {  // 0: base_top, 1: base_middle
    return Rgb(middle, 1.0f - middle, 0.0f);
}

glm::vec3 RimPoint(int j) {
    const float a = kTau * static_cast<float>(j) / kRimCorners;
    return {kRadius * std::cos(a), 0.0f, kRadius * std::sin(a)};
}

float Angle(const glm::vec3& p) {
    float a = std::atan2(p.z, p.x);
    return a < 0.0f ? a + kTau : a;
}

// Joins two closed rings (each sorted by angle, starting near angle 0) with triangles, walking
// both by angle; fronts toward `outward(centroid)`.
template <class Outward>
void Stitch(Model& m, const std::vector<glm::vec3>& inner, const std::vector<glm::vec3>& outer,
            const std::vector<Rgb>& colors, Outward outward) {
    const size_t n = inner.size(), k = outer.size();
    size_t i = 0, j = 0;
    auto angleOf = [](const std::vector<glm::vec3>& ring, size_t idx) {
        const float a = Angle(ring[idx % ring.size()]);
        return a + kTau * static_cast<float>(idx / ring.size());
    };
    size_t face = 0;
    while (i < n || j < k) {
        const glm::vec3& a = inner[i % n];
        const glm::vec3& b = outer[j % k];
        const bool advanceInner =
            j >= k || (i < n && angleOf(inner, i + 1) < angleOf(outer, j + 1));
        const glm::vec3& c = advanceInner ? inner[(i + 1) % n] : outer[(j + 1) % k];
        const Rgb& color = colors[face++ % colors.size()];
        m.AddTriangle(a, b, c, outward((a + b + c) / 3.0f), color);
        if (advanceInner)
            ++i;
        else
            ++j;
    }
}

Model TopCap() {
    Rng rng = Rng::For("island/top");
    // Inner heights fall toward the rim: the noise (up to half a unit either way) then gives
    // hills and hollows while the rim stays on its plane.
    const float heights[kRings + 1] = {0.78f, 0.77f, 0.75f, 0.72f, 0.68f,
                                       0.62f, 0.54f, 0.36f, 0.0f};
    std::vector<std::vector<glm::vec3>> rings;
    rings.push_back({glm::vec3(0.0f, heights[0], 0.0f)});
    for (int k = 1; k <= kRings; ++k) {
        std::vector<glm::vec3> ring;
        const int corners = 6 * k;
        const float offset = k == kRings ? 0.0f : 0.5f * kTau / corners * static_cast<float>(k % 2);
        for (int j = 0; j < corners; ++j) {
            if (k == kRings) {
                ring.push_back(RimPoint(j));
                continue;
            }
            // Corners stay in angle order (0 < a < 2 pi), which the stitching walks by.
            const float a =
                offset + kTau * (static_cast<float>(j) + rng.Range(0.1f, 0.4f)) / corners;
            const float r = kRadius * static_cast<float>(k) / kRings + rng.Spread(0.09f);
            ring.emplace_back(r * std::cos(a), heights[k] + rng.Spread(0.03f), r * std::sin(a));
        }
        rings.push_back(std::move(ring));
    }
    Model m;
    const std::vector<Rgb> white = {Rgb(1.0f)};
    const std::vector<glm::vec3>& first = rings[1];
    for (size_t j = 0; j < first.size(); ++j)
        m.AddTriangle(rings[0][0], first[j], first[(j + 1) % first.size()], {0, 1, 0}, white[0]);
    for (int k = 1; k < kRings; ++k)
        Stitch(m, rings[k], rings[k + 1], white,
               [](const glm::vec3&) { return glm::vec3(0, 1, 0); });
    return m;
}

glm::vec3 OutwardFromAxis(const glm::vec3& centroid) {
    return {centroid.x, 0.0f, centroid.z};
}

Model MiddleBand() {
    Rng rng = Rng::For("island/middle");
    std::vector<glm::vec3> rim, bulge, foot;
    for (int j = 0; j < kRimCorners; ++j) {
        rim.push_back(RimPoint(j));
        const float a = kTau * static_cast<float>(j) / kRimCorners;
        const float r1 = 6.03f + rng.Spread(0.04f), r2 = 5.8f + rng.Spread(0.04f);
        bulge.emplace_back(r1 * std::cos(a), -0.36f + rng.Spread(0.05f), r1 * std::sin(a));
        foot.emplace_back(r2 * std::cos(a), -0.8f + rng.Spread(0.05f), r2 * std::sin(a));
    }
    Model m;
    for (int j = 0; j < kRimCorners; ++j) {
        const int k = (j + 1) % kRimCorners;
        const glm::vec3 out = OutwardFromAxis(rim[j] + rim[k]);
        m.AddQuad(rim[j], rim[k], bulge[k], bulge[j], out, Blend(rng.Range(0.0f, 0.12f)));
        m.AddQuad(bulge[j], bulge[k], foot[k], foot[j], out, Blend(rng.Range(0.55f, 0.75f)));
    }
    return m;
}

// A rock of revolution with uneven rings; `paint` colours each face from its ring and centroid.
template <class Paint>
Model RockBody(const std::vector<glm::vec2>& profile, int sides, float jitter, float lift, Rng& rng,
               Paint paint) {
    std::vector<std::vector<glm::vec3>> rings;
    for (size_t i = 0; i < profile.size(); ++i) {
        std::vector<glm::vec3> ring;
        if (profile[i].x <= 0.0f) {
            ring.emplace_back(rng.Spread(0.2f), profile[i].y, rng.Spread(0.2f));
        } else {
            // The first ring hides inside the band: keep it round so it never pokes out.
            const float j = i == 0 ? 0.0f : jitter, l = i == 0 ? 0.0f : lift;
            for (int s = 0; s < sides; ++s) {
                const float a =
                    kTau * (static_cast<float>(s) + rng.Spread(0.25f * (j > 0))) / sides;
                const float r = profile[i].x * (1.0f + rng.Spread(j));
                ring.emplace_back(r * std::cos(a), profile[i].y + rng.Spread(l), r * std::sin(a));
            }
        }
        rings.push_back(std::move(ring));
    }
    Model m;
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const auto& lo = rings[i + 1];  // rings go downward
        const auto& hi = rings[i];
        for (int s = 0; s < sides; ++s) {
            const int t = (s + 1) % sides;
            if (lo.size() == 1) {
                const glm::vec3 c = (hi[s] + hi[t] + lo[0]) / 3.0f;
                m.AddTriangle(hi[s], hi[t], lo[0], OutwardFromAxis(c) + glm::vec3(0, -0.5f, 0),
                              paint(static_cast<int>(i), c));
            } else {
                const glm::vec3 c = (hi[s] + hi[t] + lo[s] + lo[t]) * 0.25f;
                m.AddQuad(hi[s], hi[t], lo[t], lo[s], OutwardFromAxis(c) + glm::vec3(0, -0.3f, 0),
                          paint(static_cast<int>(i), c));
            }
        }
    }
    // The open top lies hidden inside the band; close it so nothing shows through from above.
    m.AddPolygon(rings[0], {0, 1, 0}, kMiddleWeight);
    return m;
}

// The rock's outline: the hidden first ring, the ring just under the band, then the body.
std::vector<glm::vec2> Profile(std::vector<glm::vec2> body) {
    std::vector<glm::vec2> p = {{5.6f, -0.05f}, {5.74f, -0.8f}};
    p.insert(p.end(), body.begin(), body.end());
    return p;
}

Model BottomSnow() {
    Rng rng = Rng::For("island/bottom_snow");
    const auto profile = Profile({{5.35f, -1.45f},
                                  {4.6f, -2.2f},
                                  {3.7f, -3.0f},
                                  {2.6f, -3.8f},
                                  {1.5f, -4.5f},
                                  {0.6f, -5.1f},
                                  {0.0f, -5.6f}});
    Model m = RockBody(profile, 20, 0.09f, 0.14f, rng, [&](int ring, const glm::vec3&) {
        if (ring == 0) return Blend(0.3f);
        if (ring >= 5) return kBottomWeight;  // the ice under the stone
        return Blend(rng.Range(0.8f, 1.0f));
    });
    // Icicles round the underside: ice, the bottom colour.
    for (int i = 0; i < 16; ++i) {
        const float a = kTau * (static_cast<float>(i) + rng.Spread(0.3f)) / 16;
        const float y = rng.Range(-2.9f, -1.5f);
        // The rock's radius at that height, a little inside so the root is buried.
        const float t = (-y - 1.45f) / (3.0f - 1.45f);
        const float r = (5.35f + (3.7f - 5.35f) * t) * 0.93f;
        const float len = rng.Range(0.7f, 1.5f);
        Model icicle = Lathe({{0, -len}, {rng.Range(0.18f, 0.3f), 0}, {0, 0.25f}}, {kBottomWeight},
                             {5, rng.Range(0.0f, 60.0f), 0.1f, 0.0f, rng.Seed()});
        icicle.RotateZ(rng.Spread(8.0f)).Translate({r * std::cos(a), y, r * std::sin(a)});
        m.Add(icicle);
    }
    return m;
}

Model BottomDesert() {
    Rng rng = Rng::For("island/bottom_desert");
    // Stepped strata: each ledge juts, then the next layer starts further in.
    const auto profile = Profile({{5.6f, -1.1f},
                                  {5.15f, -1.16f},
                                  {5.1f, -1.9f},
                                  {4.45f, -1.98f},
                                  {4.3f, -2.8f},
                                  {3.55f, -2.88f},
                                  {3.35f, -3.6f},
                                  {2.45f, -3.68f},
                                  {2.15f, -4.3f},
                                  {1.2f, -4.4f},
                                  {0.55f, -4.9f},
                                  {0.0f, -5.2f}});
    return RockBody(profile, 18, 0.035f, 0.03f, rng, [&](int ring, const glm::vec3&) {
        if (ring == 0) return Blend(0.3f);
        if (ring >= 9) return kBottomWeight;
        const int layer = (ring - 1) / 2;
        // Alternate layers: the full stone colour and a paler one toward base_top.
        return layer % 2 == 0 ? Blend(rng.Range(0.92f, 1.0f)) : Blend(rng.Range(0.25f, 0.35f));
    });
}

Model BottomForest() {
    Rng rng = Rng::For("island/bottom_forest");
    const auto profile = Profile({{5.5f, -1.5f},
                                  {4.95f, -2.3f},
                                  {4.1f, -3.1f},
                                  {3.0f, -3.8f},
                                  {1.8f, -4.4f},
                                  {0.75f, -4.85f},
                                  {0.0f, -5.05f}});
    Model m = RockBody(profile, 20, 0.06f, 0.08f, rng, [&](int ring, const glm::vec3&) {
        if (ring == 0) return Blend(0.2f);
        if (ring >= 5) return Blend(rng.Range(0.85f, 1.0f));
        return Blend(rng.Range(0.75f, 1.0f));
    });
    // Stones bedded in the earth.
    for (int i = 0; i < 9; ++i) {
        const float a = kTau * rng.Unit();
        const float y = rng.Range(-3.6f, -1.6f);
        const float t = (-y - 1.5f) / (3.8f - 1.5f);
        const float r = 5.5f + (3.0f - 5.5f) * t;
        m.Add(Blob(glm::vec3(rng.Range(0.35f, 0.6f)), 0, 0.25f, rng.Seed(), Blend(0.35f))
                  .Translate({r * std::cos(a), y, r * std::sin(a)}));
    }
    // Roots creeping down the underside, then hanging free: the bottom colour.
    for (int i = 0; i < 14; ++i) {
        const float a = kTau * (static_cast<float>(i) + rng.Spread(0.35f)) / 14;
        const float y = rng.Range(-3.2f, -2.0f);
        const float t = (-y - 1.5f) / (3.8f - 1.5f);
        const float r = (5.5f + (3.0f - 5.5f) * t) * 0.97f;
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        const glm::vec3 side(-dir.z, 0.0f, dir.x);
        const float len = rng.Range(1.4f, 2.4f);
        const float curl = rng.Spread(0.5f);
        std::vector<glm::vec3> path;
        for (int s = 0; s <= 5; ++s) {
            const float u = static_cast<float>(s) / 5;
            // Hugging the rock inward first, so the root reads as grown out of it.
            path.push_back(dir * (r - 0.6f * u + 0.15f * std::sin(u * 5.0f)) + side * (curl * u) +
                           glm::vec3(0, y - len * u * (0.6f + 0.4f * u), 0));
        }
        m.Add(Tube(path, {0.26f, 0.2f, 0.15f, 0.11f, 0.07f, 0.03f}, 5, kBottomWeight));
    }
    return m;
}

}  // namespace

void BuildIslandMeshes(MeshSet& set) {
    set.Add("top", TopCap());
    set.Add("middle", MiddleBand());
    set.Add("bottom_snow", BottomSnow());
    set.Add("bottom_desert", BottomDesert());
    set.Add("bottom_forest", BottomForest());
}

}  // namespace meshkit
