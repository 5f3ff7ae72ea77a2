// The desert biome: cacti, palms, tents, camels, pots, dunes and rocks, in sand, terracotta
// and sage with bright cloth. Each builder adds an object's root mesh and its parts, all in
// the object's space.
#include <cmath>

#include "tools/bake_meshes/colors.h"
#include "tools/bake_meshes/details.h"
#include "tools/bake_meshes/mesh_set.h"
#include "tools/bake_meshes/shapes.h"

namespace meshkit {
namespace {

using namespace desert;

// One turn in radians; it also scales std::atan2 results into stripe numbers in the painting code.
constexpr float kTau = 6.2831853f;

// Ribs: alternate faces a shade darker round the axis.
Model Ribbed(Model m, const Rgb& light, const Rgb& dark, int ribs) {
    // Only faces in the light colour are striped, so blooms or other parts already joined keep
    // their paint. The angle is taken about the Y axis through the origin, which means a column
    // must be striped before it is moved into place.
    m.PaintBy([&](const glm::vec3& c, const Rgb& old) {
        if (old != light) return old;
        // With 8 ribs each stripe spans 45 degrees. An even count is needed for full stripes all
        // round: an odd one leaves two of half width where the angle wraps at 180 degrees.
        const float a = std::atan2(c.z, c.x) / kTau * ribs;
        // Adding 100 makes the number positive, and being even it does not swap the stripes. With
        // 8 ribs, 30 degrees gives 100 and stays light, while 60 gives 101 and turns dark.
        return static_cast<int>(std::floor(a + 100.0f)) % 2 ? dark : light;
    });
    return m;
}

// A cactus column from y0 to y1 with a rounded top.
Model Column(float radius, float y0, float y1) {
    // The rounding uses up the last 0.6 of a radius, so y1 must be at least that far above y0 or
    // the profile folds back. With radius 0.22 and y1 1.85, the straight side ends at 1.72 and the
    // shoulder, 0.154 wide, is at 1.82.
    return Lathe({{0, y0},
                  {radius, y0},
                  {radius, y1 - radius * 0.6f},
                  {radius * 0.7f, y1 - radius * 0.15f},
                  {0, y1}},
                 {kCactus}, {8});
}

// Strata: horizontal bands of sandstone, with a red layer that keeps rock apart from sand.
Model Strata(Model m, float band, uint32_t seed) {
    Rng rng(seed);
    // Shifts the bands by up to one band's height, so rocks with different seeds do not all change
    // colour at the same level.
    const float offset = rng.Range(0.0f, band);
    // The old colour is ignored and everything is repainted. A part that should keep its own
    // colour has to be joined after this call.
    m.PaintBy([=](const glm::vec3& c, const Rgb&) {
        // The 100 keeps the number positive for rock below the ground, where a negative remainder
        // would upset the three-colour cycle. With a band of 0.16 and no offset, height 0.4 gives
        // layer 102, which divides by 3 and is dark.
        const int layer = static_cast<int>(std::floor((c.y + offset) / band + 100.0f));
        return layer % 3 == 0 ? kSandstoneDark : layer % 3 == 1 ? kSandstone : kTerracottaLight;
    });
    return m;
}

// Grows from the origin to a crown at (lean, height, 0), which callers rely on to place things in
// it. The scale thickens the trunk and sizes the fronds but leaves the height alone. Fronds draw
// from the caller's generator, so their number affects what the caller draws next.
Model Palm(float height, float lean, int fronds, Rng& rng, float scale = 1.0f) {
    Model m;
    std::vector<glm::vec3> path;
    const int steps = 6;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // Squaring t keeps the foot upright and puts most of the bend near the top: at half height
        // only a quarter of the lean is reached.
        path.emplace_back(lean * t * t, height * t, 0.0f);
    }
    // Ringed trunk: segments in two shades.
    for (int i = 0; i < steps; ++i) {
        // Each piece starts wider than the last one ended, which makes the rings. The first
        // narrows from 0.13 to 0.12, and the second starts again at about 0.124.
        m.Add(Trunk({path[i], path[i + 1]}, 0.13f * scale * (1.0f - 0.05f * i),
                    0.12f * scale * (1.0f - 0.05f * i),
                    i % 2 ? kPalmTrunk : Shade(kPalmTrunk, 0.85f)));
    }
    const glm::vec3 top = path.back();
    for (int i = 0; i < fronds; ++i) {
        // Even spacing plus a random nudge. Each frond takes two draws, this one and then its
        // length.
        const float yaw = 360.0f * i / fronds + rng.Spread(15.0f);
        m.Add(Frond(1.1f * scale * rng.Range(0.85f, 1.1f), 0.34f * scale, 0.9f,
                    i % 2 ? kPalm : Shade(kPalm, 0.85f))
                  .RotateY(yaw)
                  .Translate(top));
    }
    m.Add(Icosphere(0.15f * scale, 0, Shade(kPalmTrunk, 0.8f)).Translate(top));
    return m;
}

void Cactus(MeshSet& set) {
    Rng rng = Rng::For("cactus");
    Model trunk = Ribbed(Column(0.22f, 0.0f, 1.85f), kCactus, kCactusDark, 8);
    // No amount is given for Y, so the roughening is sideways.
    trunk.Wobble(glm::vec3(0.015f, 0.0f, 0.015f), rng.Seed());
    set.Add("cactus", trunk);
    // The arms are young growth, a lighter green than the old trunk, thick and reaching wide.
    auto arm = [](float side, float y, float reach, float top, float radius) {
        // The elbow begins 0.12 from the axis, inside the trunk's 0.22, so its open end is hidden.
        // The side factor of -1 or 1 mirrors the arm.
        Model a = Ribbed(Trunk({{side * 0.12f, y, 0},
                                {side * (reach - 0.1f), y + 0.04f, 0},
                                {side * reach, y + radius, 0}},
                               radius, radius, kCactusYoung),
                         kCactusYoung, kCactus, 6);
        // The upright part is striped while it still stands on the axis and is moved out by the
        // reach afterwards. Moved first, it would face the origin from one side and get hardly any
        // stripes.
        a.Add(Ribbed(Lathe({{0, y},
                            {radius, y},
                            {radius, top - radius * 0.6f},
                            {radius * 0.7f, top - radius * 0.15f},
                            {0, top}},
                           {kCactusYoung}, {8}),
                     kCactusYoung, kCactus, 6)
                  .Translate({side * reach, 0, 0}));
        return a;
    };
    set.Add("cactus_diff_arm_left", arm(-1.0f, 0.7f, 0.68f, 1.62f, 0.19f));
    set.Add("cactus_diff_arm_right", arm(1.0f, 0.95f, 0.72f, 1.9f, 0.2f));
    // A crown of big blooms, their petals tipped outward so they read from the side too.
    Model flower;
    for (int i = 0; i < 8; ++i) {
        // The petal is laid flat, tipped up by 40 degrees and only then swung to its place in the
        // ring. Tipping after the swing would tilt the petals all one way, not outward.
        flower.Add(Slab({{0, -0.15f}, {0.4f, -0.23f}, {0.64f, 0}, {0.4f, 0.23f}, {0, 0.15f}}, 0.05f,
                        i % 2 ? kRose : kCrimson)
                       .RotateX(90.0f)
                       .RotateZ(40.0f)
                       .RotateY(45.0f * i + rng.Spread(8.0f)));
        // The inner petals stand steeper, at 65 degrees, and the 22.5 puts each one midway between
        // two outer ones.
        flower.Add(
            Slab({{0, -0.1f}, {0.22f, -0.13f}, {0.34f, 0}, {0.22f, 0.13f}, {0, 0.1f}}, 0.05f, kRose)
                .RotateX(90.0f)
                .RotateZ(65.0f)
                .RotateY(45.0f * i + 22.5f));
    }
    flower.Add(Icosphere(0.2f, 1, kSaffron).Translate({0, 0.12f, 0}));
    // The flower is put together round the origin, so the swings above are about its centre. It is
    // then sunk 0.05 into the trunk's top at 1.85.
    flower.Translate({0, 1.8f, 0});
    set.Add("cactus_diff_flower", flower);
}

void PalmTree(MeshSet& set) {
    Rng rng = Rng::For("palm_tree");
    // The 2.3 height and 0.45 lean come back as fixed numbers in the nuts below. Change them
    // together or the nuts leave the crown.
    Model m = Palm(2.3f, 0.45f, 7, rng);
    set.Add("palm_tree", m);
    // Ripe orange nuts heaped in the crown, where they show over the fronds.
    Model nuts;
    for (int i = 0; i < 6; ++i) {
        // Nuts sit 60 degrees apart on a ring of 0.26 round x 0.45. Odd ones hang 0.05 lower, and
        // the last nut tops the heap at the ring's centre.
        const float a = kTau * i / 6 + 0.4f;
        nuts.Add(Icosphere(0.2f, 1, i % 2 ? kOrange : kSaffron)
                     .Scale({1.0f, 1.15f, 1.0f})
                     .Translate({0.45f + 0.26f * std::cos(a), 2.36f - 0.05f * (i % 2),
                                 0.26f * std::sin(a)}));
    }
    nuts.Add(Icosphere(0.2f, 1, kOrange).Translate({0.45f, 2.62f, 0}));
    set.Add("palm_tree_diff_coconuts", nuts);
    set.Add("palm_tree_ter", GroundPatch(0.7f, rng.Seed(), kSand));
}

void NomadTent(MeshSet& set) {
    Rng rng = Rng::For("nomad_tent");
    // A round tent of striped cloth on a low wall of felt.
    Model m = Lathe({{0, 0},
                     {1.0f, 0},
                     {1.0f, 0.55f},
                     {0.85f, 0.75f},
                     {0.35f, 1.35f},
                     {0.12f, 1.55f},
                     {0, 1.6f}},
                    {kBone, kBone, kTerracotta, kBone, kTerracotta, kTerracotta},
                    {10, 0.0f, 0.02f, 0.0f, rng.Seed()});
    // Stripes go only on the wall, which ends at 0.55; the floor and roof keep their colours. Ten
    // stripes match the ten sides of the tent, 36 degrees each.
    m.PaintBy([](const glm::vec3& c, const Rgb& old) {
        if (c.y > 0.1f && c.y < 0.55f) {
            const float a = std::atan2(c.z, c.x) / kTau * 10.0f;
            return static_cast<int>(std::floor(a + 100.0f)) % 2 ? kTeal : kBone;
        }
        return old;
    });
    // The doorway, dark until its flap covers it.
    m.Add(Slab({{-0.28f, 0}, {0.28f, 0}, {0.2f, 0.8f}, {-0.2f, 0.8f}}, 0.04f, kDark)
              .Translate({0, 0, -1.0f}));
    m.Add(Cylinder(0.05f, 1.9f, 5, kPalmTrunk));
    set.Add("nomad_tent", m);
    // Two broad pennants, crossed, so one always faces the camera.
    Model flag = Flag(1.15f, {0.95f, 0.55f}, kDark, kIndigo, rng);
    // Drawn from the generator after the first flag, so swapping the two would change both.
    Model second = Flag(0.8f, {0.7f, 0.42f}, kDark, kSaffron, rng);
    flag.Add(second.RotateY(100.0f));
    flag.Add(Icosphere(0.14f, 1, kSaffron).Translate({0, 1.2f, 0}));
    flag.Translate({0, 1.5f, 0});
    set.Add("nomad_tent_diff_flag", flag);
    // The door flap, thrown open and tied back.
    Model flap = Slab({{-0.34f, 0}, {0.3f, 0}, {0.24f, 0.82f}, {-0.1f, 0.85f}}, 0.05f, kTeal);
    // The trim is thicker than the flap, 0.07 against 0.05, so the two do not share a surface.
    flap.Add(
        Slab({{-0.34f, 0.25f}, {0.3f, 0.25f}, {0.29f, 0.33f}, {-0.33f, 0.33f}}, 0.07f, kSaffron));
    // Turned about its own origin first, then set at z -1.05, just in front of the dark doorway at
    // -1.0.
    flap.RotateY(-25.0f).Translate({0.2f, 0, -1.05f});
    // A porch awning on two poles, striped and sticking well out of the round tent.
    Model porch = Box({1.3f, 0.06f, 0.95f}, kSaffron);
    porch.PaintBy([](const glm::vec3& c, const Rgb&) {
        // Stripes are a quarter unit wide along X, and the 2 keeps the sum positive across the
        // porch. At x -0.6 the number is 5, so indigo; at -0.3 it is 6, so saffron. Painting
        // before the tilt and move keeps them tied to the cloth.
        return static_cast<int>(std::floor((c.x + 2.0f) * 4.0f)) % 2 ? kIndigo : kSaffron;
    });
    porch.RotateX(-14.0f).Translate({0, 0.85f, -1.15f});
    flap.Add(porch);
    // Tilted by 14 degrees, the cloth's front edge comes to about z -1.61, so poles at -1.58 stand
    // just within it.
    for (float x : {-0.6f, 0.6f})
        flap.Add(Box({0.07f, 0.78f, 0.07f}, kDark).Translate({x, 0, -1.58f}));
    set.Add("nomad_tent_diff_door", flap);
    set.Add("nomad_tent_ter", GroundPatch(1.2f, rng.Seed(), kSand));
}

void Camel(MeshSet& set) {
    Rng rng = Rng::For("camel");
    Model m;
    // Facing -Z.
    m.Add(Blob({0.32f, 0.3f, 0.62f}, 1, 0.05f, rng.Seed(), kCamel).Translate({0, 1.05f, 0.05f}));
    m.Add(Blob({0.24f, 0.28f, 0.26f}, 1, 0.06f, rng.Seed(), kCamel).Translate({0, 1.35f, -0.2f}));
    m.Add(Blob({0.22f, 0.26f, 0.24f}, 1, 0.06f, rng.Seed(), kCamel).Translate({0, 1.33f, 0.32f}));
    m.Add(Trunk({{0, 1.1f, -0.5f}, {0, 1.3f, -0.78f}, {0, 1.62f, -0.86f}}, 0.13f, 0.1f, kCamel));
    m.Add(Blob({0.12f, 0.12f, 0.24f}, 0, 0.05f, rng.Seed(), kCamel).Translate({0, 1.68f, -0.98f}));
    for (float x : {-0.08f, 0.08f}) {
        // The factor sets the eyes at 0.096, a little further out than the ears at 0.08.
        m.Add(Icosphere(0.03f, 0, kDark).Translate({x * 1.2f, 1.74f, -1.02f}));
        m.Add(Slab({{0, 0}, {0.05f, 0.1f}, {-0.03f, 0.08f}}, 0.03f, kCamel)
                  .RotateY(90.0f)
                  .Translate({x, 1.78f, -0.9f}));
    }
    // Two sides by two ends give four legs. Each bows slightly toward +Z at the knee and ends in a
    // dark hoof.
    for (float x : {-0.17f, 0.17f}) {
        for (float z : {-0.4f, 0.45f}) {
            m.Add(Trunk({{x, 1.0f, z}, {x, 0.55f, z + 0.03f}, {x, 0.05f, z}}, 0.08f, 0.06f,
                        Shade(kCamel, 0.9f)));
            m.Add(Cylinder(0.08f, 0.06f, 6, kDark).Translate({x, 0, z}));
        }
    }
    m.Add(Trunk({{0, 1.1f, 0.66f}, {0, 0.85f, 0.72f}}, 0.04f, 0.03f, kDark));
    set.Add("camel", m);
    // A crimson blanket hanging down both flanks, bulging blue bags and a tall pack.
    Model saddle = Block({-0.42f, 0.72f, -0.22f}, {0.42f, 1.3f, 0.3f}, kCrimson);
    // The trim is 0.02 bigger than the blanket on the sides, ends and bottom, which keeps their
    // faces from lying in one plane.
    saddle.Add(Block({-0.44f, 0.68f, -0.24f}, {0.44f, 0.8f, 0.32f}, kSaffron));
    for (float s : {-1.0f, 1.0f})
        saddle.Add(Blob({0.14f, 0.24f, 0.22f}, 0, 0.08f, rng.Seed(), kIndigo)
                       .Translate({s * 0.52f, 0.95f, 0.04f}));
    saddle.Add(Block({-0.2f, 1.3f, -0.12f}, {0.2f, 1.72f, 0.22f}, kOrange));
    // Rests on the pack, whose top is also at 1.72.
    saddle.Add(Box({0.52f, 0.08f, 0.5f}, kIndigo).Translate({0, 1.72f, 0.05f}));
    saddle.Wobble(glm::vec3(0.02f), rng.Seed());
    set.Add("camel_diff_saddle", saddle);
}

// Every point is a share of the radius or height, so pots of different sizes keep one shape. The
// profile turns in at the rim and drops to 0.9 of the height on the axis, forming a shallow mouth
// painted in the darker shades. With 0.34 by 0.75, the belly is 0.34 wide at height 0.3 and the
// neck 0.153 at 0.675.
Model Pot(float radius, float height, const Rgb& color, uint32_t seed) {
    return Lathe(
        {{0, 0},
         {radius * 0.6f, 0},
         {radius, height * 0.4f},
         {radius * 0.85f, height * 0.78f},
         {radius * 0.45f, height * 0.9f},
         {radius * 0.55f, height},
         {radius * 0.4f, height},
         {0, height * 0.9f}},
        {color, color, color, Shade(color, 1.15f), color, Shade(color, 0.6f), Shade(color, 0.5f)},
        {9, 0.0f, 0.03f, 0.0f, seed});
}

void ClayPots(MeshSet& set) {
    Rng rng = Rng::For("clay_pots");
    Model m = Pot(0.34f, 0.75f, kTerracotta, rng.Seed());
    m.Add(Pot(0.24f, 0.5f, kTerracottaLight, rng.Seed()).Translate({0.48f, 0, 0.15f}));
    // Tipped 80 degrees about its base and then lifted by 0.2, its own radius. Without the lift,
    // the belly would lie about 0.17 underground.
    m.Add(
        Pot(0.2f, 0.4f, kSandstoneDark, rng.Seed()).RotateZ(80.0f).Translate({-0.3f, 0.2f, 0.42f}));
    set.Add("clay_pots", m);
    // A small pot stacked on the big one.
    // A blue-glazed jar stacked on the big one, its lid knob bright.
    Model top = Pot(0.32f, 0.66f, kIndigo, rng.Seed());
    top.Add(Torus(0.31f, 0.05f, 10, 4, kSaffron).Translate({0, 0.28f, 0}));
    top.Add(Icosphere(0.09f, 0, kSaffron).Translate({0, 0.68f, 0}));
    // The big pot is 0.75 tall, so the jar sits 0.05 down into its mouth and shows no gap.
    top.Translate({0, 0.7f, 0});
    set.Add("clay_pots_diff_top", top);
}

void DesertWell(MeshSet& set) {
    Rng rng = Rng::For("desert_well");
    // The profile ends where it began and never touches the axis, so it makes a ring with an open
    // shaft. The water fills that shaft to 0.45, which is 0.15 below the rim.
    Model m =
        Lathe({{0.5f, 0.6f}, {0.5f, 0}, {0.68f, 0}, {0.68f, 0.6f}, {0.5f, 0.6f}},
              {kAdobe, kAdobe, kSandstone, kSandstoneDark}, {10, 0.0f, 0.03f, 0.02f, rng.Seed()});
    m.Add(Cylinder(0.5f, 0.45f, 10, kWater));
    for (float x : {-0.6f, 0.6f})
        m.Add(Box({0.1f, 1.45f, 0.1f}, kPalmTrunk).Translate({x, 0.5f, 0}));
    m.Add(Trunk({{-0.7f, 1.75f, 0}, {0.7f, 1.75f, 0}}, 0.05f, 0.05f, kPalmTrunk));
    set.Add("desert_well", m);
    Model roof = PitchedRoof(1.7f, 0.9f, 0.5f, 0.08f, kTerracotta).Translate({0, 1.85f, 0});
    roof.Add(
        Slab({{-0.75f, 0}, {0.75f, 0}, {0, 0.42f}}, 0.06f, kSandstone).Translate({0, 1.85f, 0}));
    set.Add("desert_well_diff_roof", roof);
    // A big blue bucket on the ground by the rim, its rope up to a crank wheel on the beam's end.
    Model bucket = Lathe({{0, 0}, {0.24f, 0}, {0.3f, 0.46f}, {0.26f, 0.46f}, {0, 0.06f}},
                         {kIndigo, kIndigo, kSaffron, kDark}, {9});
    bucket.Add(Torus(0.3f, 0.04f, 10, 4, kSaffron).Translate({0, 0.3f, 0}));
    bucket.Add(Torus(0.22f, 0.03f, 8, 3, kDark).RotateX(90.0f).Translate({0, 0.5f, 0}));
    // The bucket moves before the wheel and rope are joined, because those two are given in the
    // well's own coordinates.
    bucket.Translate({0.95f, 0, -0.45f});
    // Turning the ring about Z points its axle along X, in line with the beam it is fixed to.
    Model wheel = Torus(0.3f, 0.05f, 10, 4, kTerracotta).RotateZ(90.0f);
    // Each bar is shifted down by half its 0.58 length so that it turns about its middle. Three
    // bars at 0, 60 and 120 degrees therefore make six spokes.
    for (int i = 0; i < 3; ++i)
        wheel.Add(
            Box({0.05f, 0.58f, 0.06f}, kTerracotta).Translate({0, -0.29f, 0}).RotateX(60.0f * i));
    wheel.Add(Trunk({{0, 0, 0}, {0.16f, 0, 0}, {0.16f, -0.2f, 0}}, 0.04f, 0.04f, kDark));
    bucket.Add(wheel.Translate({0.78f, 1.75f, 0}));
    // The rope ends directly over the bucket at 0.72, the top of its handle: a ring of 0.22
    // centred at 0.5.
    bucket.Add(Tube({{0.7f, 1.75f, 0}, {0.85f, 1.2f, -0.25f}, {0.95f, 0.72f, -0.45f}}, {0.035f}, 4,
                    kBone));
    set.Add("desert_well_diff_bucket", bucket);
    set.Add("desert_well_ter", GroundPatch(0.95f, rng.Seed(), kSand));
}

void Scorpion(MeshSet& set) {
    Rng rng = Rng::For("scorpion");
    const Rgb body = kTerracotta;
    Model m;
    // Three body pieces run toward +Z, narrowing from 0.16 to 0.14 and 0.12. They are 0.18 apart,
    // less than their length of about 0.26, so they overlap.
    for (int i = 0; i < 3; ++i)
        m.Add(Blob({0.16f - 0.02f * i, 0.08f, 0.13f}, 0, 0.08f, rng.Seed(), body)
                  .Translate({0, 0.12f, -0.08f + 0.18f * i}));
    for (float s : {-1.0f, 1.0f}) {
        // Three legs a side, each stepping out, up and down to the ground. The spacing grows from
        // 0.14 at the body to 0.16 at the feet, so they fan out a little.
        for (int i = 0; i < 3; ++i)
            m.Add(Trunk({{s * 0.1f, 0.12f, 0.0f + 0.14f * i},
                         {s * 0.28f, 0.16f, 0.02f + 0.15f * i},
                         {s * 0.36f, 0.0f, 0.04f + 0.16f * i}},
                        0.025f, 0.02f, Shade(body, 0.8f)));
        // Pincers forward.
        m.Add(Trunk({{s * 0.12f, 0.12f, -0.15f}, {s * 0.24f, 0.14f, -0.32f}}, 0.035f, 0.03f, body));
        m.Add(Blob({0.08f, 0.05f, 0.12f}, 0, 0.1f, rng.Seed(), body)
                  .Translate({s * 0.26f, 0.14f, -0.44f}));
    }
    set.Add("scorpion", m);
    // The tail curls high over the back: the silhouette itself, black banded with saffron.
    Model tail;
    std::vector<glm::vec3> path = {{0, 0.14f, 0.32f}, {0, 0.4f, 0.6f},   {0, 0.72f, 0.68f},
                                   {0, 0.98f, 0.52f}, {0, 1.04f, 0.24f}, {0, 0.9f, 0.0f}};
    // The last point is left out because the bulb goes there. Beads shrink from 0.18 to 0.132 and
    // switch colour, beginning with the dark one.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        tail.Add(
            Blob(glm::vec3(0.18f - 0.012f * i), 0, 0.05f, rng.Seed(), i % 2 ? kSaffron : kNight)
                .Translate(path[i]));
    // A core along the whole path fills the gaps between the beads.
    tail.Add(Trunk(path, 0.14f, 0.1f, kNight));
    tail.Add(
        Blob(glm::vec3(0.2f, 0.18f, 0.24f), 1, 0.05f, rng.Seed(), kSaffron).Translate(path.back()));
    // A 150 degree turn points the sting mostly downward, and its place ahead of the last point
    // brings it out of the bulb.
    tail.Add(Cone(0.08f, 0.3f, 5, kNight).RotateX(150.0f).Translate({0, 0.86f, -0.1f}));
    set.Add("scorpion_diff_tail", tail);
}

