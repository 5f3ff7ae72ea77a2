// The snow biome: firs, snowmen, igloos, ice, sleds and huts, in whites, ice blues and warm
// wood. Each builder adds an object's root mesh and its parts, all in the object's space.
#include <cmath>

#include "tools/bake_meshes/colors.h"
#include "tools/bake_meshes/details.h"
#include "tools/bake_meshes/mesh_set.h"
#include "tools/bake_meshes/shapes.h"

namespace meshkit {
namespace {

using namespace snow;

void Pine(MeshSet& set) {
    Rng rng = Rng::For("snow_pine");
    Model tree = FirTiers(0.85f, 2.3f, 4, kPine, kSnow, rng);
    set.Add("snow_pine", tree);
    // The cap sits over the top tier, white and round: a snowy crown the other view lacks.
    Model cap = Lathe({{0, 1.62f}, {0.36f, 1.58f}, {0.3f, 1.8f}, {0.16f, 2.2f}, {0, 2.46f}},
                      {kSnowShade, kSnow, kSnow, kSnow}, {7, 10.0f, 0.1f, 0.02f, rng.Seed()});
    set.Add("snow_pine_diff_snowcap", cap);
    set.Add("snow_pine_ter", GroundPatch(0.8f, rng.Seed(), kSnow));
}

void Snowman(MeshSet& set) {
    Rng rng = Rng::For("snowman");
    Model m;
    m.Add(
        Blob(glm::vec3(0.48f, 0.44f, 0.48f), 1, 0.05f, rng.Seed(), kSnow).Translate({0, 0.42f, 0}));
    m.Add(Blob(glm::vec3(0.35f), 1, 0.05f, rng.Seed(), kSnow).Translate({0, 1.0f, 0}));
    m.Add(Blob(glm::vec3(0.26f), 1, 0.04f, rng.Seed(), kSnow).Translate({0, 1.48f, 0}));
    m.PaintBy([](const glm::vec3& c, const Rgb& old) { return c.y < 0.2f ? kSnowShade : old; });
    for (float y : {0.88f, 1.04f, 1.2f})  // coal buttons
        m.Add(Icosphere(0.05f, 0, kCoal).Translate({0, y, -0.33f + (y - 1.0f) * 0.1f}));
    for (float x : {-0.09f, 0.09f})  // eyes
        m.Add(Icosphere(0.04f, 0, kCoal).Translate({x, 1.56f, -0.22f}));
    // Stick arms, one waving.
    m.Add(Trunk({{-0.3f, 1.05f, 0}, {-0.55f, 1.2f, -0.02f}, {-0.78f, 1.42f, 0.02f}}, 0.04f, 0.025f,
                kWoodDark));
    m.Add(Trunk({{0.3f, 1.05f, 0}, {0.58f, 1.0f, 0.0f}, {0.8f, 1.1f, 0.02f}}, 0.04f, 0.025f,
                kWoodDark));
    set.Add("snowman", m);

    Model hat = Cylinder(0.32f, 0.05f, 10, kCoal);
    hat.Add(Frustum(0.2f, 0.22f, 0.36f, 10, kCoal).Translate({0, 0.04f, 0}));
    hat.Add(Cylinder(0.215f, 0.08f, 10, kScarf).Translate({0, 0.06f, 0}));
    hat.RotateZ(-8.0f).Translate({0.02f, 1.68f, 0});
    set.Add("snowman_diff_hat", hat);

    Model nose = Cone(0.12f, 0.5f, 6, kCarrot);
    nose.RotateX(-90.0f).RotateY(rng.Spread(8.0f)).Translate({0, 1.47f, -0.2f});
    set.Add("snowman_diff_nose", nose);

    Model scarf = Torus(0.27f, 0.085f, 10, 5, kScarf);
    scarf.Scale({1.0f, 1.0f, 1.0f}).Translate({0, 1.26f, 0});
    scarf.Add(Plank({0.17f, 1.02f, -0.27f}, {0.16f, 0.42f, 0.07f}, kScarf, rng, 8.0f));
    scarf.Add(Plank({0.17f, 0.8f, -0.29f}, {0.17f, 0.06f, 0.08f}, kWool, rng, 4.0f));
    set.Add("snowman_diff_scarf", scarf);
}

void Igloo(MeshSet& set) {
    Rng rng = Rng::For("igloo");
    std::vector<glm::vec2> profile;
    std::vector<Rgb> bands;
    const int steps = 6;
    for (int i = 0; i <= steps; ++i) {
        const float a = 1.5707963f * static_cast<float>(i) / steps;
        profile.emplace_back(1.05f * std::cos(a), 0.95f * std::sin(a));
        bands.push_back(i % 2 ? kSnow : kIce);
    }
    profile.front().y = 0.0f;
    profile.insert(profile.begin(), glm::vec2(0, 0));
    bands.insert(bands.begin(), kSnowShade);
    Model dome = Lathe(profile, bands, {10, 0.0f, 0.03f, 0.0f, rng.Seed()});
    // The doorway: dark until the tunnel covers it.
    dome.Add(Door({0, 0, -1.0f}, {0.42f, 0.5f}, kCoal, kSnowShade, true).RotateX(-8.0f));
    dome.Add(Block({-0.18f, 0.72f, -0.7f}, {0.18f, 0.86f, -0.6f}, kIce).RotateX(-30.0f));
    set.Add("igloo", dome);

    // The entrance tunnel: an arch of snow blocks out of the front, dark inside.
    std::vector<glm::vec2> arch;
    const int n = 7;
    for (int i = 0; i <= n; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / n;
        arch.emplace_back(0.46f * std::cos(a), 0.5f * std::sin(a));
    }
    for (int i = n; i >= 0; --i) {
        const float a = 3.14159265f * static_cast<float>(i) / n;
        arch.emplace_back(0.28f * std::cos(a), 0.33f * std::sin(a));
    }
    Model half = Slab(arch, 0.6f, kSnow);
    half.PaintBy([](const glm::vec3& c, const Rgb&) { return c.y > 0.38f ? kSnow : kSnowShade; });
    half.Add(Slab(RegularPolygon(8, 0.3f, 0.0f), 0.02f, kCoal)
                 .Scale({1.0f, 1.1f, 1.0f})
                 .Translate({0, 0, 0.2f}));
    half.Wobble(glm::vec3(0.015f), rng.Seed());
    half.Translate({0, 0, -1.12f});
    set.Add("igloo_diff_door", half);
    set.Add("igloo_ter", GroundPatch(1.25f, rng.Seed(), kSnow, 0.08f));
}

void Penguin(MeshSet& set) {
    Rng rng = Rng::For("penguin");
    Model body = Lathe({{0, 0.04f},
                        {0.24f, 0.06f},
                        {0.31f, 0.3f},
                        {0.27f, 0.62f},
                        {0.2f, 0.8f},
                        {0.12f, 0.92f},
                        {0, 0.96f}},
                       {kCoal}, {9, 0.0f, 0.03f, 0.0f, rng.Seed()});
    // White belly and face toward the front.
    body.PaintBy(
        [](const glm::vec3& c, const Rgb&) { return c.z < -0.12f && c.y < 0.82f ? kSnow : kCoal; });
    for (float s : {-1.0f, 1.0f}) {
        body.Add(Slab({{0, 0}, {0.08f, -0.32f}, {0.02f, -0.36f}, {-0.05f, -0.05f}}, 0.06f, kCoal)
                     .RotateY(90.0f)
                     .RotateZ(s * 18.0f)
                     .Translate({s * 0.29f, 0.62f, 0.0f}));
        body.Add(Block({-0.08f, 0, -0.18f}, {0.08f, 0.05f, 0.02f}, kCarrot)
                     .Translate({s * 0.11f, 0, 0}));
        body.Add(Icosphere(0.035f, 0, kSnow).Translate({s * 0.08f, 0.82f, -0.16f}));
    }
    set.Add("penguin", body);
    Model beak = Cone(0.16f, 0.42f, 6, kCarrot);
    beak.Scale({1.0f, 1.0f, 0.8f}).RotateX(-96.0f).Translate({0, 0.75f, -0.17f});
    set.Add("penguin_diff_beak", beak);
}

void IceBlock(MeshSet& set) {
    Rng rng = Rng::For("ice_block");
    // Fits the authored box collider: 0.6 across, standing on the ground.
    Model m = Block({-0.28f, 0, -0.28f}, {0.28f, 0.5f, 0.28f}, kIce);
    m.Wobble(glm::vec3(0.025f), rng.Seed());
    m.Add(Block({-0.2f, 0.5f, -0.16f}, {0.14f, 0.58f, 0.2f}, kSnow)
              .Wobble(glm::vec3(0.015f), rng.Seed()));
    m.PaintBy([](const glm::vec3& c, const Rgb& old) {
        if (old == kSnow) return old;
        return c.x > 0.2f || c.z > 0.2f ? kIceDeep : kIce;
    });
    m.RotateY(rng.Spread(10.0f));
    set.Add("ice_block", m);
}

void Sled(MeshSet& set) {
    Rng rng = Rng::For("sled");
    Model m;
    for (float x : {-0.28f, 0.28f}) {
        // A runner that curls up at the front (-Z).
        m.Add(Tube({{x, 0.04f, 0.6f},
                    {x, 0.03f, 0.0f},
                    {x, 0.04f, -0.45f},
                    {x, 0.16f, -0.68f},
                    {x, 0.34f, -0.66f},
                    {x, 0.4f, -0.55f}},
                   {0.04f}, 5, kScarf));
        for (float z : {-0.35f, 0.0f, 0.4f})
            m.Add(Block({x - 0.03f, 0.04f, z - 0.03f}, {x + 0.03f, 0.22f, z + 0.03f}, kWoodDark));
    }
    for (int i = 0; i < 6; ++i) {
        const float z = -0.42f + 0.18f * i;
        m.Add(Plank({0, 0.25f, z}, {0.7f, 0.05f, 0.14f}, kWood, rng, 2.5f));
    }
    m.RotateY(rng.Spread(6.0f));
    set.Add("sled", m);
    // A fat coil of rope on the deck and its lead to the front.
    Model rope = Torus(0.17f, 0.065f, 9, 5, kAntler);
    rope.Add(Torus(0.12f, 0.06f, 8, 5, kAntler).Translate({0, 0.09f, 0}));
    rope.Translate({0.05f, 0.33f, 0.22f});
    rope.Add(Tube({{0.1f, 0.36f, 0.08f}, {0.05f, 0.42f, -0.2f}, {0, 0.45f, -0.56f}}, {0.05f}, 5,
                  kAntler));
    set.Add("sled_diff_rope", rope);
}

void SnowRock(MeshSet& set) {
    Rng rng = Rng::For("snow_rock");
    Model m = Blob({0.62f, 0.45f, 0.5f}, 1, 0.22f, rng.Seed(), kStone).Translate({0, 0.3f, 0});
    m.Add(
        Blob({0.3f, 0.26f, 0.3f}, 0, 0.2f, rng.Seed(), kStoneLight).Translate({0.5f, 0.15f, 0.2f}));
    m.PaintBy([](const glm::vec3& c, const Rgb& old) { return c.y > 0.62f ? kSnow : old; });
    m.Mottle(0.05f, rng.Seed());
    set.Add("snow_rock", m);
}

void SnowBush(MeshSet& set) {
    Rng rng = Rng::For("snow_bush");
    Model m;
    const glm::vec3 lumps[] = {
        {0, 0.35f, 0}, {0.32f, 0.25f, 0.1f}, {-0.3f, 0.24f, -0.05f}, {0.05f, 0.22f, 0.3f}};
    for (const glm::vec3& p : lumps)
        m.Add(Foliage(p, glm::vec3(0.3f, 0.26f, 0.3f) * (p.y > 0.3f ? 1.2f : 1.0f), kPineLight,
                      rng.Seed()));
    m.PaintBy([](const glm::vec3& c, const Rgb& old) { return c.y > 0.42f ? kSnow : old; });
    set.Add("snow_bush", m);
}

void IceShards(MeshSet& set) {
    Rng rng = Rng::For("ice_shards");
    Model m = Spikes(5, 1.2f, 0.2f, 40.0f, rng.Seed(), kIce, kIceDeep);
    m.Add(Blob({0.35f, 0.12f, 0.35f}, 0, 0.2f, rng.Seed(), kSnowShade));
    set.Add("ice_shards", m);
}

void SnowDrift(MeshSet& set) {
    Rng rng = Rng::For("snow_drift");
    Model m = Blob({0.9f, 0.35f, 0.5f}, 1, 0.12f, rng.Seed(), kSnow).Translate({0, 0.05f, 0});
    m.Add(Blob({0.45f, 0.28f, 0.4f}, 1, 0.12f, rng.Seed(), kSnow).Translate({0.6f, 0.02f, 0.2f}));
    m.PaintBy([](const glm::vec3& c, const Rgb&) { return c.z > 0.15f ? kSnowShade : kSnow; });
    m.Add(Foliage({-0.35f, 0.38f, 0.05f}, {0.12f, 0.1f, 0.12f}, kPineLight, rng.Seed()));
    set.Add("snow_drift", m);
    set.Add("snow_drift_ter", GroundPatch(1.05f, rng.Seed(), kSnow));
}

void IceLighthouse(MeshSet& set) {
    Rng rng = Rng::For("ice_lighthouse");
    Model m;
    // A rock of ice to stand on, then the striped tower.
    m.Add(Blob({1.6f, 0.6f, 1.5f}, 1, 0.15f, rng.Seed(), kIce).Translate({0, 0.2f, 0}));
    m.PaintBy([](const glm::vec3& c, const Rgb&) { return c.y > 0.55f ? kSnow : kIce; });
    std::vector<glm::vec2> profile = {{0, 0.5f}};
    std::vector<Rgb> bands;
    for (int i = 0; i <= 6; ++i) {
        const float t = static_cast<float>(i) / 6;
        profile.emplace_back(1.0f - 0.35f * t, 0.5f + 3.4f * t);
        bands.push_back(i % 2 ? kRoofRed : kSnow);
    }
    profile.emplace_back(0, 3.9f);
    m.Add(Lathe(profile, bands, {10, 0.0f, 0.02f, 0.0f, rng.Seed()}));
    // Gallery and railing.
    m.Add(Cylinder(0.95f, 0.14f, 12, kStone).Translate({0, 3.85f, 0}));
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * i / 12;
        m.Add(Block({-0.03f, 0, -0.03f}, {0.03f, 0.32f, 0.03f}, kCoal)
                  .Translate({0.88f * std::cos(a), 3.98f, 0.88f * std::sin(a)}));
    }
    m.Add(Torus(0.88f, 0.04f, 12, 4, kCoal).Translate({0, 4.3f, 0}));
    m.Add(Window({0, 2.3f, -0.83f}, {0.3f, 0.4f}, kWoodDark, kIceGlow).RotateX(-5.5f));
    m.Add(Door({0, 0.55f, -0.98f}, {0.5f, 0.75f}, kWood, kWoodDark, true));
    set.Add("ice_lighthouse", m);

