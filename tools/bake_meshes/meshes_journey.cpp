// The meshes of the screens between islands: the quest map (the sea and the three lands with
// their scenery, node discs, lines, fog discs, the selection ring and each land's model for a
// completed node) and the unlock screen's pedestal and halo. Pieces that the game tints are
// painted white so the material colour shows as authored.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "tools/bake_meshes/colors.h"
#include "tools/bake_meshes/mesh_set.h"
#include "tools/bake_meshes/rng.h"
#include "tools/bake_meshes/shapes.h"

namespace meshkit {

namespace {

const Rgb kWhite(1.0f);
const Rgb kSea = Hex(0x4F8FC0);
const Rgb kSeaDeep = Hex(0x3A74A6);
const Rgb kBeach = Hex(0xF1DFA8);
const Rgb kCliff = Hex(0x9C8A74);

// An irregular outline around a centre: `corners` points at radius × (1 ± jitter).
std::vector<glm::vec2> Coast(glm::vec2 centre, float radius, int corners, float jitter,
                             uint32_t seed) {
    Rng rng(seed);
    std::vector<glm::vec2> ring;
    for (int i = 0; i < corners; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(corners);
        const float r = radius * (1.0f + rng.Range(-jitter, jitter));
        ring.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return ring;
}

std::vector<glm::vec2> Grown(const std::vector<glm::vec2>& ring, glm::vec2 centre, float by) {
    std::vector<glm::vec2> out;
    for (const glm::vec2& p : ring)
        out.push_back(centre + (p - centre) * by);
    return out;
}

struct Land {
    glm::vec2 centre;
    float radius;
    Rgb ground;
    Rgb groundDark;
    uint32_t seed;
};

// Where scenery must not stand: the nodes and the lines between them.
struct Clearing {
    std::vector<glm::vec2> nodes;
    std::vector<std::pair<glm::vec2, glm::vec2>> roads;

    bool Free(glm::vec2 p, float room = 0.0f) const {
        for (const glm::vec2& n : nodes)
            if (glm::distance(p, n) < 3.2f + room) return false;
        for (const auto& [a, b] : roads) {
            const glm::vec2 ab = b - a;
            const float t =
                std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            if (glm::distance(p, a + ab * t) < 1.4f + room) return false;
        }
        return true;
    }
};

// Up to `count` points between `inner` and `outer` of the land's radius, clear of the nodes and
// roads by `room` more than their own margins.
std::vector<glm::vec2> Scatter(const Land& land, int count, float inner, float outer, uint32_t seed,
                               const Clearing& clear, float room = 0.0f) {
    Rng rng(seed);
    std::vector<glm::vec2> at;
    for (int i = 0; i < count * 4 && static_cast<int>(at.size()) < count; ++i) {
        const float a = rng.Range(0.0f, glm::two_pi<float>());
        const float r = land.radius * rng.Range(inner, outer);
        const glm::vec2 p = land.centre + glm::vec2(std::cos(a), std::sin(a)) * r;
        if (clear.Free(p, room)) at.push_back(p);
    }
    return at;
}

Model LandMass(const Land& land) {
    Model m;
    std::vector<glm::vec2> coast = Coast(land.centre, land.radius, 16, 0.16f, land.seed);
    m.Add(Prism(Grown(coast, land.centre, 1.08f), -0.6f, -0.12f, kBeach));
    m.Add(Prism(coast, -0.5f, 0.0f, land.ground));
    // A few gentle rises break the plain without hiding the nodes.
    Rng rng(land.seed + 7);
    for (int i = 0; i < 5; ++i) {
        const float a = rng.Range(0.0f, glm::two_pi<float>());
        const float r = land.radius * rng.Range(0.15f, 0.6f);
        Model hill = GroundPatch(land.radius * rng.Range(0.18f, 0.3f), land.seed + 11 + i,
                                 land.groundDark, 0.35f);
        hill.Translate(
            glm::vec3(land.centre.x + std::cos(a) * r, 0.0f, land.centre.y + std::sin(a) * r));
        m.Add(hill);
    }
    return m;
}

Model Tree(float h, uint32_t seed) {
    Model t = Cylinder(0.12f * h, 0.35f * h, 5, forest::kBark);
    Model crown = Cone(0.45f * h, 0.9f * h, 6, seed % 2 ? forest::kLeafDark : forest::kLeaf);
    crown.Translate(glm::vec3(0.0f, 0.3f * h, 0.0f));
    t.Add(crown);
    return t.Wobble(glm::vec3(0.04f), seed);
}

Model Mountain(float h, uint32_t seed) {
    Model m = Cone(0.8f * h, h, 6, snow::kStone).Wobble(glm::vec3(0.12f), seed);
    Model cap = Cone(0.36f * h, 0.45f * h, 6, snow::kSnow);
    cap.Translate(glm::vec3(0.0f, 0.56f * h, 0.0f));
    m.Add(cap.Wobble(glm::vec3(0.05f), seed + 1));
    return m;
}

Model Dune(float h, uint32_t seed) {
    return GroundPatch(1.6f * h, seed, desert::kSandLight, 0.5f * h);
}

Model Palm(float h, uint32_t seed) {
    Model p = Cylinder(0.08f * h, 0.8f * h, 5, forest::kBark);
    for (int i = 0; i < 5; ++i) {
        Model leaf =
            Block(glm::vec3(0.0f, -0.04f, -0.1f), glm::vec3(0.55f * h, 0.04f, 0.1f), desert::kPalm);
        leaf.RotateZ(-18.0f).RotateY(72.0f * static_cast<float>(i) + static_cast<float>(seed % 30));
        leaf.Translate(glm::vec3(0.0f, 0.8f * h, 0.0f));
        p.Add(leaf);
    }
    return p;
}

// The sea and the three lands: Kings to the west (forest), Emperors to the north-east (snow),
// Pharaohs to the south-east (desert), as the quest map places its nodes.
Model MapTerrain(const Clearing& clear) {
    Model m;
    std::vector<glm::vec2> sea = RegularPolygon(24, 240.0f);
    {
        std::vector<glm::vec3> ring;
        for (const glm::vec2& p : sea)
            ring.push_back(glm::vec3(p.x, -0.7f, p.y));
        m.AddPolygon(ring, glm::vec3(0, 1, 0), kSeaDeep);
        std::vector<glm::vec3> shallow;
        for (const glm::vec2& p : RegularPolygon(20, 36.0f, 9.0f))
            shallow.push_back(glm::vec3(p.x, -0.66f, p.y));
        m.AddPolygon(shallow, glm::vec3(0, 1, 0), kSea);
    }
    const Land kings{{-14.5f, 1.5f}, 10.5f, forest::kLeafLight, forest::kMoss, 101};
    const Land emperors{{8.5f, 12.5f}, 10.0f, snow::kSnowShade, snow::kSnow, 202};
    const Land pharaohs{{8.5f, -9.5f}, 10.0f, desert::kSand, desert::kSandstone, 303};
    for (const Land* land : {&kings, &emperors, &pharaohs})
        m.Add(LandMass(*land));
    // Land bridges, so the road between the lands reads as one journey.
    m.Add(Prism(Coast({-5.0f, 6.5f}, 3.2f, 8, 0.1f, 404), -0.55f, -0.05f, forest::kMoss));
    m.Add(Prism(Coast({-3.5f, -3.5f}, 3.2f, 8, 0.1f, 505), -0.55f, -0.05f, desert::kSandLight));

    uint32_t seed = 1000;
    for (const glm::vec2& p : Scatter(kings, 30, 0.3f, 1.0f, 11, clear)) {
        const uint32_t s = seed++;
        Model t = Tree(1.1f + static_cast<float>(s % 5) * 0.15f, s);
        m.Add(t.Translate(glm::vec3(p.x, 0.0f, p.y)));
    }
    for (const glm::vec2& p : Scatter(emperors, 10, 0.5f, 1.1f, 22, clear, 2.2f)) {
        const uint32_t s = seed++;
        Model mt = Mountain(1.8f + static_cast<float>(s % 4) * 0.35f, s);
        m.Add(mt.Translate(glm::vec3(p.x, -0.1f, p.y)));
    }
    for (const glm::vec2& p : Scatter(emperors, 12, 0.3f, 0.95f, 23, clear)) {
        Model t = Tree(0.9f, seed++).Paint(snow::kPine);
        m.Add(t.Translate(glm::vec3(p.x, 0.0f, p.y)));
    }
    for (const glm::vec2& p : Scatter(pharaohs, 10, 0.4f, 1.0f, 33, clear)) {
        const uint32_t s = seed++;
        Model d = Dune(1.0f + static_cast<float>(s % 3) * 0.3f, s);
        m.Add(d.Translate(glm::vec3(p.x, 0.0f, p.y)));
    }
    for (const glm::vec2& p : Scatter(pharaohs, 9, 0.3f, 1.0f, 34, clear)) {
        Model palm = Palm(1.2f, seed++);
        m.Add(palm.Translate(glm::vec3(p.x, 0.0f, p.y)));
    }
    return m.Mottle(0.04f, 77);
}

Model NodeDisc() {
    // A coin with a raised rim; the game tints it by state.
    Model m = Lathe({{0.0f, 0.0f}, {1.25f, 0.0f}, {1.3f, 0.18f}, {1.05f, 0.3f}, {0.0f, 0.24f}},
                    {Shade(kWhite, 0.82f), kWhite, Shade(kWhite, 0.92f), kWhite}, {.sides = 14});
    return m;
}

// Unit length along +X, unit width along Z, centred: the game scales it per line.
Model MapLine() {
    Model m = Block(glm::vec3(-0.5f, 0.0f, -0.5f), glm::vec3(0.5f, 0.08f, 0.5f), kWhite);
    return m;
}

// A flat disc of radius 1, brighter in the middle.
Model FogDisc() {
    Model m;
    const std::vector<glm::vec2> outer = RegularPolygon(24, 1.0f);
    const std::vector<glm::vec2> inner = RegularPolygon(24, 0.55f);
    for (size_t i = 0; i < outer.size(); ++i) {
        const size_t j = (i + 1) % outer.size();
        const glm::vec3 o0(outer[i].x, 0, outer[i].y), o1(outer[j].x, 0, outer[j].y);
        const glm::vec3 i0(inner[i].x, 0, inner[i].y), i1(inner[j].x, 0, inner[j].y);
        m.AddTriangle(glm::vec3(0), i0, i1, glm::vec3(0, 1, 0), kWhite);
        m.AddTriangle(i0, o0, o1, glm::vec3(0, 1, 0), kWhite, Rgb(0.0f), Rgb(0.0f));
        m.AddTriangle(i0, o1, i1, glm::vec3(0, 1, 0), kWhite, Rgb(0.0f), kWhite);
    }
    return m;
}

Model SelectionRing() {
    return Torus(1.75f, 0.16f, 24, 5, kWhite).Translate(glm::vec3(0.0f, 0.35f, 0.0f));
}

Model PadlockNode() {
    Model body = Box(glm::vec3(0.7f, 0.55f, 0.3f), Hex(0x8A93A3));
    body.Translate(glm::vec3(0.0f, 0.3f, 0.0f));
    Model shackle = Torus(0.24f, 0.07f, 10, 4, Hex(0xB3BAC6)).RotateX(90.0f);
    shackle.Translate(glm::vec3(0.0f, 0.88f, 0.0f));
    body.Add(shackle);
    return body;
}

// A land's landmark in miniature on a completed node.
Model KingsMapModel() {
    Model m = Cylinder(0.45f, 1.6f, 8, lands::kCastle);
    Model roof = Cone(0.62f, 0.9f, 8, lands::kRoyalBlue);
    roof.Translate(glm::vec3(0.0f, 1.6f, 0.0f));
    m.Add(roof);
    for (float x : {-0.75f, 0.75f}) {
        Model side = Cylinder(0.3f, 1.1f, 7, lands::kCastleDark);
        Model cap = Cone(0.42f, 0.6f, 7, lands::kRoyalRed);
        cap.Translate(glm::vec3(0.0f, 1.1f, 0.0f));
        side.Add(cap);
        m.Add(side.Translate(glm::vec3(x, 0.0f, 0.15f)));
    }
    Model pennant = Slab({{0.0f, 0.0f}, {0.5f, 0.15f}, {0.0f, 0.3f}}, 0.04f, lands::kGold);
    pennant.Translate(glm::vec3(0.02f, 2.45f, 0.0f));
    m.Add(pennant);
    m.Add(Cylinder(0.03f, 0.35f, 4, lands::kOakDark).Translate(glm::vec3(0.0f, 2.4f, 0.0f)));
    return m.Wobble(glm::vec3(0.02f), 5);
}

Model EmperorsMapModel() {
    Model m;
    float y = 0.0f;
    float r = 0.75f;
    for (int i = 0; i < 3; ++i) {
        Model floor = Box(glm::vec3(r * 1.1f, 0.42f, r * 1.1f), lands::kVermilion);
        m.Add(floor.Translate(glm::vec3(0.0f, y, 0.0f)));
        Model roof = Frustum(r * 1.25f, r * 0.55f, 0.28f, 4, lands::kTile).RotateY(45.0f);
        m.Add(roof.Translate(glm::vec3(0.0f, y + 0.42f, 0.0f)));
        y += 0.7f;
        r *= 0.78f;
    }
    m.Add(Cone(0.12f, 0.5f, 5, lands::kGold).Translate(glm::vec3(0.0f, y, 0.0f)));
    return m.Wobble(glm::vec3(0.02f), 6);
}

Model PharaohsMapModel() {
    Model m = Cone(1.05f, 1.5f, 4, lands::kSandstone).RotateY(45.0f);
    Model cap = Cone(0.24f, 0.34f, 4, lands::kGold).RotateY(45.0f);
    cap.Translate(glm::vec3(0.0f, 1.16f, 0.0f));
    m.Add(cap);
    Model obelisk = Frustum(0.14f, 0.09f, 1.3f, 4, lands::kLimestone).RotateY(45.0f);
    m.Add(obelisk.Translate(glm::vec3(0.95f, 0.0f, -0.3f)));
    return m.Wobble(glm::vec3(0.02f), 7);
}

// The unlock screen's stand: a stepped round plinth, top at y = 0, on a column deep enough to
// hide the landmark before it rises.
Model Pedestal() {
    Model m = Lathe({{0.0f, -7.0f},
                     {2.35f, -7.0f},
                     {2.35f, -1.4f},
                     {2.6f, -1.1f},
                     {2.6f, -0.8f},
                     {2.25f, -0.7f},
                     {2.25f, -0.25f},
                     {2.45f, -0.15f},
                     {2.45f, 0.0f},
                     {0.0f, 0.0f}},
                    {Hex(0x222B40), Hex(0x2C3752), Hex(0x5A667E), Hex(0x75819A), Hex(0x65718A),
                     Hex(0x7F8BA4), Hex(0x97A3BC), Hex(0xA3AEC6), Hex(0x8E9AB4)},
                    {.sides = 18});
    return m;
}

// An open cone of light over the pedestal; the material fades it.
Model Halo() {
    Model m;
    const int sides = 24;
    const float r0 = 2.3f, r1 = 3.2f, h = 6.5f;
    for (int i = 0; i < sides; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / sides;
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / sides;
        const glm::vec3 b0(std::cos(a0) * r0, 0, std::sin(a0) * r0);
        const glm::vec3 b1(std::cos(a1) * r0, 0, std::sin(a1) * r0);
        const glm::vec3 t0(std::cos(a0) * r1, h, std::sin(a0) * r1);
        const glm::vec3 t1(std::cos(a1) * r1, h, std::sin(a1) * r1);
        const glm::vec3 out = glm::normalize(glm::vec3(std::cos(a0), 0, std::sin(a0)));
        m.AddTriangle(b0, b1, t1, out, kWhite, kWhite, Rgb(0.0f));
        m.AddTriangle(b0, t1, t0, out, kWhite, Rgb(0.0f), Rgb(0.0f));
    }
    return m;
}

}  // namespace

void BuildJourneyMeshes(MeshSet& set, const std::vector<glm::vec2>& nodes,
                        const std::vector<std::pair<glm::vec2, glm::vec2>>& roads) {
    set.Add("map_terrain", MapTerrain(Clearing{nodes, roads}));
    set.Add("map_disc", NodeDisc());
    set.Add("map_line", MapLine());
    set.Add("map_fog", FogDisc());
    set.Add("map_selection", SelectionRing());
    set.Add("map_padlock", PadlockNode());
    set.Add("map_node_kings", KingsMapModel());
    set.Add("map_node_emperors", EmperorsMapModel());
    set.Add("map_node_pharaohs", PharaohsMapModel());
    set.Add("pedestal", Pedestal());
    set.Add("halo", Halo());
}

}  // namespace meshkit