void DesertRock(MeshSet& set) {
    Rng rng = Rng::For("desert_rock");
    Model m = Blob({0.65f, 0.5f, 0.5f}, 1, 0.2f, rng.Seed(), kSandstone).Translate({0, 0.38f, 0});
    m.Add(Blob({0.35f, 0.28f, 0.3f}, 0, 0.2f, rng.Seed(), kSandstone)
              .Translate({0.55f, 0.18f, 0.2f}));
    // The stones are joined before painting, so the layers run level through both.
    set.Add("desert_rock", Strata(m, 0.16f, rng.Seed()));
}

void DryBush(MeshSet& set) {
    Rng rng = Rng::For("dry_bush");
    Model m;
    // Twigs are 40 degrees apart before the jitter. Each has covered half its reach but 0.6 of its
    // height by its middle point, so it rises first and spreads later.
    for (int i = 0; i < 9; ++i) {
        const float a = kTau * i / 9 + rng.Spread(0.3f);
        const float r = rng.Range(0.3f, 0.5f), h = rng.Range(0.45f, 0.7f);
        m.Add(Trunk({{0, 0, 0},
                     {r * 0.5f * std::cos(a), h * 0.6f, r * 0.5f * std::sin(a)},
                     {r * std::cos(a), h, r * std::sin(a)}},
                    0.04f, 0.015f, kPalmTrunk));
        // Every second twig gets a tuft, five of the nine, placed at its tip.
        if (i % 2 == 0)
            m.Add(Foliage({r * std::cos(a), h, r * std::sin(a)}, glm::vec3(0.12f), kSage,
                          rng.Seed()));
    }
    set.Add("dry_bush", m);
}

