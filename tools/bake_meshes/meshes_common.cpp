// Objects shared by several biomes: lamps, crates, barrels, signposts, chests, gnomes,
// boulders, and the rocks, roots and crystals that hang around and under the island. Wood,
// iron and stone that sit well on snow, sand and grass alike.
#include <cmath>

#include "tools/bake_meshes/colors.h"
#include "tools/bake_meshes/details.h"
#include "tools/bake_meshes/mesh_set.h"
#include "tools/bake_meshes/shapes.h"

namespace meshkit {
namespace {

// A full turn in radians, for the std::cos and std::sin calls here. The Rotate calls take degrees
// instead.
constexpr float kTau = 6.2831853f;

const Rgb kIron = Hex(0x3B4150);
const Rgb kIronLight = Hex(0x5A6274);
const Rgb kGlow = Hex(0xFFE08A);
const Rgb kWood = Hex(0xB57D4A);
const Rgb kWoodDark = Hex(0x7E5232);
const Rgb kStraw = Hex(0xE6C35E);
const Rgb kStone = Hex(0x9AA0A8);
const Rgb kStoneDark = Hex(0x767D88);
const Rgb kGold = lands::kGold;
const Rgb kRed = Hex(0xD9483E);
const Rgb kBlue = Hex(0x3F72C4);
const Rgb kSkin = Hex(0xF2C7A2);
const Rgb kBeard = Hex(0xF4F1EA);
const Rgb kEarth = Hex(0x7A5638);
const Rgb kRoot = Hex(0x5C4030);
const Rgb kCrystal = Hex(0xA77BE6);
const Rgb kCrystalTip = Hex(0xD8C2FF);

void StreetLamp(MeshSet& set) {
    Model m = Lathe({{0, 0},
                     {0.22f, 0},
                     {0.2f, 0.12f},
                     {0.09f, 0.2f},
                     {0.06f, 0.5f},
                     {0.06f, 1.95f},
                     {0.09f, 2.0f},
                     {0, 2.02f}},
                    {kIron, kIron, kIron, kIron, kIron, kIronLight, kIronLight}, {6});
    m.Add(Torus(0.1f, 0.03f, 6, 3, kIronLight).Translate({0, 1.2f, 0}));
    m.Add(Trunk({{0.05f, 1.6f, 0}, {0.25f, 1.75f, 0}, {0.3f, 1.6f, 0}}, 0.025f, 0.02f,
                kIron));  // a curl for the look
    set.Add("street_lamp", m);
    // A big glowing lantern under a wide iron cap.
    Model light = Frustum(0.17f, 0.27f, 0.55f, 6, kGlow).Translate({0, 2.02f, 0});
    // The half step puts the bars at 30, 90, 150 degrees and so on. The first lands at x 0.19, z
    // 0.11, on a circle of 0.22, midway between the lantern's two radii of 0.17 and 0.27.
    for (int i = 0; i < 6; ++i) {
        const float a = kTau * (i + 0.5f) / 6;
        light.Add(Block({-0.03f, 0, -0.03f}, {0.03f, 0.55f, 0.03f}, kIron)
                      .Translate({0.22f * std::cos(a), 2.02f, 0.22f * std::sin(a)}));
    }
    // 2.57 is the lantern's base at 2.02 plus its height of 0.55, so the cap must move if either
    // changes.
    light.Add(Cone(0.4f, 0.32f, 6, kIron).Translate({0, 2.57f, 0}));
    light.Add(Icosphere(0.08f, 0, kIronLight).Translate({0, 2.92f, 0}));
    set.Add("street_lamp_diff_light", light);
}

void WoodenCrate(MeshSet& set) {
    // Draws come off this generator in order, the turn first and the straw's seed second, so a
    // draw put in between would change the straw.
    Rng rng = Rng::For("wooden_crate");
    const float turn = rng.Spread(6.0f);
    // Fits the authored box collider: 0.7 across and tall.
    Model m = Block({-0.3f, 0, -0.3f}, {0.3f, 0.6f, 0.3f}, kWood);
    // Edge battens and a cross brace on two sides.
    for (float x : {-0.31f, 0.31f})
        for (float z : {-0.31f, 0.31f})
            m.Add(Block({x - 0.04f, 0, z - 0.04f}, {x + 0.04f, 0.6f, z + 0.04f}, kWoodDark));
    // The loop covers all four sides, at 0, 90, 180 and 270 degrees, with the lean switching
    // between -45 and 45. A tilted brace reaches 0.26 above and below its middle at 0.3, so it
    // stays within the crate's 0.6 height.
    for (int side = 0; side < 4; ++side) {
        Model brace = Block({-0.04f, -0.33f, -0.02f}, {0.04f, 0.33f, 0.02f}, kWoodDark)
                          .RotateZ(side % 2 ? 45.0f : -45.0f);
        // The brace goes out to the face first and is turned about the crate's axis second. Turned
        // first, the four braces would end up on the same side.
        m.Add(brace.Translate({0, 0.3f, -0.32f}).RotateY(90.0f * side));
    }
    // Straw packing showing at the top, which the lid hides.
    m.Add(Blob({0.27f, 0.04f, 0.27f}, 0, 0.2f, rng.Seed(), kStraw).Translate({0, 0.6f, 0}));
    // Done after the battens, braces and straw are in, so they turn with the box. The lid below
    // has its own angle and does not follow this one.
    m.RotateY(turn);
    set.Add("wooden_crate", m);
    // The lid, dark boards pushed askew so it hangs over one side.
    Model lid = Block({-0.4f, 0, -0.4f}, {0.4f, 0.1f, 0.4f}, kWoodDark);
    for (float x : {-0.22f, 0.22f})
        lid.Add(Block({x - 0.06f, 0.1f, -0.4f}, {x + 0.06f, 0.15f, 0.4f}, kWood));
    lid.Add(Block({-0.4f, 0.1f, -0.06f}, {0.4f, 0.15f, 0.06f}, kWood));
    // Spinning before tilting keeps the slope along the object's X axis, whatever the spin is. The
    // move comes last so that both turns are about the lid's own centre.
    lid.RotateY(22.0f).RotateZ(-8.0f).Translate({0.16f, 0.64f, -0.08f});
    set.Add("wooden_crate_diff_lid", lid);
}

void Barrel(MeshSet& set) {
    Model m = Lathe(
        {{0, 0}, {0.3f, 0}, {0.36f, 0.2f}, {0.38f, 0.4f}, {0.36f, 0.6f}, {0.3f, 0.8f}, {0, 0.8f}},
        {kWoodDark, kWood, kWood, kWood, kWood, kWoodDark}, {10, 0.0f, 0.02f});
    // The two heights sit evenly about the barrel's middle: 0.12 from the bottom and 0.12 from the
    // top at 0.8.
    for (float y : {0.12f, 0.68f})
        m.Add(Torus(0.34f, 0.025f, 10, 3, kIron).Translate({0, y, 0}));
    set.Add("barrel", m);
    // Loose iron hoops: a big one leaning on the front, another hung over the top at the back.
    Model hoop = Torus(0.46f, 0.09f, 12, 4, kIron);
    // The first turn stands the flat ring on edge and the second leans it. Both are about X, so
    // they add up to 74 degrees; the hoop below gets 130 the same way before it is swung round.
    hoop.RotateX(90.0f).RotateX(-16.0f).Translate({0, 0.46f, -0.52f});
    hoop.Add(Torus(0.38f, 0.08f, 12, 4, kIronLight)
                 .RotateX(90.0f)
                 .RotateX(40.0f)
                 .RotateY(120.0f)
                 .Translate({0.12f, 0.82f, 0.2f}));
    set.Add("barrel_diff_hoop", hoop);
}

void Signpost(MeshSet& set) {
    Rng rng = Rng::For("signpost");
    Model m = Box({0.1f, 1.65f, 0.1f}, kWoodDark);
    m.Add(Slab({{-0.06f, 0}, {0.06f, 0}, {0, 0.1f}}, 0.1f, kWoodDark).Translate({0, 1.65f, 0}));
    m.Add(Plank({0.05f, 1.1f, -0.07f}, {0.6f, 0.24f, 0.04f}, kWood, rng, 3.0f));
    m.Add(Lathe({{0, 0}, {0.2f, 0}, {0.1f, 0.08f}, {0, 0.09f}}, {kStone}, {6}));
    set.Add("signpost", m);
    // Two broad red arrows pointing different ways, so one faces the camera from any side.
    const std::vector<glm::vec2> shape = {{-0.4f, -0.15f}, {0.36f, -0.15f}, {0.36f, -0.27f},
                                          {0.66f, 0},      {0.36f, 0.27f},  {0.36f, 0.15f},
                                          {-0.4f, 0.15f}};
    // Both arrows are cut from the one outline, with the shaft running from -0.4 to 0.36 and the
    // head on to 0.66.
    Model arrow = Slab(shape, 0.08f, kRed).RotateZ(4.0f).Translate({0.32f, 1.45f, -0.1f});
    // Sliding the arrow 0.3 along X before the 100 degree turn makes it swing round the post's
    // axis like a clock hand. The last move lifts it to 1.78, above the first arrow's 1.45.
    arrow.Add(Slab(shape, 0.08f, kRed)
                  .RotateZ(-3.0f)
                  .Translate({0.3f, 0, 0})
                  .RotateY(100.0f)
                  .Translate({0.1f, 1.78f, 0}));
    set.Add("signpost_diff_arrow", arrow);
}

void TreasureChest(MeshSet& set) {
    Rng rng = Rng::For("treasure_chest");
    Model m = Block({-0.4f, 0, -0.26f}, {0.4f, 0.36f, 0.26f}, kWood);
    for (float x : {-0.3f, 0.3f})
        m.Add(Block({x - 0.04f, 0, -0.27f}, {x + 0.04f, 0.37f, 0.27f}, kGold));
    // Gold heaped inside, which shows once the lid is gone.
    m.Add(Blob({0.34f, 0.12f, 0.2f}, 1, 0.15f, rng.Seed(), kGold).Translate({0, 0.36f, 0}));
    m.Add(Icosphere(0.07f, 0, kRed).Translate({0.1f, 0.44f, -0.05f}));
    m.Add(Block({-0.06f, 0.2f, -0.29f}, {0.06f, 0.34f, -0.25f}, kGold));
    set.Add("treasure_chest", m);
    // A closed drum, built standing up with its length from -0.41 to 0.41. The quarter turn about
    // Z lays that length along the chest, and the loop below keeps its upper half.
    Model lid = Lathe({{0, -0.41f}, {0.27f, -0.41f}, {0.27f, 0.41f}, {0, 0.41f}},
                      {kRed, kRed, kRed}, {10});
    Model half;
    // Each triangle is kept or dropped whole by the mean height of its corners. The limit is a
    // little under zero, so a face centred exactly on the cut is kept.
    for (const Triangle& t : lid.RotateZ(90.0f).triangles)
        if ((t.p[0].y + t.p[1].y + t.p[2].y) / 3.0f > -0.02f) half.triangles.push_back(t);
    // A thin board closes the open underside that the cut leaves.
    half.Add(Block({-0.41f, 0, -0.27f}, {0.41f, 0.02f, 0.27f}, kWoodDark));
    half.Scale({1.0f, 0.95f, 1.0f});
    for (float x : {-0.3f, 0.3f}) {
        // The band is a wider drum cut in the same way, 0.285 against the lid's 0.27. Both get the
        // same 0.95 squash, so the gold stays about 0.014 proud of the red at the top.
        Model band =
            Lathe({{0, -0.045f}, {0.285f, -0.045f}, {0.285f, 0.045f}, {0, 0.045f}}, {kGold}, {10});
        Model b;
        for (const Triangle& t : band.RotateZ(90.0f).triangles)
            if ((t.p[0].y + t.p[1].y + t.p[2].y) / 3.0f > -0.02f) b.triangles.push_back(t);
        half.Add(b.Scale({1.0f, 0.95f, 1.0f}).Translate({x, 0, 0}));
    }
    // Lifting comes last because the cut above is made at height zero. 0.36 is the top of the
    // chest's box.
    half.Translate({0, 0.36f, 0});
    set.Add("treasure_chest_diff_lid", half);
}

void GardenGnome(MeshSet& set) {
    Rng rng = Rng::For("garden_gnome");
    Model m = Lathe({{0, 0}, {0.22f, 0}, {0.24f, 0.15f}, {0.2f, 0.45f}, {0.12f, 0.55f}, {0, 0.56f}},
                    {kBlue}, {8});
    m.Add(Blob({0.14f, 0.14f, 0.14f}, 1, 0.03f, rng.Seed(), kSkin).Translate({0, 0.65f, 0}));
    m.Add(Lathe({{0, 0.62f}, {0.15f, 0.64f}, {0.11f, 0.5f}, {0, 0.3f}}, {kBeard}, {7})
              .Translate({0, 0, -0.05f}));
    m.Add(Icosphere(0.045f, 0, Hex(0xF09A8A)).Translate({0, 0.66f, -0.15f}));
    // One pass per side: s flips the sign of X and of the arm's tilt, so the two sides mirror each
    // other.
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Icosphere(0.02f, 0, Hex(0x2E2A28)).Translate({s * 0.05f, 0.7f, -0.13f}));
        m.Add(Blob({0.06f, 0.12f, 0.06f}, 0, 0.03f, rng.Seed(), kBlue)
                  .RotateZ(s * 20.0f)
                  .Translate({s * 0.2f, 0.35f, -0.04f}));
    }
    m.Add(Box({0.32f, 0.06f, 0.16f}, Hex(0x6B4424)).Translate({0, 0.26f, 0}));
    // The hat is placed in the same small measure and gets the same 1.2 after its move, so it
    // still meets the head: 0.75 becomes 0.9. Change both factors together.
    m.Scale(1.2f);
    set.Add("garden_gnome", m);
    // A tall pointed hat, wider than the head, its tip flopping back.
    Model hat = Lathe({{0, 0}, {0.25f, 0}, {0.2f, 0.34f}, {0.1f, 0.72f}, {0, 0.84f}}, {kRed},
                      {8, 0.0f, 0.04f, 0.0f, rng.Seed()});
    hat.Deform([](const glm::vec3& p) {
        // Clamping at zero leaves everything below 0.3 straight; without it the square would push
        // the brim back too. At the tip, 0.84, t is 0.54 and the shift is about 0.23 toward +Z,
        // away from the nose.
        const float t = std::max(0.0f, p.y - 0.3f);
        return p + glm::vec3(0, 0, t * t * 0.8f);
    });
    hat.RotateX(-10.0f).Translate({0, 0.75f, 0.02f}).Scale(1.2f);
    set.Add("garden_gnome_diff_hat", hat);
}