    Model lamp = Cylinder(0.5f, 0.75f, 8, kIceGlow).Translate({0, 3.99f, 0});
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * (i + 0.5f) / 8;
        lamp.Add(Block({-0.04f, 0, -0.04f}, {0.04f, 0.75f, 0.04f}, kCoal)
                     .Translate({0.5f * std::cos(a), 3.99f, 0.5f * std::sin(a)}));
    }
    lamp.Add(Cone(0.66f, 0.55f, 8, kRoofRed).Translate({0, 4.74f, 0}));
    lamp.Add(Icosphere(0.1f, 0, kCoal).Translate({0, 5.3f, 0}));
    set.Add("ice_lighthouse_diff_lamp", lamp);

    // The flag flies from the gallery rail, clear of the lamp.
    Model flag = Flag(1.2f, {0.75f, 0.48f}, kCoal, kWool, rng);
    flag.RotateY(-30.0f).Translate({0.78f, 4.0f, 0.35f});
    set.Add("ice_lighthouse_diff_flag", flag);
}

void FishingHut(MeshSet& set) {
    Rng rng = Rng::For("fishing_hut");
    Model m;
    // Plank walls, a snowy ridge roof, a door to the front.
    m.Add(Box({1.3f, 1.0f, 1.0f}, kWood));
    for (int i = 0; i < 5; ++i)
        m.Add(Plank({0, 0.1f + 0.2f * i, -0.51f}, {1.34f, 0.17f, 0.04f},
                    i % 2 ? kWood : Shade(kWood, 0.9f), rng, 1.5f));
    Model gable = Slab({{-0.65f, 1.0f}, {0.65f, 1.0f}, {0, 1.45f}}, 0.98f, kWood);
    m.Add(gable);
    m.Add(PitchedRoof(1.7f, 1.3f, 0.55f, 0.1f, kRoofRed).Translate({0, 0.94f, 0}));
    m.Add(RoofCover(1.7f, 1.3f, 0.55f, 0.1f, 0.12f, kSnow, rng.Seed()).Translate({0, 0.94f, 0}));
    m.Add(Door({0.3f, 0, -0.53f}, {0.38f, 0.7f}, kWoodDark, kWood, false));
    m.Add(Window({0, 0.58f, 0}, {0.3f, 0.28f}, kWoodDark, kIceGlow)
              .RotateY(90.0f)
              .Translate({-0.68f, 0, 0.1f}));
    // A fishing hole in front with a rod.
    m.Add(Cylinder(0.24f, 0.03f, 8, kIceDeep).Translate({-0.55f, 0.0f, -0.95f}));
    m.Add(Trunk({{-0.25f, 0.0f, -0.65f}, {-0.45f, 0.55f, -0.85f}, {-0.55f, 0.9f, -0.95f}}, 0.03f,
                0.02f, kWoodDark));
    m.RotateY(rng.Spread(5.0f));
    set.Add("fishing_hut", m);

    Model chimney = Box({0.26f, 0.7f, 0.26f}, kStone).Translate({0.38f, 1.1f, 0.2f});
    chimney.Add(Box({0.34f, 0.08f, 0.34f}, kStoneLight).Translate({0.38f, 1.8f, 0.2f}));
    chimney.Add(Blob({0.13f, 0.12f, 0.13f}, 0, 0.2f, rng.Seed(), kSnowShade)
                    .Translate({0.42f, 2.05f, 0.2f}));
    set.Add("fishing_hut_diff_chimney", chimney);
    // A big wooden fish over the door.
    Model fish = Slab(
        {{-0.3f, 0}, {-0.1f, 0.13f}, {0.15f, 0.12f}, {0.28f, 0}, {0.15f, -0.12f}, {-0.1f, -0.13f}},
        0.06f, kWool);
    fish.Add(Slab({{0.26f, 0}, {0.42f, 0.14f}, {0.42f, -0.14f}}, 0.06f, kWool));
    fish.Add(Icosphere(0.035f, 0, kCoal).Translate({-0.18f, 0.03f, -0.04f}));
    fish.Translate({-0.28f, 0.62f, -0.56f});
    set.Add("fishing_hut_diff_fish", fish);
    // A barrel by the side wall.
    Model barrel = Lathe({{0, 0}, {0.2f, 0}, {0.24f, 0.24f}, {0.2f, 0.5f}, {0, 0.5f}},
                         {kWoodDark, kWood, kWood, kWoodDark}, {8});
    barrel.Add(Blob({0.2f, 0.07f, 0.2f}, 0, 0.1f, rng.Seed(), kSnow).Translate({0, 0.5f, 0}));
    barrel.Translate({0.86f, 0, -0.25f});
    set.Add("fishing_hut_diff_barrel", barrel);
    set.Add("fishing_hut_ter", GroundPatch(1.05f, rng.Seed(), kSnow));
}