void CowSkull(MeshSet& set) {
    Rng rng = Rng::For("cow_skull");
    Model m = Blob({0.2f, 0.16f, 0.3f}, 1, 0.08f, rng.Seed(), kBone).Translate({0, 0.14f, 0});
    m.Add(Blob({0.13f, 0.1f, 0.16f}, 0, 0.06f, rng.Seed(), kBone).Translate({0, 0.1f, -0.3f}));
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Icosphere(0.05f, 0, kDark).Translate({s * 0.09f, 0.2f, -0.2f}));
        m.Add(Trunk({{s * 0.15f, 0.2f, 0.1f}, {s * 0.38f, 0.24f, 0.08f}, {s * 0.5f, 0.38f, 0.0f}},
                    0.05f, 0.02f, kBone));
    }
    // Turned last, so the horns and eyes follow the skull.
    m.RotateY(rng.Spread(20.0f));
    set.Add("cow_skull", m);
}

void SandRipples(MeshSet& set) {
    Rng rng = Rng::For("sand_ripples");
    Model m;
    for (int i = 0; i < 4; ++i) {
        std::vector<glm::vec3> path;
        for (int k = 0; k <= 5; ++k) {
            const float t = static_cast<float>(k) / 5;
            // Rows lie at z -0.45, -0.15, 0.15 and 0.45, and adding i to the wave keeps them from
            // running parallel. The six points match the six widths below, which taper at both
            // ends.
            path.emplace_back(-0.7f + 1.4f * t, 0.0f,
                              -0.45f + 0.3f * i + 0.08f * std::sin(t * 6.0f + i));
        }
        m.Add(Ribbon(path, {0.05f, 0.16f, 0.2f, 0.2f, 0.16f, 0.05f}, 0.06f, kSandLight));
    }
    set.Add("sand_ripples", m);
    set.Add("sand_ripples_ter", GroundPatch(0.95f, rng.Seed(), kSand, 0.05f));
}