void Boulder(MeshSet& set) {
    Rng rng = Rng::For("boulder");
    Model m = Blob({0.75f, 0.6f, 0.65f}, 1, 0.18f, rng.Seed(), kStone).Translate({0, 0.45f, 0});
    m.Add(
        Blob({0.3f, 0.25f, 0.3f}, 0, 0.2f, rng.Seed(), kStoneDark).Translate({0.6f, 0.15f, -0.3f}));
    // Runs on the joined model, so both stones are mottled in one go.
    m.Mottle(0.07f, rng.Seed());
    set.Add("boulder", m);
}

void RimRocks(MeshSet& set) {
    Rng rng = Rng::For("rim_rocks");
    // Chunks of the island floating just outside its rim (the centre is toward +Z).
    Model m;
    const glm::vec4 chunks[] = {
        {0, -0.2f, 0, 0.7f}, {0.95f, -0.6f, -0.2f, 0.42f}, {-0.85f, 0.1f, 0.2f, 0.35f}};
    // The first three numbers of a chunk are its place and the fourth its size. For 0.7 the tip
    // hangs 1.12 below the chunk's own origin and the widest ring, 0.7, is 0.14 below it. The
    // random turn is drawn before the seed, as a braced list is evaluated left to right.
    for (const glm::vec4& c : chunks) {
        Model rock = Lathe({{0, -c.w * 1.6f},
                            {c.w * 0.6f, -c.w},
                            {c.w, -c.w * 0.2f},
                            {c.w * 0.9f, 0.1f},
                            {0, c.w * 0.25f}},
                           {kStoneDark, kStone, kStone, Hex(0xB9BEC4)},
                           {6, rng.Range(0.0f, 60.0f), 0.15f, 0.05f, rng.Seed()});
        m.Add(rock.Translate(glm::vec3(c)));
    }
    set.Add("rim_rocks", m);
}