void Reindeer(MeshSet& set) {
    Rng rng = Rng::For("reindeer");
    Model m;
    // Facing -Z: body, neck and head forward, four legs.
    m.Add(Blob({0.27f, 0.25f, 0.5f}, 1, 0.06f, rng.Seed(), kBrown).Translate({0, 0.78f, 0.05f}));
    m.Add(Trunk({{0, 0.85f, -0.3f}, {0, 1.12f, -0.45f}}, 0.13f, 0.11f, kBrown));
    m.Add(Blob({0.13f, 0.13f, 0.22f}, 0, 0.06f, rng.Seed(), kBrown).Translate({0, 1.2f, -0.58f}));
    m.Add(Icosphere(0.07f, 0, kScarf).Translate({0, 1.17f, -0.8f}));  // the red nose
    m.Add(Blob({0.18f, 0.16f, 0.12f}, 0, 0.1f, rng.Seed(), kFur).Translate({0, 0.95f, -0.38f}));
    for (float x : {-0.14f, 0.14f}) {
        for (float z : {-0.28f, 0.36f})
            m.Add(Trunk({{x, 0.7f, z}, {x, 0.35f, z + 0.02f}, {x, 0.0f, z}}, 0.06f, 0.045f,
                        Shade(kBrown, 0.85f)));
        m.Add(Slab({{0, 0}, {0.1f, 0.05f}, {0.02f, 0.12f}}, 0.03f, kBrown)
                  .RotateY(90.0f)
                  .Translate({x * 0.9f, 1.28f, -0.5f}));
    }
    m.Add(Icosphere(0.09f, 0, kFur).Translate({0, 0.9f, 0.55f}));  // tail
    set.Add("reindeer", m);
    // Branching antlers: a pair of chunky forks.
    Model antlers;
    for (float s : {-1.0f, 1.0f}) {
        antlers.Add(
            Trunk({{s * 0.06f, 1.3f, -0.52f}, {s * 0.2f, 1.5f, -0.48f}, {s * 0.32f, 1.72f, -0.4f}},
                  0.04f, 0.03f, kAntler));
        antlers.Add(
            Trunk({{s * 0.2f, 1.5f, -0.48f}, {s * 0.3f, 1.58f, -0.62f}}, 0.035f, 0.03f, kAntler));
        antlers.Add(
            Trunk({{s * 0.28f, 1.66f, -0.42f}, {s * 0.44f, 1.74f, -0.5f}}, 0.035f, 0.03f, kAntler));
        antlers.Add(
            Trunk({{s * 0.32f, 1.72f, -0.4f}, {s * 0.36f, 1.86f, -0.3f}}, 0.035f, 0.025f, kAntler));
    }
    set.Add("reindeer_diff_antlers", antlers);
    // A bright saddle blanket over the back.
    Model blanket = Lathe({{0, -0.06f}, {0.3f, -0.04f}, {0.3f, 0.04f}, {0, 0.06f}},
                          {kWool, kScarf, kWool}, {8});
    blanket.Scale({1.0f, 1.0f, 0.75f}).RotateZ(0.0f).Translate({0, 1.02f, 0.08f});
    blanket.Add(Block({-0.31f, 0.72f, -0.16f}, {0.31f, 1.0f, 0.3f}, kScarf));
    set.Add("reindeer_diff_blanket", blanket);
}