void OasisFort(MeshSet& set) {
    Rng rng = Rng::For("oasis_fort");
    Model m;
    // The gate, flags, towers and crenels are placed from these two. The tower's own heights are
    // fixed, so a change of h does not raise them.
    const float h = 1.9f, half = 1.4f;
    // Four walls with crenels and four round corner towers.
    m.Add(Block({-half, 0, -half}, {half, h, -half + 0.3f}, kAdobe));
    m.Add(Block({-half, 0, half - 0.3f}, {half, h, half}, kAdobe));
    m.Add(Block({-half, 0, -half}, {-half + 0.3f, h, half}, kAdobe));
    m.Add(Block({half - 0.3f, 0, -half}, {half, h, half}, kAdobe));
    for (int i = 0; i < 7; ++i) {
        // Seven crenels run from -1.2 to 1.2 in steps of 0.4. One t serves all four walls, as the
        // fort is square.
        const float t = -half + 0.2f + i * (2 * half - 0.4f) / 6;
        m.Add(Box({0.22f, 0.22f, 0.3f}, kAdobe).Translate({t, h, -half + 0.15f}));
        m.Add(Box({0.22f, 0.22f, 0.3f}, kAdobe).Translate({t, h, half - 0.15f}));
        m.Add(Box({0.3f, 0.22f, 0.22f}, kAdobe).Translate({-half + 0.15f, h, t}));
        m.Add(Box({0.3f, 0.22f, 0.22f}, kAdobe).Translate({half - 0.15f, h, t}));
    }
    for (float x : {-half, half})
        for (float z : {-half, half}) {
            // Towers stand on the wall corners and hide where the walls cross.
            m.Add(Lathe({{0, 0}, {0.5f, 0}, {0.42f, 2.8f}, {0.5f, 2.9f}, {0.5f, 3.1f}, {0, 3.1f}},
                        {kSandstone, kSandstone, kAdobe, kAdobe, kTerracotta},
                        {8, 0.0f, 0.03f, 0.0f, rng.Seed()})
                      .Translate({x, 0, z}));
            // At height 2.2 the tapering tower is about 0.437 in radius, so 0.44 puts the window
            // right on its face.
            m.Add(Window({x, 2.2f, z - 0.44f}, {0.14f, 0.26f}, kSandstoneDark, kDark));
        }
    // The gateway: an arch in the front wall, dark until the gate closes it.
    m.Add(Door({0, 0, -half - 0.02f}, {0.8f, 1.2f}, kDark, kSandstoneDark, true));
    // A palm in the courtyard.
    m.Add(Palm(2.2f, 0.3f, 6, rng, 0.9f).Translate({0.4f, 0, 0.4f}));
    // The layers are painted on the base block before it is joined, which leaves the walls and
    // palm as they are.
    m.Add(
        Strata(Block({-half - 0.1f, 0, -half - 0.1f}, {half + 0.1f, 0.2f, half + 0.1f}, kSandstone),
               0.5f, rng.Seed()));
    set.Add("oasis_fort", m);
    // The gate is 0.08 smaller than the doorway both ways and sits 0.06 further out, so the arch
    // still frames it.
    Model gate = Door({0, 0, -half - 0.08f}, {0.72f, 1.12f}, kPalmTrunk, kPalmTrunk, true);
    for (float x : {-0.2f, 0.0f, 0.2f})
        gate.Add(Block({x - 0.02f, 0.05f, -half - 0.16f}, {x + 0.02f, 0.95f, -half - 0.1f}, kDark));
    set.Add("oasis_fort_diff_gate", gate);
    Model flag = Flag(1.3f, {0.8f, 0.5f}, kDark, kTeal, rng);
    // 3.1 is the top of the corner tower, on the +X side of the front wall.
    flag.Translate({half, 3.1f, -half});
    set.Add("oasis_fort_diff_flag", flag);
}