void HangingRoots(MeshSet& set) {
    Rng rng = Rng::For("hanging_roots");
    // A clod reaching up toward the rock (+Z, up) with roots dangling from it.
    Model m = Blob({0.55f, 0.4f, 0.5f}, 1, 0.2f, rng.Seed(), kEarth).Translate({0, 0.35f, 0.3f});
    // Six roots, 60 degrees apart before the jitter, start on an oval under the clod, which is why
    // z is centred on 0.3.
    for (int i = 0; i < 6; ++i) {
        const float a = kTau * i / 6 + rng.Spread(0.3f);
        const glm::vec3 start(0.3f * std::cos(a), 0.1f, 0.3f + 0.25f * std::sin(a));
        const float len = rng.Range(0.8f, 1.5f);
        std::vector<glm::vec3> path;
        for (int k = 0; k <= 4; ++k) {
            const float t = static_cast<float>(k) / 4;
            // The sway is multiplied by t, so it is zero where the root leaves the clod and grows
            // toward the tip. Adding i shifts the wave, giving each root a different curl. Five
            // points go with the five radii below.
            path.push_back(start + glm::vec3(0.2f * std::sin(t * 3.0f + i) * t, -len * t,
                                             0.15f * std::cos(t * 2.0f + i) * t));
        }
        m.Add(Tube(path, {0.09f, 0.07f, 0.05f, 0.035f, 0.02f}, 5, kRoot));
    }
    set.Add("hanging_roots", m);
}

void CrystalCluster(MeshSet& set) {
    Rng rng = Rng::For("crystal_cluster");
    Model m =
        Blob({0.5f, 0.35f, 0.45f}, 1, 0.2f, rng.Seed(), kStoneDark).Translate({0, 0.3f, 0.25f});
    // After 160 degrees about X, what pointed up points almost straight down, since cos 160 is
    // -0.94, so the cluster hangs from its stone.
    m.Add(Spikes(7, 1.25f, 0.26f, 65.0f, rng.Seed(), kCrystal, kCrystalTip)
              .RotateX(160.0f)
              .Translate({0, 0.15f, 0.1f}));
    set.Add("crystal_cluster", m);
}

}  // namespace

// The order of calls does not affect the meshes: no builder shares a generator with another, and
// their names do not clash.
void BuildCommonMeshes(MeshSet& set) {
    StreetLamp(set);
    WoodenCrate(set);
    Barrel(set);
    Signpost(set);
    TreasureChest(set);
    GardenGnome(set);
    Boulder(set);
    RimRocks(set);
    HangingRoots(set);
    CrystalCluster(set);
}

}  // namespace meshkit