void SnowFort(MeshSet& set) {
    Rng rng = Rng::For("snow_fort");
    Model m;
    // A curved wall of snow blocks with crenels.
    for (int i = 0; i < 7; ++i) {
        const float a = glm::radians(-60.0f + 20.0f * i);
        const glm::vec3 at(1.0f * std::sin(a), 0, -1.0f * std::cos(a) + 0.6f);
        Model block = Box({0.36f, 0.5f, 0.3f}, i % 2 ? kSnow : kIce);
        if (i % 2 == 0) block.Add(Box({0.3f, 0.22f, 0.28f}, kSnow).Translate({0, 0.5f, 0}));
        block.Wobble(glm::vec3(0.02f), rng.Seed()).RotateY(-glm::degrees(a)).Translate(at);
        m.Add(block);
    }
    set.Add("snow_fort", m);
    Model flag = Flag(1.1f, {0.5f, 0.34f}, kWoodDark, kScarf, rng);
    flag.Translate({0.0f, 0.5f, -0.42f});
    set.Add("snow_fort_diff_flag", flag);
    Model balls;
    const glm::vec3 pile[] = {
        {0, 0.12f, 0}, {0.22f, 0.12f, 0.05f}, {0.11f, 0.12f, 0.2f}, {0.1f, 0.3f, 0.08f}};
    for (const glm::vec3& p : pile)
        balls.Add(Icosphere(0.13f, 1, kSnow).Translate(p));
    balls.Translate({-0.55f, 0, -0.75f});
    set.Add("snow_fort_diff_snowballs", balls);
    set.Add("snow_fort_ter", GroundPatch(1.1f, rng.Seed(), kSnow).Translate({0, 0, -0.2f}));
}