void AdobeHouse(MeshSet& set) {
    Rng rng = Rng::For("adobe_house");
    // The front wall is at z -0.6, so the door and window at -0.61 lie just outside it.
    Model m = Box({1.5f, 1.2f, 1.2f}, kAdobe).Wobble(glm::vec3(0.03f), rng.Seed());
    m.Add(Box({0.9f, 0.6f, 0.9f}, kAdobe)
              .Wobble(glm::vec3(0.03f), rng.Seed())
              .Translate({0.25f, 1.2f, 0.1f}));
    // Roof beams sticking out.
    for (int i = 0; i < 4; ++i)
        m.Add(Trunk({{-0.6f + 0.4f * i, 1.08f, -0.45f}, {-0.6f + 0.4f * i, 1.08f, -0.75f}}, 0.05f,
                    0.05f, kPalmTrunk));
    m.Add(Door({-0.2f, 0, -0.61f}, {0.42f, 0.78f}, kTeal, kSandstoneDark, true));
    m.Add(Window({0.45f, 0.7f, -0.61f}, {0.28f, 0.28f}, kTeal, kDark));
    m.Add(Window({0.25f, 1.55f, -0.36f}, {0.22f, 0.22f}, kTeal, kDark));
    set.Add("adobe_house", m);
    // A long dark ladder, its rails standing high over the roof the way they do on adobe.
    const Rgb pole = Shade(kPalmTrunk, 0.7f);
    Model ladder;
    for (float x : {-0.3f, 0.3f})
        ladder.Add(Block({x - 0.065f, 0, -0.065f}, {x + 0.065f, 2.45f, 0.065f}, pole));
    // Rungs are 0.11 thick and 0.27 apart. The first starts at 0.2 and the eighth ends at 2.2,
    // leaving the rails 0.25 longer.
    for (int i = 0; i < 8; ++i)
        ladder.Add(Block({-0.32f, 0.2f + 0.27f * i, -0.05f}, {0.32f, 0.31f + 0.27f * i, 0.05f},
                         i % 2 ? pole : kTerracotta));
    // The lean comes first and the quarter turn then points it along X, toward the side wall.
    // Leaning 18 degrees, the 2.45 rails reach about 2.33 up and 0.76 across, so at the roof's 1.2
    // the ladder is close to the wall at x -0.75.
    ladder.RotateX(18.0f).RotateY(90.0f).Translate({-1.2f, 0, 0.1f});
    set.Add("adobe_house_diff_ladder", ladder);
    // A roof garden in blue pots, and a window box of flowers out of the front window.
    Model pots = Pot(0.23f, 0.48f, kIndigo, rng.Seed()).Translate({-0.47f, 1.2f, -0.3f});
    pots.Add(Pot(0.18f, 0.38f, kTeal, rng.Seed()).Translate({-0.48f, 1.2f, 0.25f}));
    pots.Add(Foliage({-0.47f, 1.75f, -0.3f}, glm::vec3(0.25f, 0.2f, 0.25f), kSageDark, rng.Seed()));
    pots.Add(Foliage({-0.48f, 1.62f, 0.25f}, glm::vec3(0.2f), kCactus, rng.Seed()));
    for (int i = 0; i < 5; ++i) {
        // Five blooms stand 72 degrees apart round the centre of the first pot's foliage, so they
        // need its x and z.
        const float a = kTau * i / 5;
        pots.Add(Icosphere(0.08f, 0, i % 2 ? kSaffron : kRose)
                     .Translate({-0.47f + 0.2f * std::cos(a), 1.86f, -0.3f + 0.2f * std::sin(a)}));
    }
    // The box's back is at z -0.6, flush with the front wall, and the four plants below are spaced
    // 0.13 apart to stay within its width.
    pots.Add(Block({0.18f, 0.38f, -0.88f}, {0.72f, 0.56f, -0.6f}, kIndigo));
    for (int i = 0; i < 4; ++i)
        pots.Add(Foliage({0.25f + 0.13f * i, 0.62f, -0.76f}, glm::vec3(0.1f),
                         i % 2 ? kRose : kSaffron, rng.Seed()));
    set.Add("adobe_house_diff_pots", pots);
    Model awning = Slab({{-0.5f, 0}, {0.5f, 0}, {0.5f, 0.06f}, {-0.5f, 0.06f}}, 0.55f, kRose);
    awning.PaintBy([](const glm::vec3& c, const Rgb&) {
        // Stripes are 0.2 wide, painted while the awning is still centred on x 0. The 1 keeps the
        // sum positive: at -0.5 the number is 2, so bone, and at -0.3 it is 3, so rose.
        return static_cast<int>(std::floor((c.x + 1.0f) * 5.0f)) % 2 ? kRose : kBone;
    });
    awning.RotateX(-15.0f).Translate({-0.2f, 0.98f, -0.88f});
    // The awning spans x -0.7 to 0.3 after its move, so each pole stands 0.05 in from an end.
    for (float x : {-0.65f, 0.25f})
        awning.Add(Box({0.05f, 0.98f, 0.05f}, kPalmTrunk).Translate({x, 0, -1.1f}));
    set.Add("adobe_house_diff_awning", awning);
    set.Add("adobe_house_ter", GroundPatch(1.15f, rng.Seed(), kSand));
}

