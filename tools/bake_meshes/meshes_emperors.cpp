// The Land of Emperors: pagodas, walls, gates, lanterns, gongs and guardians, in vermilion,
// jade, slate tiles and gold. Each builder adds an object's root mesh and its parts, all in
// the object's space.
#include <algorithm>
#include <cmath>

#include "tools/bake_meshes/colors.h"
#include "tools/bake_meshes/details.h"
#include "tools/bake_meshes/mesh_set.h"
#include "tools/bake_meshes/shapes.h"

namespace meshkit {
namespace {

using namespace lands;

constexpr float kTau = 6.2831853f;

// A square roof with its corners swept up, `halfWidth` from the middle to each eave, standing
// on y = 0; `sides` 4 (square) or 6.
Model SweptRoof(float halfWidth, float height, float lift, const Rgb& color, int sides = 4) {
    // Converts the distance to an eave into the distance to a corner, which is the radius Lathe
    // needs. A square with halfWidth 1 has corners at 1.414, a hexagon at 1.155.
    const float corner = halfWidth / std::cos(3.14159265f / sides);
    // The profile runs from the middle of the underside out to the eave, up its 0.08 edge and in
    // to the peak. Each span between two points takes one colour, so six points need five colours,
    // and the darker first one falls on the underside. The 45 degree turn for four sides sets the
    // eaves parallel to x and z.
    Model m =
        Lathe({{0, 0.02f},
               {corner, 0},
               {corner, 0.08f},
               {corner * 0.5f, height * 0.55f},
               {corner * 0.2f, height * 0.9f},
               {0, height}},
              {Shade(color, 0.7f), color, color, color, color}, {sides, sides == 4 ? 45.0f : 0.0f});
    // The lift depends on distance from the y axis, so it has to happen here, while the roof is
    // still centred. Callers scale and translate the finished result.
    m.Deform([=](const glm::vec3& p) {
        const float d = std::sqrt(p.x * p.x + p.z * p.z) / corner;
        // Nothing moves inside 72% of the corner radius, and a point at the corner gets the full
        // lift. At d = 0.86, t is 0.5 and the lift a quarter. The middle of a square's eave is at
        // d = 0.707, under the threshold. The clamp matters because t is squared: without it a
        // negative t near the centre would raise the peak too.
        const float t = std::clamp((d - 0.72f) / 0.28f, 0.0f, 1.0f);
        return p + glm::vec3(0, lift * t * t, 0);
    });
    return m;
}

// The origin is at the bottom of the body, not of the whole lantern: the lower cap and tassel
// reach down to y = -0.25, so a caller must leave that much room below.
Model Lantern(float radius, float height, const Rgb& color) {
    Model m = Lathe({{0, 0},
                     {radius * 0.6f, 0},
                     {radius, height * 0.3f},
                     {radius, height * 0.7f},
                     {radius * 0.6f, height},
                     {0, height}},
                    {color, color, Shade(color, 1.15f), color, color}, {8});
    m.Add(Cylinder(radius * 0.5f, 0.05f, 6, kGold).Translate({0, height, 0}));
    m.Add(Cylinder(radius * 0.5f, 0.05f, 6, kGold).Translate({0, -0.05f, 0}));
    m.Add(Tube({{0, -0.05f, 0}, {0, -0.25f, 0}}, {0.03f}, 4, kGold));
    return m;
}

// Storeys are stacked by a running height `y`, which the spire then continues from. The bells
// don't use it: they repeat the lowest storey's numbers.
void Pagoda(MeshSet& set) {
    Rng rng = Rng::For("emperors_pagoda");
    Model m = Box({3.0f, 0.3f, 3.0f}, kGranite);
    m.Add(Box({2.6f, 0.15f, 2.6f}, kGranite).Translate({0, 0.3f, 0}));
    float y = 0.45f;
    const int tiers = 5;
    for (int i = 0; i < tiers; ++i) {
        // Half-widths shrink from 1.0 to 0.52 over the five storeys, and the ground storey is
        // taller to make room for the door.
        const float w = 1.0f - 0.12f * i, h = i == 0 ? 1.0f : 0.75f;
        m.Add(Box({w * 2.0f, h, w * 2.0f}, kPlaster).Translate({0, y, 0}));
        // The front of the building is -z. The band, door and windows stand 0.01 proud of the wall
        // so that their faces don't coincide with it and flicker.
        m.Add(Block({-w, y + h * 0.55f, -w - 0.01f}, {w, y + h * 0.85f, -w + 0.01f}, kLacquer));
        for (float x : {-w, w})
            for (float z : {-w, w})
                m.Add(Box({0.14f, h, 0.14f}, kVermilion).Translate({x, y, z}));
        if (i == 0)
            m.Add(Door({0, y, -w - 0.01f}, {0.6f, 0.75f}, kLacquer, kGold, false));
        else
            m.Add(Window({0, y + h * 0.5f, -w - 0.01f}, {0.35f, 0.3f}, kVermilion, Hex(0xF6D36A)));
        y += h;
        // The roof starts 0.05 below the top of its storey, and the next storey starts 0.22 above
        // that top. The roof's peak, 0.55 high, therefore ends up inside the storey above, with no
        // gap between them.
        m.Add(SweptRoof(w + 0.45f, 0.55f, 0.4f, i % 2 ? kTileLight : kTile)
                  .Translate({0, y - 0.05f, 0}));
        y += 0.22f;
    }
    m.Mottle(0.03f, rng.Seed());
    set.Add("emperors_pagoda", m);
    // The finial: rings on a mast and a pearl.
    Model spire = Cylinder(0.1f, 1.5f, 6, kGold).Translate({0, y + 0.1f, 0});
    // After the loop `y` is 5.55, while the top roof peaks at 5.83, so the mast's foot at 5.65 is
    // buried in the roof. The rings narrow from 0.34 to 0.18 on the way up.
    for (int i = 0; i < 5; ++i)
        spire.Add(
            Cylinder(0.34f - 0.04f * i, 0.1f, 8, kGold).Translate({0, y + 0.25f + 0.24f * i, 0}));
    spire.Add(Icosphere(0.24f, 1, kJade).Translate({0, y + 1.7f, 0}));
    set.Add("emperors_pagoda_diff_spire", spire);
    // Big bronze bells hung from two opposite corners of the lowest roof, out past the eaves,
    // each with a red tassel.
    const float corner = 1.45f - 0.08f, eave = 0.45f + 1.0f - 0.05f + 0.4f;
    Model bell;
    for (float s : {-1.0f, 1.0f}) {
        Model one =
            Lathe({{0, 0}, {0.4f, 0}, {0.35f, 0.1f}, {0.27f, 0.56f}, {0.12f, 0.7f}, {0, 0.7f}},
                  {kBronze, kGold, kBronze, kBronze, kBronze}, {8});
        one.Add(Tube({{0, 0.68f, 0}, {0, 0.95f, 0}}, {0.04f}, 4, kGold));
        one.Add(
            Blob({0.1f, 0.2f, 0.1f}, 0, 0.05f, rng.Seed(), kVermilion).Translate({0, -0.12f, 0}));
        // Using `s` for both x and z picks diagonally opposite corners. The cord ends 0.95 above
        // the bell's origin, so lowering by 0.95 puts its top at the eave.
        bell.Add(one.Translate({s * corner, eave - 0.95f, s * corner}));
    }
    set.Add("emperors_pagoda_diff_bell", bell);
}

void GreatWall(MeshSet& set) {
    Rng rng = Rng::For("emperors_great_wall");
    Model m;
    // A wall running across the island's middle, stepping down each side of a watchtower.
    for (int i = -3; i <= 3; ++i) {
        if (i == 0) continue;
        // Segments are 0.78 wide but spaced 0.75 apart, so neighbours overlap by 0.03 and no gap
        // shows where the height steps.
        const float x = 0.75f * i;
        // Heights fall from 1.38 beside the tower to 1.14 at the ends, the same on both sides
        // because of the abs.
        const float h = 1.5f - 0.12f * std::abs(i);
        Model seg = Box({0.78f, h, 0.9f}, kGranite).Translate({x, 0, 0.08f * i * i * 0.1f});
        for (float z : {-0.4f, 0.4f}) {
            seg.Add(Box({0.25f, 0.22f, 0.12f}, kGranite).Translate({x - 0.2f, h, z}));
            seg.Add(Box({0.25f, 0.22f, 0.12f}, kGranite).Translate({x + 0.2f, h, z}));
        }
        // Mottled before merging, with a seed of its own, so each segment gets separate variation
        // and the tower added later is left out of it.
        seg.Mottle(0.05f, rng.Seed());
        m.Add(seg);
    }
    // The tower reaches 0.75 to each side and the nearest segments begin at 0.36, so they run well
    // into it and the joint is hidden.
    m.Add(Box({1.5f, 2.6f, 1.4f}, kGranite));
    m.Add(Box({1.6f, 0.12f, 1.5f}, Shade(kGranite, 0.9f)).Translate({0, 2.6f, 0}));
    for (float x : {-0.6f, -0.2f, 0.2f, 0.6f})
        for (float z : {-0.7f, 0.7f})
            m.Add(Box({0.22f, 0.25f, 0.12f}, kGranite).Translate({x, 2.72f, z}));
    m.Add(Box({1.0f, 0.9f, 0.9f}, kPlaster).Translate({0, 2.72f, 0}));
    for (float x : {-0.45f, 0.45f})
        m.Add(Box({0.1f, 0.9f, 0.1f}, kVermilion).Translate({x, 2.72f, -0.42f}));
    m.Add(SweptRoof(0.8f, 0.6f, 0.22f, kTile).Translate({0, 3.6f, 0}));
    m.Add(Door({0, 0, -0.71f}, {0.6f, 1.0f}, Hex(0x2E2A36), Shade(kGranite, 0.8f), true));
    for (float x : {-0.4f, 0.4f})
        m.Add(Window({x, 1.9f, -0.71f}, {0.16f, 0.3f}, Shade(kGranite, 0.8f), Hex(0x2E2A36)));
    set.Add("emperors_great_wall", m);
    Model banner = Cylinder(0.05f, 2.2f, 5, kLacquer).Translate({1.55f, 1.38f, -0.3f});
    banner.Add(
        Block({0, -1.1f, -0.02f}, {0.55f, 0, 0.02f}, kVermilion).Translate({1.6f, 3.45f, -0.3f}));
    // The gold patch begins at z = -0.02, exactly where the cloth's front face lies, and comes
    // forward from there, so it shows on the -z side only.
    banner.Add(Block({0.12f, -0.8f, -0.04f}, {0.43f, -0.4f, -0.02f}, kGold)
                   .Translate({1.6f, 3.45f, -0.3f}));
    banner.Add(Block({-0.02f, -0.03f, -0.03f}, {0.62f, 0.03f, 0.03f}, kLacquer)
                   .Translate({1.58f, 3.47f, -0.3f}));
    set.Add("emperors_great_wall_diff_banner", banner);
}

void Torii(MeshSet& set) {
    Rng rng = Rng::For("emperors_torii");
    Model m;
    for (float x : {-0.8f, 0.8f}) {
        m.Add(Frustum(0.15f, 0.12f, 2.1f, 8, kVermilion).Translate({x, 0.2f, 0}));
        m.Add(Cylinder(0.2f, 0.22f, 8, Hex(0x2E2A36)).Translate({x, 0, 0}));
    }
    m.Add(Block({-1.1f, 1.55f, -0.08f}, {1.1f, 1.75f, 0.08f}, kVermilion));  // nuki
    m.Add(Block({-0.08f, 1.75f, -0.06f}, {0.08f, 2.1f, 0.06f}, kVermilion));
    // The top beams, swept up at the ends.
    Model top = Block({-1.3f, 2.1f, -0.12f}, {1.3f, 2.28f, 0.12f}, kVermilion);
    top.Add(Block({-1.45f, 2.28f, -0.15f}, {1.45f, 2.42f, 0.15f}, Hex(0x2E2A36)));
    // A point rises by 0.1 times x squared: 0.169 at the ends of the lower beam and 0.21 at the
    // ends of the upper. The beams are bent before joining `m`, so the posts and the nuki stay
    // straight.
    top.Deform([](const glm::vec3& p) { return p + glm::vec3(0, 0.1f * p.x * p.x, 0); });
    m.Add(top);
    m.Add(Block({-0.25f, 1.8f, -0.1f}, {0.25f, 2.05f, -0.07f}, kGold));
    m.Wobble(glm::vec3(0.005f), rng.Seed());
    set.Add("emperors_torii", m);
    // A thick straw rope sagging between the posts, paper streamers hanging from it.
    std::vector<glm::vec3> rope;
    for (int i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8;
        rope.emplace_back(-0.68f + 1.36f * t, 1.35f - 0.18f * std::sin(3.14159265f * t), -0.02f);
    }
    // One radius for each of the nine rope points, thickest in the middle. Changing the number of
    // points means changing this list as well.
    Model r = Tube(rope, {0.1f, 0.12f, 0.14f, 0.15f, 0.15f, 0.15f, 0.14f, 0.12f, 0.1f}, 7, kGold);
    for (float x : {-0.46f, -0.23f, 0.0f, 0.23f, 0.46f}) {
        // The same sag as the rope, with x turned back into its 0 to 1 parameter. At x = 0 the
        // rope's centre is at 1.17 and the streamer starts at 1.07, still within the rope's
        // radius, so it looks tucked in rather than floating.
        const float y = 1.35f - 0.18f * std::sin(3.14159265f * (x + 0.68f) / 1.36f) - 0.1f;
        r.Add(Slab({{-0.12f, 0},
                    {0.12f, 0},
                    {0.12f, -0.2f},
                    {-0.06f, -0.24f},
                    {0.04f, -0.46f},
                    {-0.14f, -0.22f}},
                   0.04f, kPlaster)
                  .Translate({x, y, -0.12f}));
    }
    // Thick tassels where the rope is tied to the posts.
    for (float x : {-0.7f, 0.7f})
        r.Add(Lathe({{0, 0}, {0.16f, 0.05f}, {0.1f, 0.55f}, {0, 0.6f}}, {kGold}, {6})
                  .Translate({x, 0.75f, -0.18f}));
    set.Add("emperors_torii_diff_rope", r);
}

void StoneLantern(MeshSet& set) {
    Rng rng = Rng::For("emperors_stone_lantern");
    Model m = Lathe({{0, 0},
                     {0.4f, 0},
                     {0.36f, 0.15f},
                     {0.14f, 0.25f},
                     {0.12f, 0.8f},
                     {0.36f, 0.9f},
                     {0.36f, 1.0f},
                     {0, 1.0f}},
                    {kGranite}, {6, 0.0f, 0.02f, 0.0f, rng.Seed()});
    m.Add(Lathe({{0, 1.0f}, {0.26f, 1.0f}, {0.26f, 1.4f}, {0, 1.4f}}, {kGranite}, {6}));
    for (int i = 0; i < 3; ++i) {
        // Three lit panels 120 degrees apart, placed on every other side of the six-sided light
        // box.
        const float a = kTau * i / 3 + 0.5f;
        // Each panel is modelled thin along z, and the turn of 90 - a degrees makes it face
        // outwards at angle `a`. RotateY takes degrees while cos and sin take radians, hence the
        // conversion. The turn must come before the move, or the panel would swing around the
        // axis.
        m.Add(Block({-0.1f, 1.08f, -0.01f}, {0.1f, 1.32f, 0.02f}, Hex(0xF6D36A))
                  .RotateY(-glm::degrees(a) + 90.0f)
                  .Translate({0.255f * std::cos(a), 0, 0.255f * std::sin(a)}));
    }
    m.Mottle(0.05f, rng.Seed());
    set.Add("emperors_stone_lantern", m);
    // A wide slate roof over the light, its corners swept up, with a gilded finial.
    Model cap = SweptRoof(0.58f, 0.42f, 0.16f, kTile, 6).Translate({0, 1.4f, 0});
    // The finial starts at 1.78, just below the roof's peak at 1.82, so the two join without a
    // gap.
    cap.Add(Lathe({{0, 0}, {0.1f, 0}, {0.16f, 0.16f}, {0, 0.34f}}, {kGold}, {6})
                .Translate({0, 1.78f, 0}));
    set.Add("emperors_stone_lantern_diff_cap", cap);
}

void TerracottaWarrior(MeshSet& set) {
    Rng rng = Rng::For("emperors_terracotta_warrior");
    const Rgb clay = kClay, dark = Shade(kClay, 0.8f);
    Model m = Box({0.7f, 0.2f, 0.6f}, kGranite);
    // The legs rise to 0.7 although the robe begins at 0.5, which hides their tops inside it.
    for (float s : {-1.0f, 1.0f})
        m.Add(Trunk({{s * 0.12f, 0.2f, 0}, {s * 0.12f, 0.7f, 0}}, 0.09f, 0.09f, dark));
    // Robe and armour in rows of plates.
    m.Add(Lathe({{0, 0.5f}, {0.3f, 0.5f}, {0.26f, 0.9f}, {0.28f, 1.3f}, {0, 1.35f}},
                {dark, clay, clay, clay}, {8}));
    // Plates are 0.1 high at a spacing of 0.14, leaving 0.04 of robe visible between them. Their
    // front at z = -0.29 clears the robe, whose radius there is at most 0.28.
    for (int i = 0; i < 3; ++i)
        m.Add(Block({-0.25f, 0.85f + 0.14f * i, -0.29f}, {0.25f, 0.95f + 0.14f * i, -0.24f},
                    i % 2 ? dark : clay));
    for (float s : {-1.0f, 1.0f}) {
        m.Add(
            Blob({0.12f, 0.1f, 0.12f}, 0, 0.05f, rng.Seed(), dark).Translate({s * 0.3f, 1.25f, 0}));
        m.Add(Trunk({{s * 0.32f, 1.2f, 0}, {s * 0.34f, 0.95f, -0.12f}, {s * 0.2f, 0.9f, -0.25f}},
                    0.07f, 0.06f, clay));
    }
    m.Add(Blob({0.15f, 0.17f, 0.15f}, 1, 0.03f, rng.Seed(), clay).Translate({0, 1.5f, 0}));
    m.Add(Icosphere(0.08f, 0, dark).Translate({0.06f, 1.68f, 0.05f}));  // top knot
    set.Add("emperors_terracotta_warrior", m);
    // A long spear flying a red war pennant, a big horsehair tassel under its blade.
    const glm::vec3 hand(0.32f, 0.2f, -0.25f);
    Model spear = Cylinder(0.05f, 2.1f, 6, kLacquer).Translate(hand);
    spear.Add(Slab({{0, 0}, {0.13f, 0.16f}, {0, 0.5f}, {-0.13f, 0.16f}}, 0.05f, kSteel)
                  .Translate(hand + glm::vec3(0, 2.1f, 0)));
    spear.Add(Blob({0.16f, 0.2f, 0.16f}, 0, 0.1f, rng.Seed(), kVermilion)
                  .Translate(hand + glm::vec3(0, 1.98f, 0)));
    Model pennant = Slab({{0, 0}, {0.95f, -0.14f}, {0.76f, -0.55f}, {0.95f, -1.05f}, {0, -1.15f}},
                         0.04f, kVermilion);
    // Thicker than the pennant, 0.06 against 0.04, so the gold stands out on both faces of the
    // cloth.
    pennant.Add(
        Slab({{0.12f, -0.26f}, {0.5f, -0.32f}, {0.5f, -0.76f}, {0.12f, -0.82f}}, 0.06f, kGold));
    spear.Add(pennant.Translate(hand + glm::vec3(0.03f, 1.82f, 0)));
    set.Add("emperors_terracotta_warrior_diff_spear", spear);
}

void MoonGate(MeshSet& set) {
    Rng rng = Rng::For("emperors_moon_gate");
    // A plastered wall with a round opening, on a stone footing.
    // One outline: round the hole through a hairline slit at the bottom, which the footing hides.
    std::vector<glm::vec2> wall = {{-1.2f, 0}, {-0.05f, 0}};
    const int n = 16;
    // The angle at which the circle is 0.05 to the side of its lowest point, about 0.07 radians.
    // It makes the arc's ends line up with the slit's edges at x = -0.05 and 0.05.
    const float gap = std::asin(0.05f / 0.72f);
    for (int i = 0; i <= n; ++i) {
        // Starts just left of the bottom and goes clockwise over the top to just right of it,
        // against the counter-clockwise outer edge. That keeps the single outline from crossing
        // itself.
        const float a = -1.5707963f - gap - (kTau - 2.0f * gap) * i / n;
        wall.emplace_back(0.72f * std::cos(a), 0.95f + 0.72f * std::sin(a));
    }
    wall.insert(wall.end(), {{0.05f, 0}, {1.2f, 0}, {1.2f, 2.0f}, {-1.2f, 2.0f}});
    Model m = Slab(wall, 0.34f, kPlaster);
    // Done while `m` holds only the wall, so the height test can't recolour the trim added
    // afterwards.
    m.PaintBy([](const glm::vec3& c, const Rgb& old) { return c.y < 0.2f ? kGranite : old; });
    // The ring's tube covers radii 0.68 to 0.82, which hides the cut edge of the opening at 0.72.
    m.Add(Torus(0.75f, 0.07f, 14, 4, kGranite).RotateX(90.0f).Translate({0, 0.95f, 0}));
    m.Add(Block({-1.25f, 1.9f, -0.2f}, {1.25f, 2.0f, 0.2f}, kJade));
    m.Add(Block({-1.28f, 0, -0.22f}, {1.28f, 0.12f, 0.22f}, kGranite)
              .Wobble(glm::vec3(0.02f), rng.Seed()));
    set.Add("emperors_moon_gate", m);
    // Stretched after the corners are swept, so they keep their full lift. The half-widths become
    // 1.45 along the wall and 0.45 across it.
    Model roof =
        SweptRoof(0.5f, 0.4f, 0.15f, kTile).Scale({2.9f, 1.0f, 0.9f}).Translate({0, 2.0f, 0});
    roof.Add(Block({-1.3f, 2.4f, -0.06f}, {1.3f, 2.5f, 0.06f}, kTileLight));
    set.Add("emperors_moon_gate_diff_roof", roof);
    Model lanterns;
    for (float x : {-0.95f, 0.95f}) {
        lanterns.Add(
            Block({-0.03f, 1.75f, -0.3f}, {0.03f, 1.8f, 0.0f}, kLacquer).Translate({x, 0, 0}));
        lanterns.Add(Lantern(0.26f, 0.52f, kVermilion).Translate({x, 1.12f, -0.3f}));
    }
    set.Add("emperors_moon_gate_diff_lanterns", lanterns);
}

void Gong(MeshSet& set) {
    Rng rng = Rng::For("emperors_gong");
    Model m;
    for (float x : {-0.65f, 0.65f}) {
        m.Add(Box({0.14f, 1.8f, 0.14f}, kLacquer).Translate({x, 0.1f, 0}));
        m.Add(Box({0.36f, 0.12f, 0.5f}, Hex(0x2E2A36)).Translate({x, 0, 0}));
    }
    Model beam = Block({-0.9f, 1.8f, -0.08f}, {0.9f, 1.96f, 0.08f}, kLacquer);
    // The posts stop at 1.9. At x = 0.65 the bend raises the beam by about 0.05, to between 1.85
    // and 2.01, so the post tops still end inside it.
    beam.Deform([](const glm::vec3& p) { return p + glm::vec3(0, 0.12f * p.x * p.x, 0); });
    m.Add(beam);
    m.Add(Block({-0.75f, 1.55f, -0.05f}, {0.75f, 1.62f, 0.05f}, kLacquer));
    // The gong on two cords.
    Model disc = Lathe({{0, -0.05f},
                        {0.48f, -0.04f},
                        {0.5f, 0.02f},
                        {0.42f, 0.06f},
                        {0.1f, 0.05f},
                        {0.12f, 0.09f},
                        {0, 0.1f}},
                       {kBronze, kGold, kBronze, kBronze, kGold, kGold}, {12});
    // The disc is turned on a lathe lying flat with its raised boss upwards. This rotation stands
    // it up with the boss facing the front, -z.
    m.Add(disc.RotateX(-90.0f).Translate({0, 0.95f, 0}));
    // The cords start at the gong's rim and spread outwards, from 0.25 to 0.45, to reach the
    // underside of the crossbar at 1.55.
    for (float x : {-0.25f, 0.25f})
        m.Add(Tube({{x, 1.4f, 0}, {x * 1.8f, 1.55f, 0}}, {0.02f}, 4, kGold));
    m.Add(Cylinder(0.03f, 0.5f, 4, kLacquer).RotateZ(-60.0f).Translate({0.7f, 0.7f, -0.2f}));
    m.Mottle(0.03f, rng.Seed());
    set.Add("emperors_gong", m);
    Model roof =
        SweptRoof(0.5f, 0.38f, 0.14f, kTile).Scale({2.0f, 1.0f, 0.9f}).Translate({0, 2.05f, 0});
    set.Add("emperors_gong_diff_roof", roof);
}

// Two flattened clumps, the second smaller, lighter and shifted towards +x so the outline is
// uneven. `rng` is taken by reference so that all pads of a tree draw from one generator.
Model CloudPad(const glm::vec3& at, float radius, Rng& rng) {
    Model m = Foliage(at, {radius, radius * 0.35f, radius * 0.8f}, kJade, rng.Seed());
    m.Add(Foliage(at + glm::vec3(radius * 0.5f, radius * 0.1f, 0.1f),
                  {radius * 0.6f, radius * 0.3f, radius * 0.55f}, Shade(kJade, 1.1f), rng.Seed()));
    return m;
}

void Bonsai(MeshSet& set) {
    Rng rng = Rng::For("emperors_bonsai");
    Model m = Block({-0.5f, 0, -0.35f}, {0.5f, 0.3f, 0.35f}, Hex(0x3F6FA8));
    m.Add(Block({-0.55f, 0.28f, -0.4f}, {0.55f, 0.36f, 0.4f}, Hex(0x335C8E)));
    m.Add(Block({-0.46f, 0.3f, -0.31f}, {0.46f, 0.38f, 0.31f}, Hex(0x5A4232)));
    const Rgb bark = Hex(0x7C5A44);
    m.Add(Trunk({{0, 0.36f, 0}, {0.15f, 0.65f, 0}, {-0.1f, 0.95f, 0.05f}, {0.05f, 1.2f, 0}}, 0.12f,
                0.06f, bark));
    // Starts exactly at the trunk's third point, so the limb grows out of the bend. Moving that
    // point means moving this one.
    m.Add(Trunk({{-0.1f, 0.95f, 0.05f}, {-0.4f, 1.1f, 0.0f}}, 0.06f, 0.04f, bark));
    m.Add(CloudPad({0.05f, 1.3f, 0}, 0.42f, rng));
    m.Add(CloudPad({-0.45f, 1.15f, 0}, 0.3f, rng));
    set.Add("emperors_bonsai", m);
    // The root, at height 0.7, lies inside the trunk, so the separate branch mesh meets it without
    // a visible seam.
    Model branch =
        Trunk({{0.12f, 0.7f, 0}, {0.45f, 0.8f, -0.05f}, {0.75f, 0.72f, 0.0f}}, 0.06f, 0.04f, bark);
    branch.Add(CloudPad({0.78f, 0.82f, 0}, 0.38f, rng));
    // In flower, so it reads apart from the jade crown.
    for (int i = 0; i < 7; ++i) {
        const float a = kTau * i / 7;
        // The ring is centred on the branch's pad at x = 0.78 and set at y = 0.98, just above the
        // foliage. With seven flowers the alternation doesn't close: the first and last are
        // neighbours and both kPlaster.
        branch.Add(Icosphere(0.1f, 0, i % 2 ? kBlossom : kPlaster)
                       .Translate({0.78f + 0.3f * std::cos(a), 0.98f, 0.26f * std::sin(a)}));
    }
    set.Add("emperors_bonsai_diff_branch", branch);
}

}  // namespace

// Each builder makes its own Rng from its object's name and shares only `set` with the others, so
// none depends on another having run first.
void BuildEmperorsMeshes(MeshSet& set) {
    Pagoda(set);
    GreatWall(set);
    Torii(set);
    StoneLantern(set);
    TerracottaWarrior(set);
    MoonGate(set);
    Gong(set);
    Bonsai(set);
}

}  // namespace meshkit