void Seal(MeshSet& set) {
    Rng rng = Rng::For("seal");
    // Sitting up, facing -Z.
    Model m = Lathe({{0, 0.0f},
                     {0.3f, 0.02f},
                     {0.32f, 0.25f},
                     {0.22f, 0.55f},
                     {0.16f, 0.72f},
                     {0.1f, 0.82f},
                     {0, 0.85f}},
                    {kStoneLight}, {9, 0.0f, 0.03f, 0.0f, rng.Seed()});
    m.Scale({1.0f, 1.0f, 1.1f}).RotateX(-12.0f).Translate({0, 0, 0.05f});
    m.Add(
        Blob({0.24f, 0.1f, 0.38f}, 0, 0.08f, rng.Seed(), kStoneLight).Translate({0, 0.08f, 0.3f}));
    m.Add(Slab({{-0.22f, 0}, {0.22f, 0}, {0.3f, 0.12f}, {-0.3f, 0.12f}}, 0.05f, kStone)
              .Translate({0, 0.02f, 0.62f}));
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Icosphere(0.035f, 0, kCoal).Translate({s * 0.07f, 0.74f, -0.2f}));
        m.Add(Slab({{0, 0}, {0.2f, -0.06f}, {0.18f, 0.02f}}, 0.04f, kStone)
                  .RotateY(s > 0 ? -30.0f : 210.0f)
                  .Translate({s * 0.22f, 0.2f, -0.12f}));
    }
    m.Add(Icosphere(0.04f, 0, kCoal).Translate({0, 0.7f, -0.27f}));
    set.Add("seal", m);
    // A striped ball balanced on its nose.
    Model ball = Icosphere(0.22f, 1, kScarf);
    ball.PaintBy([](const glm::vec3& c, const Rgb&) {
        return std::abs(c.y) < 0.07f ? kSnow : (c.x > 0 ? kScarf : kWool);
    });
    ball.Translate({0, 1.06f, -0.2f});
    set.Add("seal_diff_ball", ball);
}