void MarketStall(MeshSet& set) {
    Rng rng = Rng::For("market_stall");
    Model m = Box({1.3f, 0.6f, 0.7f}, kPalmTrunk);
    m.Add(Box({1.4f, 0.06f, 0.8f}, Shade(kPalmTrunk, 1.15f)).Translate({0, 0.6f, 0}));
    for (float x : {-0.64f, 0.64f})
        for (float z : {-0.36f, 0.36f})
            m.Add(Box({0.07f, 1.55f, 0.07f}, kPalmTrunk).Translate({x, 0, z}));
    // Goods: fruit and cloth.
    const Rgb fruit[] = {kSaffron, kRose, kCactus, kTerracotta};
    // One heap per entry of the fruit list, from x -0.45 to 0.45. More heaps would need more
    // colours, or the index runs past the end.
    for (int i = 0; i < 4; ++i)
        m.Add(Blob({0.15f, 0.1f, 0.15f}, 0, 0.15f, rng.Seed(), fruit[i])
                  .Translate({-0.45f + 0.3f * i, 0.7f, -0.1f}));
    m.Add(Box({0.35f, 0.12f, 0.3f}, kIndigo).Translate({0.35f, 0.66f, 0.18f}));
    set.Add("market_stall", m);
    // The roof begins at 1.55, the height of the four posts.
    Model awning = PitchedRoof(1.6f, 1.0f, 0.3f, 0.05f, kTeal).Translate({0, 1.55f, 0});
    // Repaints both slopes by X alone, so the stripes match up across the ridge.
    awning.PaintBy([](const glm::vec3& c, const Rgb&) {
        return static_cast<int>(std::floor((c.x + 2.0f) * 4.0f)) % 2 ? kTeal : kBone;
    });
    set.Add("market_stall_diff_awning", awning);
    // Big glazed jars out front and one by the side, in colours the stall does not use.
    Model jars = Pot(0.3f, 0.66f, kIndigo, rng.Seed()).Translate({-0.42f, 0, -0.7f});
    jars.Add(Pot(0.24f, 0.52f, kTerracotta, rng.Seed()).Translate({0.12f, 0, -0.74f}));
    jars.Add(Pot(0.27f, 0.6f, kTeal, rng.Seed()).Translate({0.98f, 0, 0.05f}));
    // This ring and the next belong to the two blue and teal jars and repeat their x and z. The
    // jar is about 0.26 in radius at 0.5, so a ring of 0.27 wraps it closely.
    jars.Add(Torus(0.27f, 0.04f, 10, 4, kSaffron).Translate({-0.42f, 0.5f, -0.7f}));
    jars.Add(Torus(0.24f, 0.04f, 10, 4, kSaffron).Translate({0.98f, 0.46f, 0.05f}));
    set.Add("market_stall_diff_jars", jars);
}

void Lizard(MeshSet& set) {
    Rng rng = Rng::For("lizard");
    const Rgb skin = kSageDark;
    Model m = Blob({0.14f, 0.08f, 0.3f}, 1, 0.05f, rng.Seed(), skin).Translate({0, 0.1f, 0});
    m.Add(Blob({0.1f, 0.07f, 0.14f}, 0, 0.05f, rng.Seed(), skin).Translate({0, 0.13f, -0.36f}));
    m.Add(Trunk(
        {{0, 0.08f, 0.25f}, {0.08f, 0.06f, 0.5f}, {0.0f, 0.04f, 0.72f}, {-0.12f, 0.03f, 0.82f}},
        0.06f, 0.015f, skin));
    for (float s : {-1.0f, 1.0f}) {
        for (float z : {-0.15f, 0.18f})
            m.Add(Trunk(
                {{s * 0.1f, 0.1f, z}, {s * 0.22f, 0.1f, z - 0.04f}, {s * 0.25f, 0.0f, z - 0.08f}},
                0.03f, 0.02f, skin));
        m.Add(Icosphere(0.025f, 0, kSaffron).Translate({s * 0.07f, 0.18f, -0.42f}));
    }
    // Lightens the back, judged by height. The colour test keeps the eyes saffron, though they are
    // above the limit as well.
    m.PaintBy([](const glm::vec3& c, const Rgb& old) {
        return c.y > 0.15f && old == kSageDark ? kSage : old;
    });
    // Scaling waits until after the painting, since the 0.15 limit is in the smaller measure.
    m.Scale(1.5f);
    set.Add("lizard", m);
    // A frilled collar spread wide and swept back, bright against the green skin.
    Model frill = Slab(RegularPolygon(12, 0.35f, 10.0f), 0.03f, kSaffron);
    // Twelve wedges of 30 degrees, counted round Z because the disc still stands upright. The
    // inner disc is joined afterwards and so stays crimson.
    frill.PaintBy([](const glm::vec3& c, const Rgb& old) {
        const float a = std::atan2(c.y, c.x) / kTau * 12.0f;
        return static_cast<int>(std::floor(a + 100.0f)) % 2 ? kOrange : old;
    });
    // Thicker than the outer disc, 0.05 against 0.03, so it stands clear of its surface.
    frill.Add(Slab(RegularPolygon(12, 0.21f, 25.0f), 0.05f, kCrimson));
    // Scaled after the move and by the body's own 1.5, so the collar stays at the neck: height
    // 0.24 becomes 0.36.
    frill.RotateX(55.0f).Translate({0, 0.24f, -0.26f}).Scale(1.5f);
    set.Add("lizard_diff_frill", frill);
}

void SandstoneArch(MeshSet& set) {
    Rng rng = Rng::For("sandstone_arch");
    Model m;
    // Two weathered legs and a span, banded by strata.
    m.Add(Blob({0.6f, 1.5f, 0.55f}, 1, 0.12f, rng.Seed(), kSandstone).Translate({-1.35f, 1.3f, 0}));
    m.Add(
        Blob({0.55f, 1.5f, 0.5f}, 1, 0.12f, rng.Seed(), kSandstone).Translate({1.35f, 1.3f, 0.1f}));
    std::vector<glm::vec3> span;
    for (int i = 0; i <= 8; ++i) {
        // Half a circle in eight steps, from (-1.35, 2.3) over the crown at 3.3 to (1.35, 2.3).
        // Its ends sink into the legs, which reach about 2.8. The nine points need the nine radii
        // below.
        const float a = 3.14159265f * static_cast<float>(i) / 8;
        span.emplace_back(-1.35f * std::cos(a), 2.3f + 1.0f * std::sin(a), 0.05f * i / 8.0f);
    }
    m.Add(Tube(span, {0.55f, 0.5f, 0.45f, 0.42f, 0.4f, 0.42f, 0.45f, 0.5f, 0.55f}, 7, kSandstone)
              .Wobble(glm::vec3(0.06f), rng.Seed()));
    m.Add(Blob({1.9f, 0.3f, 1.2f}, 1, 0.12f, rng.Seed(), kSandstone).Translate({0, 0.05f, 0}));
    // Painting the joined arch lets the layers run level through legs, span and foot.
    set.Add("sandstone_arch", Strata(m, 0.35f, rng.Seed()));
    // The span's upper side is at about 3.7, so a boulder centred at 3.8 and 0.45 high is bedded
    // well into it.
    Model boulder =
        Blob({0.55f, 0.45f, 0.5f}, 1, 0.15f, rng.Seed(), kSandstone).Translate({0.3f, 3.8f, 0.05f});
    set.Add("sandstone_arch_diff_boulder", Strata(boulder, 0.3f, rng.Seed()));
    Model cactus = Ribbed(Column(0.2f, 0.0f, 1.7f), kCactus, kCactusDark, 8);
    cactus.Add(
        Ribbed(Trunk({{0.12f, 0.8f, 0}, {0.4f, 0.85f, 0}, {0.44f, 1.0f, 0}}, 0.12f, 0.12f, kCactus),
               kCactus, kCactusDark, 6));
    // The upright piece is striped on the axis and then moved to x 0.44, where the elbow ends. It
    // starts 0.05 below that end to cover the joint.
    cactus.Add(
        Ribbed(Column(0.12f, 0.95f, 1.35f), kCactus, kCactusDark, 6).Translate({0.44f, 0, 0}));
    cactus.Translate({-0.3f, 0.2f, -1.0f});
    set.Add("sandstone_arch_diff_cactus", cactus);
    set.Add("sandstone_arch_ter", GroundPatch(2.0f, rng.Seed(), kSand));
}