void SkiLodge(MeshSet& set) {
    Rng rng = Rng::For("ski_lodge");
    Model m;
    // A stone base, a log upper storey and a steep A-frame roof.
    m.Add(Box({3.0f, 1.0f, 2.2f}, kStone).Wobble(glm::vec3(0.03f), rng.Seed()));
    m.Add(Box({2.8f, 1.2f, 2.0f}, kWood).Translate({0, 1.0f, 0}));
    for (int i = 0; i < 6; ++i)
        m.Add(Plank({0, 1.08f + 0.2f * i, -1.02f}, {2.86f, 0.16f, 0.05f},
                    i % 2 ? kWood : Shade(kWood, 0.9f), rng, 1.0f));
    m.Add(Slab({{-1.4f, 2.2f}, {1.4f, 2.2f}, {0, 4.0f}}, 1.98f, kWood));
    m.Add(PitchedRoof(3.5f, 2.6f, 2.25f, 0.16f, kRoofRed).Translate({0, 2.0f, 0}));
    m.Add(RoofCover(3.5f, 2.6f, 2.25f, 0.16f, 0.18f, kSnow, rng.Seed()).Translate({0, 2.0f, 0}));
    m.Add(Door({0, 0, -1.11f}, {0.7f, 0.9f}, kWoodDark, kWood, true));
    for (float x : {-0.95f, 0.95f})
        m.Add(Window({x, 0.5f, -1.11f}, {0.45f, 0.4f}, kWoodDark, kIceGlow));
    m.Add(Window({0, 2.9f, -1.0f}, {0.6f, 0.6f}, kWoodDark, kIceGlow));
    for (float x : {-0.8f, 0.8f})
        m.Add(Window({x, 1.55f, -1.06f}, {0.45f, 0.45f}, kWoodDark, kIceGlow));
    m.RotateY(rng.Spread(3.0f));
    set.Add("ski_lodge", m);

    Model chimney = Box({0.5f, 1.6f, 0.5f}, kStone).Translate({0.85f, 2.6f, 0.5f});
    chimney.Add(Box({0.62f, 0.14f, 0.62f}, kStoneLight).Translate({0.85f, 4.2f, 0.5f}));
    chimney.Add(
        Blob({0.2f, 0.18f, 0.2f}, 0, 0.2f, rng.Seed(), kSnowShade).Translate({0.9f, 4.6f, 0.5f}));
    set.Add("ski_lodge_diff_chimney", chimney);
    // Skis and poles leaning on the wall beside the door.
    Model skis;
    for (int i = 0; i < 3; ++i) {
        const Rgb c = i == 0 ? kScarf : i == 1 ? kWool : kCarrot;
        skis.Add(Block({-0.06f, 0, -0.03f}, {0.06f, 1.5f, 0.03f}, c)
                     .RotateX(-14.0f)
                     .Translate({-1.55f + 0.2f * i, 0, -1.2f}));
    }
    skis.Add(Box({0.12f, 0.14f, 0.12f}, kStone).Translate({-1.35f, 0, -1.22f}));
    set.Add("ski_lodge_diff_skis", skis);
    // A balcony under the gable window.
    Model balcony = Block({-0.9f, 2.18f, -1.6f}, {0.9f, 2.3f, -1.0f}, kWoodDark);
    for (int i = 0; i <= 8; ++i)
        balcony.Add(Block({-0.03f, 2.3f, -0.03f}, {0.03f, 2.65f, 0.03f}, kWood)
                        .Translate({-0.86f + 0.215f * i, 0, -1.56f}));
    balcony.Add(Block({-0.9f, 2.63f, -1.6f}, {0.9f, 2.7f, -1.52f}, kWoodDark));
    set.Add("ski_lodge_diff_balcony", balcony);
    set.Add("ski_lodge_ter", GroundPatch(2.1f, rng.Seed(), kSnow, 0.08f));
}