void Oasis(MeshSet& set) {
    Rng rng = Rng::For("oasis");
    // The pool stands a little proud of its own sand patch, which would cover it otherwise.
    Model m = GroundPatch(1.5f, rng.Seed(), kWater, 0.05f).Translate({0, 0.06f, 0});
    // A rim of stones and reeds round the pool, two palms leaning over it.
    for (int i = 0; i < 14; ++i) {
        const float a = kTau * i / 14 + rng.Spread(0.1f);
        const float r = rng.Range(1.45f, 1.6f);
        // Stones lie at 1.45 to 1.6 from the centre and so cover the pool's edge at 1.5. Every
        // third one, starting with the first, is bone.
        m.Add(Blob(glm::vec3(rng.Range(0.14f, 0.24f)), 0, 0.2f, rng.Seed(),
                   i % 3 ? kSandstone : kBone)
                  .Translate({r * std::cos(a), 0.05f, r * std::sin(a)}));
    }
    for (int i = 0; i < 6; ++i) {
        const float a = kTau * i / 6 + 0.5f;
        // Three blades share a root, 40 degrees apart, with tips shifted by -0.06, 0 and 0.06.
        for (int k = 0; k < 3; ++k)
            m.Add(Ribbon({{0, 0, 0}, {0.02f, 0.3f, 0.0f}, {0.06f * k - 0.06f, 0.55f, 0.02f}},
                         {0.06f, 0.05f, 0.01f}, 0.015f, kCactus)
                      .RotateY(40.0f * k)
                      .Translate({1.2f * std::cos(a), 0, 1.2f * std::sin(a)}));
    }
    // The negative lean bends the palm toward -X before the turn. That carries its crown from x
    // 1.7 back to about 1.0, over the water.
    m.Add(Palm(3.0f, -0.8f, 7, rng).RotateY(30.0f).Translate({1.7f, 0, 0.6f}));
    m.Add(Palm(2.5f, 0.7f, 7, rng).RotateY(160.0f).Translate({-1.6f, 0, 0.9f}));
    set.Add("oasis", m);
    Model palm = Palm(3.4f, 0.9f, 8, rng).RotateY(-100.0f).Translate({0.3f, 0, 1.75f});
    set.Add("oasis_diff_palm", palm);
    Model parasol = Cylinder(0.04f, 1.5f, 5, kPalmTrunk);
    Model shade = Lathe({{0, 1.4f}, {0.75f, 1.35f}, {0, 1.7f}}, {kRose}, {8});
    // Eight stripes for eight sides, painted before the parasol leaves the origin because the
    // angle is measured there.
    shade.PaintBy([](const glm::vec3& c, const Rgb&) {
        const float a = std::atan2(c.z, c.x) / kTau * 8.0f;
        return static_cast<int>(std::floor(a + 100.0f)) % 2 ? kRose : kBone;
    });
    parasol.Add(shade);
    parasol.Add(Box({0.7f, 0.03f, 1.0f}, kIndigo).Translate({0.1f, 0, 0.2f}));
    // Pole, shade and mat are joined by now, so they share the tilt.
    parasol.RotateZ(8.0f).Translate({-1.1f, 0, -1.6f});
    set.Add("oasis_diff_parasol", parasol);
    set.Add("oasis_ter", GroundPatch(2.2f, rng.Seed(), kSand));
}

void SandDune(MeshSet& set) {
    Rng rng = Rng::For("sand_dune");
    // A crescent dune: steep on the lee side, long on the windward.
    Model m = Blob({1.0f, 0.45f, 0.6f}, 1, 0.08f, rng.Seed(), kSand).Translate({0, 0.0f, 0});
    // The two horns mirror each other at x 0.75 and -0.75 and are set toward +Z, which bends the
    // dune into a crescent. Centres at or just below zero leave the lower halves underground.
    m.Add(Blob({0.5f, 0.3f, 0.4f}, 1, 0.08f, rng.Seed(), kSand).Translate({0.75f, -0.02f, 0.35f}));
    m.Add(Blob({0.5f, 0.3f, 0.4f}, 1, 0.08f, rng.Seed(), kSand).Translate({-0.75f, -0.02f, 0.35f}));
    // Splits the whole dune at z 0.15 by position alone, so the shading carries on from the body
    // into the horns.
    m.PaintBy([](const glm::vec3& c, const Rgb&) { return c.z > 0.15f ? kSandstone : kSandLight; });
    set.Add("sand_dune", m);
    set.Add("sand_dune_ter", GroundPatch(1.2f, rng.Seed(), kSand));
}

void Hoodoo(MeshSet& set) {
    Rng rng = Rng::For("hoodoo");
    Model m = Lathe({{0, 0},
                     {0.5f, 0},
                     {0.32f, 0.5f},
                     {0.36f, 0.9f},
                     {0.22f, 1.4f},
                     {0.28f, 1.8f},
                     {0.2f, 2.1f},
                     {0, 2.12f}},
                    {kSandstone}, {7, 0.0f, 0.15f, 0.06f, rng.Seed()});
    // Strata works on its own copy, so the result has to be assigned back. The cap joins after
    // this and keeps its dark colour.
    m = Strata(m, 0.25f, rng.Seed());
    m.Add(Blob({0.45f, 0.22f, 0.42f}, 0, 0.15f, rng.Seed(), kSandstoneDark)
              .Translate({0.05f, 2.2f, 0}));
    set.Add("hoodoo", m);
}

void BarrelCactus(MeshSet& set) {
    Rng rng = Rng::For("barrel_cactus");
    Model m = Ribbed(
        Lathe({{0, 0}, {0.3f, 0}, {0.38f, 0.25f}, {0.32f, 0.52f}, {0.15f, 0.62f}, {0, 0.64f}},
              {kCactus}, {10}),
        kCactus, kCactusDark, 10);
    m.Wobble(glm::vec3(0.02f), rng.Seed());
    for (int i = 0; i < 4; ++i) {
        const float a = kTau * i / 4;
        m.Add(Icosphere(0.07f, 0, i % 2 ? kRose : kSaffron)
                  .Translate({0.1f * std::cos(a), 0.64f, 0.1f * std::sin(a)}));
    }
    // The small one is striped about its own axis before it moves aside, with eight ribs for its
    // eight sides, as the big one has ten for ten.
    m.Add(Ribbed(Lathe({{0, 0}, {0.18f, 0}, {0.22f, 0.16f}, {0.1f, 0.34f}, {0, 0.35f}}, {kCactus},
                       {8}),
                 kCactus, kCactusDark, 8)
              .Translate({0.42f, 0, 0.2f}));
    set.Add("barrel_cactus", m);
}

void PricklyPear(MeshSet& set) {
    Rng rng = Rng::For("prickly_pear");
    Model m;
    // Builds one pad standing on the given point. The generator is captured by reference and each
    // call takes a seed from it, so reordering the calls below reshapes the pads.
    auto pad = [&](const glm::vec3& at, float size, float yaw, float roll) {
        Model p = Slab(RegularPolygon(8, 1.0f, 0.0f), 0.35f, kCactus);
        // The disc has radius 1, so these factors are its final half width and half height. Size
        // 0.3 gives a pad 0.42 wide and 0.6 tall.
        p.Scale({size * 0.7f, size, size * 0.18f}).Wobble(glm::vec3(0.02f), rng.Seed());
        // Raising the pad by its size puts its lower end at the origin, so the roll swings it
        // about the joint and not about its middle.
        p.Translate({0, size, 0}).RotateZ(roll).RotateY(yaw).Translate(at);
        return p;
    };
    m.Add(pad({0, 0, 0}, 0.3f, 10.0f, 5.0f));
    // The first pad is 0.6 tall, and this one starts at 0.5, so they overlap at the joint.
    m.Add(pad({0.12f, 0.5f, 0}, 0.24f, 40.0f, -30.0f));
    m.Add(pad({-0.1f, 0.52f, 0.02f}, 0.22f, -20.0f, 35.0f));
    m.Add(pad({0.3f, 0.85f, 0.02f}, 0.17f, 60.0f, -10.0f));
    // The fruit has fixed places and will not follow if a pad above is changed.
    for (const glm::vec3& p : {glm::vec3(0.42f, 1.18f, 0.02f), glm::vec3(-0.35f, 0.86f, 0.0f),
                               glm::vec3(0.2f, 0.98f, 0.15f)})
        m.Add(Icosphere(0.06f, 0, kRose).Translate(p));
    set.Add("prickly_pear", m);
}