void SmallFir(MeshSet& set) {
    Rng rng = Rng::For("snow_fir_small");
    Model m = FirTiers(0.5f, 1.3f, 3, kPineLight, kSnow, rng, 0.2f);
    m.Add(FirTiers(0.35f, 0.85f, 2, kPine, kSnow, rng, 0.15f).Translate({0.45f, 0, 0.25f}));
    set.Add("snow_fir_small", m);
}

void IceSpire(MeshSet& set) {
    Rng rng = Rng::For("ice_spire");
    Model m = Lathe({{0, 0}, {0.45f, 0}, {0.32f, 0.7f}, {0.2f, 1.4f}, {0, 2.0f}},
                    {kIce, kIce, kIceDeep, kIce}, {5, 0.0f, 0.18f, 0.05f, rng.Seed()});
    m.RotateZ(6.0f);
    m.Add(Spikes(3, 0.7f, 0.14f, 50.0f, rng.Seed(), kIce, kIceDeep).Translate({0.35f, 0, 0.15f}));
    m.Add(Blob({0.5f, 0.12f, 0.45f}, 0, 0.2f, rng.Seed(), kSnow));
    set.Add("ice_spire", m);
}

void FrozenPond(MeshSet& set) {
    Rng rng = Rng::For("frozen_pond");
    Model m = GroundPatch(0.9f, rng.Seed(), kIce, 0.05f);
    m.Add(GroundPatch(0.55f, rng.Seed(), kIceDeep, 0.07f).Translate({0.1f, 0.005f, 0.05f}));
    m.Add(Blob({0.2f, 0.12f, 0.18f}, 0, 0.2f, rng.Seed(), kStone).Translate({0.85f, 0.05f, 0.2f}));
    m.Add(Blob({0.14f, 0.1f, 0.14f}, 0, 0.2f, rng.Seed(), kStoneLight)
              .Translate({-0.7f, 0.04f, -0.5f}));
    set.Add("frozen_pond", m);
    set.Add("frozen_pond_ter", GroundPatch(1.2f, rng.Seed(), kSnow, 0.05f));
}

void SnowballPile(MeshSet& set) {
    Rng rng = Rng::For("snowball_pile");
    Model m;
    const glm::vec3 pile[] = {{0, 0.16f, 0},
                              {0.3f, 0.15f, 0.05f},
                              {0.14f, 0.15f, 0.27f},
                              {-0.16f, 0.14f, 0.24f},
                              {0.14f, 0.4f, 0.11f}};
    for (const glm::vec3& p : pile)
        m.Add(Icosphere(0.17f, 1, kSnow).Wobble(glm::vec3(0.015f), rng.Seed()).Translate(p));
    m.PaintBy([](const glm::vec3& c, const Rgb&) { return c.y < 0.1f ? kSnowShade : kSnow; });
    set.Add("snowball_pile", m);
}

void SnowyStump(MeshSet& set) {
    Rng rng = Rng::For("snowy_stump");
    Model m = Lathe({{0, 0}, {0.42f, 0}, {0.32f, 0.12f}, {0.3f, 0.45f}, {0, 0.45f}},
                    {kWoodDark, kWoodDark, kWoodDark, kWood}, {8, 0.0f, 0.08f, 0.02f, rng.Seed()});
    m.Add(Lathe({{0, 0.44f}, {0.3f, 0.44f}, {0.2f, 0.56f}, {0, 0.6f}}, {kSnow},
                {8, 0.0f, 0.1f, 0.02f, rng.Seed()}));
    m.Add(Trunk({{0.25f, 0.3f, 0}, {0.55f, 0.42f, 0.05f}}, 0.06f, 0.04f, kWoodDark));
    set.Add("snowy_stump", m);
}

void FirewoodPile(MeshSet& set) {
    Rng rng = Rng::For("firewood_pile");
    Model m;
    for (int row = 0; row < 3; ++row) {
        const int count = 4 - row;
        for (int i = 0; i < count; ++i) {
            const float x = (i - (count - 1) * 0.5f) * 0.25f;
            Model log = Lathe({{0, -0.4f}, {0.12f, -0.4f}, {0.12f, 0.4f}, {0, 0.4f}},
                              {kWood, kWoodDark, kAntler}, {6, rng.Range(0.0f, 60.0f)});
            log.RotateX(90.0f)
                .RotateY(rng.Spread(6.0f))
                .Translate({x, 0.12f + 0.21f * row, rng.Spread(0.05f)});
            m.Add(log);
        }
    }
    m.Add(Blob({0.3f, 0.08f, 0.42f}, 0, 0.12f, rng.Seed(), kSnow).Translate({0, 0.66f, 0}));
    set.Add("firewood_pile", m);
}