void Tumbleweed(MeshSet& set) {
    Rng rng = Rng::For("tumbleweed");
    Model m;
    for (int i = 0; i < 10; ++i) {
        const float a = rng.Range(0.0f, kTau), b = rng.Range(-1.2f, 1.2f);
        std::vector<glm::vec3> loop;
        for (int k = 0; k <= 6; ++k) {
            // Each stalk sweeps 1.6 radians, about 92 degrees, round the ball in seven points.
            const float t = a + 1.6f * k / 6;
            // The points lie on a ball centred at 0.38, reaching 0.38 sideways and 0.34 up or
            // down. The second angle climbs by 0.3 a step, so the stalk slants across the ball.
            loop.emplace_back(0.38f * std::cos(t) * std::cos(b + 0.3f * k),
                              0.38f + 0.34f * std::sin(b + 0.3f * k),
                              0.38f * std::sin(t) * std::cos(b + 0.3f * k));
        }
        m.Add(Tube(loop, {0.025f}, 4, i % 2 ? kPalmTrunk : kSandstoneDark));
    }
    m.Add(Icosphere(0.18f, 0, Shade(kPalmTrunk, 0.9f)).Translate({0, 0.38f, 0}));
    // The bounds are read before the shift happens. How low the stalks reach depends on the random
    // angles, so a fixed number would not do.
    m.Translate({0, -m.Bounds().min.y, 0});  // resting on the ground, not hovering
    set.Add("tumbleweed", m);
}

void Agave(MeshSet& set) {
    Rng rng = Rng::For("agave");
    Model m;
    for (int ring = 0; ring < 2; ++ring) {
        // The outer ring has eight leaves of 0.6 and the inner one five of 0.45, which are
        // steeper. Their tips end at heights 0.27 and 0.315, so the heart stands above the rest.
        const int count = ring ? 5 : 8;
        for (int i = 0; i < count; ++i) {
            // The inner ring is turned by 30 degrees, on top of the even spacing and a small
            // random nudge.
            const float yaw = 360.0f * i / count + ring * 30.0f + rng.Spread(8.0f);
            const float len = ring ? 0.45f : 0.6f;
            const float rise = ring ? 0.7f : 0.45f;
            Model leaf =
                Ribbon({{0, 0.02f, 0}, {len * 0.5f, len * rise * 0.8f, 0}, {len, len * rise, 0}},
                       {0.16f, 0.12f, 0.01f}, 0.03f, ring ? kSage : kSageDark);
            m.Add(leaf.RotateY(yaw));
        }
    }
    set.Add("agave", m);
}

void PalmSapling(MeshSet& set) {
    Rng rng = Rng::For("palm_sapling");
    // The last number slims the trunk and shortens the fronds; the sapling's height is the 0.9
    // given first.
    Model m = Palm(0.9f, 0.15f, 5, rng, 0.6f);
    m.Add(Palm(0.55f, -0.1f, 4, rng, 0.45f).Translate({0.35f, 0, 0.2f}));
    set.Add("palm_sapling", m);
}

void DesertGrass(MeshSet& set) {
    Rng rng = Rng::For("desert_grass");
    Model m;
    for (int tuft = 0; tuft < 3; ++tuft) {
        const glm::vec3 at(rng.Spread(0.35f), 0, rng.Spread(0.3f));
        for (int i = 0; i < 6; ++i) {
            // Six blades, 60 degrees apart before the jitter. Each is bent along X, turned about
            // its root and then moved to the tuft; moved first, the turn would scatter the tuft
            // round the origin.
            const float yaw = 60.0f * i + rng.Spread(20.0f);
            const float h = rng.Range(0.35f, 0.6f);
            m.Add(Ribbon({{0, 0, 0}, {0.05f, h * 0.6f, 0}, {0.16f, h, 0}}, {0.06f, 0.04f, 0.005f},
                         0.012f, i % 2 ? kSage : kSandstone)
                      .RotateY(yaw)
                      .Translate(at));
        }
    }
    set.Add("desert_grass", m);
}

void DesertLedge(MeshSet& set) {
    Rng rng = Rng::For("desert_ledge");
    // A floating slab of sandstone beside the island (the centre is toward +Z).
    Model m = Lathe({{0, -1.2f},
                     {0.45f, -0.9f},
                     {0.7f, -0.55f},
                     {0.8f, -0.3f},
                     {0.9f, 0},
                     {0.85f, 0.1f},
                     {0, 0.12f}},
                    {kSandstone}, {7, 0.0f, 0.12f, 0.05f, rng.Seed()});
    // Layers are painted before the sand and cactus join, so those keep their colours.
    m = Strata(m, 0.22f, rng.Seed());
    m.Add(GroundPatch(0.7f, rng.Seed(), kSand, 0.05f).Translate({0, 0.1f, 0}));
    Model cactus = Ribbed(Column(0.1f, 0.0f, 0.65f), kCactus, kCactusDark, 6);
    cactus.Add(
        Ribbed(Trunk({{0.05f, 0.3f, 0}, {0.2f, 0.32f, 0}, {0.22f, 0.4f, 0}}, 0.07f, 0.07f, kCactus),
               kCactus, kCactusDark, 6));
    // This upright starts at 0.38, slightly below the elbow's end at 0.4, to close the joint.
    cactus.Add(
        Ribbed(Column(0.07f, 0.38f, 0.55f), kCactus, kCactusDark, 6).Translate({0.22f, 0, 0}));
    // The cactus is complete at the origin, where its stripes were measured, before it is set on
    // the ledge at height 0.1.
    m.Add(cactus.Translate({0.15f, 0.1f, -0.1f}));
    set.Add("desert_ledge", m);
}

void SandStalactites(MeshSet& set) {
    Rng rng = Rng::For("sand_stalactites");
    Model m =
        Blob({0.6f, 0.35f, 0.5f}, 1, 0.2f, rng.Seed(), kSandstone).Translate({0, 0.3f, 0.25f});
    for (int i = 0; i < 5; ++i) {
        const float a = kTau * i / 5 + rng.Spread(0.3f);
        const float len = rng.Range(0.5f, 1.1f);
        // The profile runs upward from the tip at -len, so the spike hangs. A length of 1.1 puts
        // the tip at -1.0 once it is raised by 0.1, and the wide end is buried in the rock above.
        m.Add(Lathe({{0, -len}, {0.14f, -len * 0.4f}, {0.2f, 0.1f}, {0, 0.15f}},
                    {kSandstoneDark, kSandstone, kSandstone}, {6, 0.0f, 0.1f, 0.0f, rng.Seed()})
                  .Translate({0.32f * std::cos(a), 0.1f, 0.25f + 0.25f * std::sin(a)}));
    }
    // Painted as one piece, so the layers line up between the rock and its spikes.
    set.Add("sand_stalactites", Strata(m, 0.2f, rng.Seed()));
}

}  // namespace

// Each builder seeds its own generator from its own name, so reordering these calls, or dropping
// one, leaves the other meshes unchanged.
void BuildDesertMeshes(MeshSet& set) {
    Cactus(set);
    PalmTree(set);
    NomadTent(set);
    Camel(set);
    ClayPots(set);
    DesertWell(set);
    Scorpion(set);
    DesertRock(set);
    DryBush(set);
    CowSkull(set);
    SandRipples(set);
    OasisFort(set);
    AdobeHouse(set);
    MarketStall(set);
    Lizard(set);
    SandstoneArch(set);
    Oasis(set);
    SandDune(set);
    Hoodoo(set);
    BarrelCactus(set);
    PricklyPear(set);
    Tumbleweed(set);
    Agave(set);
    PalmSapling(set);
    DesertGrass(set);
    DesertLedge(set);
    SandStalactites(set);
}

}  // namespace meshkit