void SnowyBirch(MeshSet& set) {
    Rng rng = Rng::For("snowy_birch");
    Model m = Trunk({{0, 0, 0}, {0.05f, 0.7f, 0}, {-0.03f, 1.4f, 0.02f}, {0.02f, 2.0f, 0}}, 0.1f,
                    0.05f, kFur);
    // Dark bark marks.
    for (float y : {0.35f, 0.8f, 1.25f, 1.6f})
        m.Add(Block({-0.07f, y, -0.1f}, {0.05f, y + 0.05f, -0.06f}, kCoal)
                  .Translate({0.01f, 0, 0.02f}));
    m.Add(
        Trunk({{0.03f, 1.1f, 0}, {0.35f, 1.45f, 0.05f}, {0.5f, 1.6f, 0.1f}}, 0.04f, 0.025f, kFur));
    m.Add(Trunk({{-0.02f, 1.35f, 0}, {-0.3f, 1.7f, -0.05f}}, 0.035f, 0.02f, kFur));
    for (const glm::vec3& p :
         {glm::vec3(0, 2.0f, 0), glm::vec3(0.45f, 1.62f, 0.1f), glm::vec3(-0.3f, 1.72f, -0.05f)})
        m.Add(Foliage(p, {0.28f, 0.22f, 0.28f}, Hex(0xC7D98C), rng.Seed())
                  .PaintBy([&](const glm::vec3& c, const Rgb& old) {
                      return c.y > p.y + 0.05f ? kSnow : old;
                  }));
    set.Add("snowy_birch", m);
}

void SnowLantern(MeshSet& set) {
    Rng rng = Rng::For("snow_lantern");
    // A lantern of stacked snowballs with a glowing heart.
    Model m =
        Lathe({{0, 0}, {0.3f, 0}, {0.28f, 0.25f}, {0, 0.28f}}, {kSnowShade, kSnow, kSnow}, {7});
    m.Add(Cylinder(0.14f, 0.22f, 6, kIceGlow).Translate({0, 0.26f, 0}));
    for (int i = 0; i < 6; ++i) {
        const float a = 6.2831853f * i / 6;
        m.Add(Icosphere(0.1f, 0, kSnow).Translate({0.2f * std::cos(a), 0.36f, 0.2f * std::sin(a)}));
    }
    m.Add(Icosphere(0.13f, 1, kSnow).Translate({0, 0.55f, 0}));
    m.Wobble(glm::vec3(0.012f), rng.Seed());
    m.Scale(1.4f);
    set.Add("snow_lantern", m);
}

void SnowFloe(MeshSet& set) {
    Rng rng = Rng::For("snow_floe");
    // A floating chunk of ice beside the island (the centre is toward +Z), with a fir on it.
    Model m =
        Lathe({{0, -1.3f}, {0.5f, -0.9f}, {0.85f, -0.35f}, {0.95f, 0}, {0.85f, 0.1f}, {0, 0.14f}},
              {kIceDeep, kIce, kIce, kSnowShade, kSnow}, {7, 0.0f, 0.15f, 0.06f, rng.Seed()});
    m.Scale({1.0f, 1.0f, 0.8f});
    m.Add(FirTiers(0.35f, 0.95f, 3, kPine, kSnow, rng, 0.15f).Translate({-0.2f, 0.1f, 0.1f}));
    m.Add(Spikes(3, 0.5f, 0.12f, 30.0f, rng.Seed(), kIce, kIceDeep)
              .RotateX(180.0f)
              .Translate({0.2f, -0.8f, 0}));
    set.Add("snow_floe", m);
}

void IceStalactites(MeshSet& set) {
    Rng rng = Rng::For("ice_stalactites");
    // Hangs under the rock: a root of stone toward the island (+Z, up) and icicles below.
    Model m = Blob({0.55f, 0.35f, 0.5f}, 1, 0.2f, rng.Seed(), kStone).Translate({0, 0.3f, 0.25f});
    m.Add(Spikes(6, 1.2f, 0.18f, 45.0f, rng.Seed(), kIce, kIceDeep)
              .RotateX(180.0f)
              .Translate({0, 0.15f, 0.1f}));
    set.Add("ice_stalactites", m);
}

}  // namespace

void BuildSnowMeshes(MeshSet& set) {
    Pine(set);
    Snowman(set);
    Igloo(set);
    Penguin(set);
    IceBlock(set);
    Sled(set);
    SnowRock(set);
    SnowBush(set);
    IceShards(set);
    SnowDrift(set);
    IceLighthouse(set);
    FishingHut(set);
    Reindeer(set);
    SnowFort(set);
    Seal(set);
    SkiLodge(set);
    SmallFir(set);
    IceSpire(set);
    FrozenPond(set);
    SnowballPile(set);
    SnowyStump(set);
    FirewoodPile(set);
    SnowyBirch(set);
    SnowLantern(set);
    SnowFloe(set);
    IceStalactites(set);
}

}  // namespace meshkit
