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

// Builds the tree first, then the snow cap, then the ground, and like the other builders here
// draws its random numbers from one local generator keyed by the root mesh's name. The draws are
// taken in code order, so a new rng call in the middle shifts the values that follow it in this
// builder and leaves the other builders alone. The part names repeat the root name and add
// "_diff_" or "_ter".
void Pine(MeshSet& set) {
    Rng rng = Rng::For("snow_pine");
    Model tree = FirTiers(0.85f, 2.3f, 4, kPine, kSnow, rng);
    set.Add("snow_pine", tree);
    // A heavy cap over the top two tiers, hung with blue icicles so its rim reads on white.
    Model cap = Lathe({{0, 1.28f}, {0.56f, 1.24f}, {0.5f, 1.42f}, {0.36f, 1.85f}, {0.18f, 2.3f},
                       {0, 2.62f}},
                      {kIceDeep, kIce, kSnow, kSnow, kSnow}, {7, 10.0f, 0.1f, 0.02f, rng.Seed()});
    for (int i = 0; i < 7; ++i) {
        // The half step puts the first icicle at 360 * 0.5 / 7, about 26 degrees, and the rest
        // about 51 degrees apart.
        const float a = 6.2831853f * (i + 0.5f) / 7;
        // The cone is flipped about its own origin before it moves; flipped afterwards, it would
        // swing below the ground. The length is drawn from 0.32 to 0.44, so the tips hang to
        // between y 0.98 and 0.86.
        cap.Add(Cone(0.09f, 0.32f + rng.Range(0.0f, 0.12f), 5, kIceDeep)
                    .RotateX(180.0f)
                    .Translate({0.5f * std::cos(a), 1.3f, 0.5f * std::sin(a)}));
    }
    set.Add("snow_pine_diff_snowcap", cap);
    set.Add("snow_pine_ter", GroundPatch(0.8f, rng.Seed(), kSnow));
}

// The body, hat, nose and scarf are modelled at the sketch's original scale and each is enlarged
// by the same factor about the same origin as the last step. That keeps them meeting: a head top
// at 1.48 + 0.26 = 1.74 becomes 2.175 for every piece alike. A new part has to take the same final
// Scale.
void Snowman(MeshSet& set) {
    Rng rng = Rng::For("snowman");
    // A size up on the first sketch, so the hat, carrot and scarf hold their own on the island.
    const float size = 1.25f;
    Model m;
    m.Add(
        Blob(glm::vec3(0.48f, 0.44f, 0.48f), 1, 0.05f, rng.Seed(), kSnow).Translate({0, 0.42f, 0}));
    m.Add(Blob(glm::vec3(0.35f), 1, 0.05f, rng.Seed(), kSnow).Translate({0, 1.0f, 0}));
    m.Add(Blob(glm::vec3(0.26f), 1, 0.04f, rng.Seed(), kSnow).Translate({0, 1.48f, 0}));
    // Runs before the coal and the arms are added, so just the three snow balls are tested. The
    // lowest ball reaches down to about y -0.02, which leaves its bottom fifth or so in shade.
    m.PaintBy([](const glm::vec3& c, const Rgb& old) { return c.y < 0.2f ? kSnowShade : old; });
    // The z term lets the buttons follow the chest as it curves back: y 0.88 gives z -0.342, and y
    // 1.2 gives z -0.31.
    for (float y : {0.88f, 1.04f, 1.2f})  // coal buttons
        m.Add(Icosphere(0.05f, 0, kCoal).Translate({0, y, -0.33f + (y - 1.0f) * 0.1f}));
    for (float x : {-0.09f, 0.09f})  // eyes
        m.Add(Icosphere(0.04f, 0, kCoal).Translate({x, 1.56f, -0.22f}));
    // Stick arms, one waving.
    m.Add(Trunk({{-0.3f, 1.05f, 0}, {-0.55f, 1.2f, -0.02f}, {-0.78f, 1.42f, 0.02f}}, 0.04f, 0.025f,
                kWoodDark));
    m.Add(Trunk({{0.3f, 1.05f, 0}, {0.58f, 1.0f, 0.0f}, {0.8f, 1.1f, 0.02f}}, 0.04f, 0.025f,
                kWoodDark));
    set.Add("snowman", m.Scale(size));

    // A tall black top hat, tipped back, with a wide brim that overhangs the head.
    Model hat = Cylinder(0.46f, 0.06f, 10, kCoal);
    // The crown runs between radii 0.27 and 0.31, and the scarf-coloured band at 0.285 lies
    // between them. A thinner band would sink into the crown and vanish.
    hat.Add(Frustum(0.27f, 0.31f, 0.56f, 10, kCoal).Translate({0, 0.05f, 0}));
    hat.Add(Cylinder(0.285f, 0.12f, 10, kScarf).Translate({0, 0.08f, 0}));
    // Tilting comes before the move, so the hat leans about the centre of its brim. The brim lands
    // at y 1.68, a little below the head's top at 1.74, which leaves no gap under the tilt.
    hat.RotateZ(-10.0f).RotateX(8.0f).Translate({0.03f, 1.68f, 0.02f});
    set.Add("snowman_diff_hat", hat.Scale(size));

    // A long carrot, tilted up a little so it shows from above as well as from the front.
    Model nose = Cone(0.28f, 1.2f, 6, kCarrot);
    // The grooves are painted while the carrot still stands along Y, where c.y measures its
    // length; after the rotation they would run across it wrongly. Adding 10 keeps fmod's input
    // positive, and as 10 is a multiple of 0.25 it does not shift the pattern: y 0.02 gives 0.02
    // and turns dark, y 0.10 gives 0.10 and keeps its colour.
    nose.PaintBy([](const glm::vec3& c, const Rgb& old) {
        return std::fmod(c.y + 10.0f, 0.25f) < 0.05f ? Shade(kCarrot, 0.85f) : old;
    });
    // Turning by -78 degrees about X sends the tip toward -Z and leaves 12 degrees of upward tilt:
    // 1.2 long gives about 1.17 forward and 0.25 up. The second turn swings it to one side by a
    // slightly random angle.
    nose.RotateX(-78.0f).RotateY(12.0f + rng.Spread(6.0f)).Translate({0, 1.46f, -0.16f});
    set.Add("snowman_diff_nose", nose.Scale(size));

    // A thick striped scarf, one end down the front and one flying out to the side.
    Model scarf = Torus(0.3f, 0.12f, 12, 6, kScarf);
    // Splits the ring by angle into twelve sectors, which the shift by 100 numbers 94 to 105.
    // Those divisible by 3 (96, 99, 102 and 105) become wool, so one sector in three is a stripe.
    // The planks and the ribbon join later and keep the colours they are made with.
    scarf.PaintBy([](const glm::vec3& c, const Rgb&) {
        const float a = std::atan2(c.z, c.x) / 6.2831853f * 12.0f;
        return static_cast<int>(std::floor(a + 100.0f)) % 3 == 0 ? kWool : kScarf;
    });
    // The head's underside is at 1.22 and the chest's top at 1.35, so a ring at 1.26 hides the
    // joint between the two balls.
    scarf.Translate({0, 1.26f, 0});
    scarf.Add(Plank({0.17f, 0.98f, -0.32f}, {0.22f, 0.52f, 0.09f}, kScarf, rng, 8.0f));
    scarf.Add(Plank({0.17f, 0.7f, -0.34f}, {0.24f, 0.08f, 0.1f}, kWool, rng, 4.0f));
    scarf.Add(Ribbon({{0.32f, 1.28f, 0.05f}, {0.6f, 1.24f, 0.12f}, {0.92f, 1.12f, 0.2f}},
                     {0.22f, 0.22f, 0.2f}, 0.08f, kScarf));
    scarf.Add(Plank({0.97f, 1.1f, 0.21f}, {0.1f, 0.1f, 0.22f}, kWool, rng, 6.0f));
    set.Add("snowman_diff_scarf", scarf.Scale(size));
}

// Turns a quarter ellipse into the dome and a half ring outline into the tunnel. The dome has its
// own doorway because the tunnel is a separate mesh: the root must look finished without it.
void Igloo(MeshSet& set) {
    Rng rng = Rng::For("igloo");
    std::vector<glm::vec2> profile;
    std::vector<Rgb> bands;
    const int steps = 6;
    // Walks from the rim to the crown: step 0 gives radius 1.05 at height 0, step 3 gives about
    // (0.74, 0.67), and step 6 ends on the axis at 0.95. Even steps are ice and odd steps snow,
    // which makes the courses of blocks.
    for (int i = 0; i <= steps; ++i) {
        const float a = 1.5707963f * static_cast<float>(i) / steps;
        profile.emplace_back(1.05f * std::cos(a), 0.95f * std::sin(a));
        bands.push_back(i % 2 ? kSnow : kIce);
    }
    profile.front().y = 0.0f;
    // The new first point on the axis closes the dome with a floor. Its colour goes to the front
    // of the bands in the same way, so the colours of the courses above stay in step with their
    // points.
    profile.insert(profile.begin(), glm::vec2(0, 0));
    bands.insert(bands.begin(), kSnowShade);
    Model dome = Lathe(profile, bands, {10, 0.0f, 0.03f, 0.0f, rng.Seed()});
    // The doorway: dark until the tunnel covers it.
    dome.Add(Door({0, 0, -1.0f}, {0.42f, 0.5f}, kCoal, kSnowShade, true).RotateX(-8.0f));
    dome.Add(Block({-0.18f, 0.72f, -0.7f}, {0.18f, 0.86f, -0.6f}, kIce).RotateX(-30.0f));
    set.Add("igloo", dome);

    // The entrance tunnel: a long arch of ice blocks out of the front, deep blue against the
    // pale dome and the snow, dark inside.
    std::vector<glm::vec2> arch;
    const int n = 7;
    for (int i = 0; i <= n; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / n;
        arch.emplace_back(0.6f * std::cos(a), 0.68f * std::sin(a));
    }
    // The inner arc is walked backwards, from -X to +X, so that it continues from where the outer
    // arc ended and the 16 points form one closed outline. In the forward direction the outline
    // would cross itself. The wall between the arcs is 0.26 thick.
    for (int i = n; i >= 0; --i) {
        const float a = 3.14159265f * static_cast<float>(i) / n;
        arch.emplace_back(0.34f * std::cos(a), 0.42f * std::sin(a));
    }
    Model tunnel;
    for (int course = 0; course < 3; ++course) {
        Model ring = Slab(arch, 0.3f, course % 2 ? kIce : kIceDeep);
        // Gives the blocks at the top of the arch the opposite ice colour from the rest of their
        // course. Courses 0 and 2 are deep blue with pale tops and course 1 is the reverse, so the
        // joints show.
        ring.PaintBy([&](const glm::vec3& c, const Rgb& old) {
            return c.y > 0.58f ? (course % 2 ? kIceDeep : kIce) : old;
        });
        tunnel.Add(ring.Translate({0, 0, 0.3f * static_cast<float>(course)}));
    }
    // Closes the inner end of the bore with darkness. Stretched by 1.15, the octagon reaches about
    // 0.41 high and 0.36 wide, close to the opening's 0.42 by 0.34.
    tunnel.Add(Slab(RegularPolygon(8, 0.36f, 0.0f), 0.02f, kCoal)
                   .Scale({1.0f, 1.15f, 1.0f})
                   .Translate({0, 0, 0.75f}));
    tunnel.Wobble(glm::vec3(0.015f), rng.Seed());
    // Puts the courses at z -1.5, -1.2 and -0.9. The dome's rim is at radius 1.05, so the last
    // course is sunk into the dome and leaves no gap.
    tunnel.Translate({0, 0, -1.5f});
    set.Add("igloo_diff_door", tunnel);
    set.Add("igloo_ter", GroundPatch(1.25f, rng.Seed(), kSnow, 0.08f));
}

// As with the snowman, body and beak are modelled small and enlarged by one factor about one
// origin at the end. The fish is merged into the beak before that, so it scales and appears with
// it.
void Penguin(MeshSet& set) {
    Rng rng = Rng::For("penguin");
    // Bigger than life beside the snowmen, so its beak and catch read on the island.
    const float size = 1.4f;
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
        // The outline is drawn flat in XY, so the quarter turn about Y comes first to lay the
        // flipper along the body's side. The turn about Z then swings its tip outward, by about
        // 0.32 * sin 18 = 0.1, and the sign of s mirrors it for the other side.
        body.Add(Slab({{0, 0}, {0.08f, -0.32f}, {0.02f, -0.36f}, {-0.05f, -0.05f}}, 0.06f, kCoal)
                     .RotateY(90.0f)
                     .RotateZ(s * 18.0f)
                     .Translate({s * 0.29f, 0.62f, 0.0f}));
        body.Add(Block({-0.08f, 0, -0.18f}, {0.08f, 0.05f, 0.02f}, kCarrot)
                     .Translate({s * 0.11f, 0, 0}));
        body.Add(Icosphere(0.035f, 0, kSnow).Translate({s * 0.08f, 0.82f, -0.16f}));
    }
    set.Add("penguin", body.Scale(size));
    // A big orange beak with a blue fish held crosswise, its head and tail well out past the
    // body on both sides.
    Model beak = Cone(0.17f, 0.4f, 6, kCarrot);
    // The squash in Z has to come before the rotation, which turns Z into the vertical: it makes
    // the beak flatter rather than shorter. At -96 degrees it goes 6 degrees past level, so the
    // tip droops by about 0.04.
    beak.Scale({1.0f, 1.0f, 0.75f}).RotateX(-96.0f).Translate({0, 0.75f, -0.14f});
    Model fish = Blob({0.4f, 0.15f, 0.1f}, 1, 0.05f, rng.Seed(), kWool);
    // Colours the belly before the tail, fin and eye are added, so the lower half of the tail
    // stays wool.
    fish.PaintBy([](const glm::vec3& c, const Rgb& old) { return c.y < -0.05f ? kIce : old; });
    fish.Add(Slab({{0.34f, 0}, {0.64f, 0.2f}, {0.6f, -0.2f}}, 0.06f, kWool));
    fish.Add(Slab({{-0.06f, 0.1f}, {0.14f, 0.1f}, {0.02f, 0.25f}}, 0.05f, kIceDeep));
    fish.Add(Icosphere(0.04f, 0, kCoal).Translate({-0.28f, 0.03f, -0.08f}));
    fish.RotateY(rng.Spread(10.0f)).Translate({0.02f, 0.72f, -0.4f});
    beak.Add(fish);
    set.Add("penguin_diff_beak", beak.Scale(size));
}

void IceBlock(MeshSet& set) {
    Rng rng = Rng::For("ice_block");
    // Fits the authored box collider: 0.6 across, standing on the ground.
    Model m = Block({-0.285f, 0, -0.285f}, {0.285f, 0.52f, 0.285f}, kIce);
    m.Wobble(glm::vec3(0.012f), rng.Seed());
    m.Add(Block({-0.22f, 0.52f, -0.18f}, {0.16f, 0.59f, 0.22f}, kSnow)
              .Wobble(glm::vec3(0.015f), rng.Seed()));
    // The snow slab is recognised by its exact colour and left as it is; it reaches z 0.22, where
    // the next test would turn it blue. The painting comes before the turn because x and z here
    // mean the block's own sides.
    m.PaintBy([](const glm::vec3& c, const Rgb& old) {
        if (old == kSnow) return old;
        return c.x > 0.2f || c.z > 0.2f ? kIceDeep : kIce;
    });
    m.RotateY(rng.Spread(10.0f));
    set.Add("ice_block", m);
}

// Runners, posts and slats make the root, and the rope is a separate part laid on the deck.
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
        // Slats 0.14 wide at a pitch of 0.18 leave gaps of 0.04. They run from z -0.42 to 0.48.
        const float z = -0.42f + 0.18f * i;
        m.Add(Plank({0, 0.25f, z}, {0.7f, 0.05f, 0.14f}, kWood, rng, 2.5f));
    }
    // This turn reaches the root only. The rope below is placed against the unturned deck, so the
    // angle has to stay small enough for the two still to fit.
    m.RotateY(rng.Spread(6.0f));
    set.Add("sled", m);
    // A fat blue coil of rope piled high on the deck, a loop of it hanging out over the side and
    // its lead to the front.
    Model rope;
    // The coils shrink from radius 0.24 to 0.18 and rise by 0.13 each. The rope is 0.16 thick, so
    // neighbouring coils overlap by about 0.03 and the random tilt opens no gaps.
    for (int i = 0; i < 3; ++i)
        rope.Add(Torus(0.24f - 0.03f * i, 0.08f, 10, 5, kWool)
                     .RotateZ(rng.Spread(5.0f))
                     .Translate({0, 0.13f * i, 0}));
    // Moves the finished coil as one piece. The loop and the lead are added after it because their
    // coordinates are already those of the sled.
    rope.Translate({0.02f, 0.36f, 0.2f});
    rope.Add(Torus(0.2f, 0.065f, 10, 5, kWool)
                 .RotateZ(80.0f)
                 .RotateY(-35.0f)
                 .Translate({0.44f, 0.28f, 0.12f}));
    rope.Add(Tube({{0.12f, 0.4f, 0.02f}, {0.05f, 0.44f, -0.25f}, {0, 0.46f, -0.56f}}, {0.06f}, 5,
                  kWool));
    set.Add("sled_diff_rope", rope);
}

void SnowRock(MeshSet& set) {
    Rng rng = Rng::For("snow_rock");
    Model m = Blob({0.62f, 0.45f, 0.5f}, 1, 0.22f, rng.Seed(), kStone).Translate({0, 0.3f, 0});
    m.Add(
        Blob({0.3f, 0.26f, 0.3f}, 0, 0.2f, rng.Seed(), kStoneLight).Translate({0.5f, 0.15f, 0.2f}));
    // The large rock reaches about y 0.75 and is capped above 0.62, while the small one tops out
    // near 0.41 and stays bare. The mottling comes after this, so it varies the snow as well as
    // the stone.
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
    // The mound is centred on the ground, so half of it is buried and the upper half covers the
    // feet of the shards.
    m.Add(Blob({0.35f, 0.12f, 0.35f}, 0, 0.2f, rng.Seed(), kSnowShade));
    set.Add("ice_shards", m);
}

void SnowDrift(MeshSet& set) {
    Rng rng = Rng::For("snow_drift");
    Model m = Blob({0.9f, 0.35f, 0.5f}, 1, 0.12f, rng.Seed(), kSnow).Translate({0, 0.05f, 0});
    m.Add(Blob({0.45f, 0.28f, 0.4f}, 1, 0.12f, rng.Seed(), kSnow).Translate({0.6f, 0.02f, 0.2f}));
    // Repaints the whole drift by depth, with the back in shade. The sprig of green is added
    // afterwards, since this paint ignores the old colour and would cover it.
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
    // Whitens the top of the rock while it is still alone in the mesh; run after the tower was
    // added, this would erase the red and white stripes.
    m.PaintBy([](const glm::vec3& c, const Rgb&) { return c.y > 0.55f ? kSnow : kIce; });
    std::vector<glm::vec2> profile = {{0, 0.5f}};
    std::vector<Rgb> bands;
    // Narrows the tower from radius 1.0 at y 0.5 to 0.65 at y 3.9. Step 3, for example, gives t
    // 0.5, radius 0.825 and height 2.2. The points on the axis before and after the loop close the
    // two ends.
    for (int i = 0; i <= 6; ++i) {
        const float t = static_cast<float>(i) / 6;
        profile.emplace_back(1.0f - 0.35f * t, 0.5f + 3.4f * t);
        bands.push_back(i % 2 ? kRoofRed : kSnow);
    }
    profile.emplace_back(0, 3.9f);
    m.Add(Lathe(profile, bands, {10, 0.0f, 0.02f, 0.0f, rng.Seed()}));
    // Gallery and railing.
    m.Add(Cylinder(0.95f, 0.14f, 12, kStone).Translate({0, 3.85f, 0}));
    // One post every 30 degrees. They start at 3.98, just inside a floor whose top is at 3.85 +
    // 0.14 = 3.99, and end at 4.3, where the rail has the same radius of 0.88.
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * i / 12;
        m.Add(Block({-0.03f, 0, -0.03f}, {0.03f, 0.32f, 0.03f}, kCoal)
                  .Translate({0.88f * std::cos(a), 3.98f, 0.88f * std::sin(a)}));
    }
    m.Add(Torus(0.88f, 0.04f, 12, 4, kCoal).Translate({0, 4.3f, 0}));
    m.Add(Window({0, 2.3f, -0.83f}, {0.3f, 0.4f}, kWoodDark, kIceGlow).RotateX(-5.5f));
    m.Add(Door({0, 0.55f, -0.98f}, {0.5f, 0.75f}, kWood, kWoodDark, true));
    set.Add("ice_lighthouse", m);

    // The heights form a chain: the glass stands on the gallery at 3.99, the roof on the glass at
    // 3.99 + 0.75 = 4.74, and the ball on the roof's tip at about 5.29. Changing one means
    // changing those above it.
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
    Model flag = Flag(1.4f, {1.05f, 0.66f}, kCoal, kWool, rng);
    // The pole's foot is about 0.855 from the axis, inside the rail at 0.88 and outside the lamp's
    // roof at 0.66. It is turned first so that it spins about its own foot.
    flag.RotateY(-30.0f).Translate({0.78f, 4.0f, 0.35f});
    set.Add("ice_lighthouse_diff_flag", flag);
}

// Root first, with its small random turn, then the chimney, fish, barrel and ground. Those parts
// are placed against the unturned hut, so they rely on that turn staying within a few degrees.
void FishingHut(MeshSet& set) {
    Rng rng = Rng::For("fishing_hut");
    Model m;
    // Plank walls, a snowy ridge roof, a door to the front.
    m.Add(Box({1.3f, 1.0f, 1.0f}, kWood));
    // The planks sit at heights 0.1 to 0.9 and are 0.17 tall at a pitch of 0.2, which leaves seams
    // of 0.03. Every second one is darkened to set the rows apart.
    for (int i = 0; i < 5; ++i)
        m.Add(Plank({0, 0.1f + 0.2f * i, -0.51f}, {1.34f, 0.17f, 0.04f},
                    i % 2 ? kWood : Shade(kWood, 0.9f), rng, 1.5f));
    Model gable = Slab({{-0.65f, 1.0f}, {0.65f, 1.0f}, {0, 1.45f}}, 0.98f, kWood);
    m.Add(gable);
    m.Add(PitchedRoof(1.7f, 1.3f, 0.55f, 0.1f, kRoofRed).Translate({0, 0.94f, 0}));
    // Repeats the roof's first four numbers and its height of 0.94. The two calls have to change
    // together, or the snow no longer lies on the roof.
    m.Add(RoofCover(1.7f, 1.3f, 0.55f, 0.1f, 0.12f, kSnow, rng.Seed()).Translate({0, 0.94f, 0}));
    m.Add(Door({0.3f, 0, -0.53f}, {0.38f, 0.7f}, kWoodDark, kWood, false));
    // Made near the origin, facing the front, then turned to face -X and only then pushed out to
    // the side wall at -0.65. Turned in its final place, it would swing around the hut.
    m.Add(Window({0, 0.58f, 0}, {0.3f, 0.28f}, kWoodDark, kIceGlow)
              .RotateY(90.0f)
              .Translate({-0.68f, 0, 0.1f}));
    // A fishing hole in front with a rod.
    m.Add(Cylinder(0.24f, 0.03f, 8, kIceDeep).Translate({-0.55f, 0.0f, -0.95f}));
    // The rod's tip is at x -0.55 and z -0.95, exactly above the centre of the hole.
    m.Add(Trunk({{-0.25f, 0.0f, -0.65f}, {-0.45f, 0.55f, -0.85f}, {-0.55f, 0.9f, -0.95f}}, 0.03f,
                0.02f, kWoodDark));
    m.RotateY(rng.Spread(5.0f));
    set.Add("fishing_hut", m);

    // A tall stone chimney out of the roof's back slope, a dark pot on top.
    Model chimney = Box({0.36f, 1.05f, 0.36f}, kStone).Translate({0.4f, 1.05f, 0.25f});
    chimney.Add(Box({0.46f, 0.1f, 0.46f}, kStoneLight).Translate({0.4f, 2.1f, 0.25f}));
    chimney.Add(Cylinder(0.13f, 0.22f, 6, kCoal).Translate({0.4f, 2.2f, 0.25f}));
    chimney.Wobble(glm::vec3(0.012f), rng.Seed());
    set.Add("fishing_hut_diff_chimney", chimney);
    // A fat wooden fish turning on a post over the ridge: a weathervane for a fisher.
    Model fish = Blob({0.54f, 0.28f, 0.17f}, 1, 0.04f, rng.Seed(), kWool);
    fish.PaintBy([](const glm::vec3& c, const Rgb& old) { return c.y < -0.1f ? kIce : old; });
    fish.Add(Slab({{0.46f, 0}, {0.88f, 0.32f}, {0.84f, -0.32f}}, 0.08f, kWool));
    fish.Add(Slab({{-0.16f, 0.2f}, {0.2f, 0.2f}, {0.0f, 0.44f}}, 0.06f, kIceGlow));
    for (float s : {-1.0f, 1.0f})
        fish.Add(Icosphere(0.055f, 0, kCoal).Translate({-0.36f, 0.06f, s * 0.14f}));
    // The fish is shaped and painted about its own centre and moved up as one. The post is added
    // afterwards in the hut's coordinates: it runs from 1.48 to 2.14, well into a body whose
    // underside is near 1.92.
    fish.Translate({-0.12f, 2.2f, -0.3f});
    fish.Add(Cylinder(0.04f, 0.66f, 5, kWoodDark).Translate({0, 1.48f, -0.3f}));
    set.Add("fishing_hut_diff_fish", fish);
    // A blue-painted barrel standing out at the side wall, a lid of snow on it.
    Model barrel = Lathe({{0, 0}, {0.27f, 0}, {0.33f, 0.36f}, {0.27f, 0.72f}, {0, 0.72f}},
                         {kWoodDark, kWool, kWool, kSnow}, {8});
    // At both hoop heights the barrel's radius is about 0.303, so hoops of radius 0.31 and
    // thickness 0.03 stand out from the staves.
    barrel.Add(Torus(0.31f, 0.03f, 8, 3, kWoodDark).Translate({0, 0.2f, 0}));
    barrel.Add(Torus(0.31f, 0.03f, 8, 3, kWoodDark).Translate({0, 0.52f, 0}));
    barrel.Add(Blob({0.26f, 0.08f, 0.26f}, 0, 0.1f, rng.Seed(), kSnow).Translate({0, 0.72f, 0}));
    barrel.Translate({1.0f, 0, -0.15f});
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
    // The inner loop makes front and rear legs, and the outer one mirrors them with an ear on each
    // side. The legs start at y 0.7, inside the body, whose underside is near 0.53.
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
    // Branching antlers: a pair of wide, chunky forks, darker than the snow behind them.
    Model antlers;
    for (float s : {-1.0f, 1.0f}) {
        // The branches reuse these points of the main beam, so they grow out of it without gaps
        // and follow if it is reshaped. The base at 1.3 is slightly below the top of the head, and
        // s mirrors the pair.
        const glm::vec3 base(s * 0.06f, 1.3f, -0.52f), mid(s * 0.28f, 1.56f, -0.46f),
            top(s * 0.5f, 1.86f, -0.34f);
        antlers.Add(Trunk({base, mid, top, {s * 0.58f, 2.12f, -0.2f}}, 0.085f, 0.05f, kHorn));
        antlers.Add(Trunk({mid, {s * 0.36f, 1.7f, -0.7f}}, 0.065f, 0.045f, kHorn));
        antlers.Add(Trunk({top, {s * 0.78f, 1.98f, -0.46f}}, 0.065f, 0.045f, kHorn));
        antlers.Add(Trunk({top, {s * 0.42f, 2.1f, -0.46f}}, 0.065f, 0.045f, kHorn));
        // This branch uses no shared point: its start is written out as roughly the middle of the
        // beam's last stretch, from height 1.86 to 2.12. It needs moving by hand if the beam
        // changes.
        antlers.Add(Trunk({{s * 0.54f, 2.0f, -0.27f}, {s * 0.78f, 2.2f, -0.1f}}, 0.06f, 0.04f,
                          kHorn));
    }
    set.Add("reindeer_diff_antlers", antlers);
    // A bright saddle blanket draped over the back and down both flanks, fringed in gold.
    Model blanket = Lathe({{0, -0.06f}, {0.32f, -0.04f}, {0.32f, 0.05f}, {0, 0.08f}},
                          {kWool, kScarf, kWool}, {8});
    blanket.Scale({1.0f, 1.0f, 0.95f}).Translate({0, 1.04f, 0.08f});
    // The flanks reach 0.32 to each side, clear of a body 0.27 wide. The trim below is at 0.335,
    // so it stands 0.015 proud of the cloth and is not hidden by it.
    blanket.Add(Block({-0.32f, 0.6f, -0.22f}, {0.32f, 1.01f, 0.38f}, kScarf));
    blanket.Add(Block({-0.335f, 0.56f, -0.22f}, {0.335f, 0.64f, 0.38f}, kIceGlow));
    blanket.Add(Lathe({{0, 0}, {0.1f, 0}, {0.08f, 0.2f}, {0.13f, 0.26f}, {0, 0.3f}},
                      {kWoodDark, kWood, kWood, kWoodDark}, {6})
                    .Translate({0, 1.08f, -0.1f}));
    set.Add("reindeer_diff_blanket", blanket);
}

void SnowFort(MeshSet& set) {
    Rng rng = Rng::For("snow_fort");
    Model m;
    // A curved wall of snow blocks with crenels.
    for (int i = 0; i < 7; ++i) {
        // Spreads the seven blocks from -60 to 60 degrees on a circle of radius 1 centred at z
        // 0.6. Block 3 gets angle 0 and lands at (0, -0.4); block 0 lands at about (-0.87, 0.1).
        // Neighbours are about 0.35 apart and 0.36 wide, so the wall has no holes.
        const float a = glm::radians(-60.0f + 20.0f * i);
        const glm::vec3 at(1.0f * std::sin(a), 0, -1.0f * std::cos(a) + 0.6f);
        Model block = Box({0.36f, 0.5f, 0.3f}, i % 2 ? kSnow : kIce);
        // Even blocks carry a crenel, so both ends of the wall are raised and the middle block,
        // number 3, stays low.
        if (i % 2 == 0) block.Add(Box({0.3f, 0.22f, 0.28f}, kSnow).Translate({0, 0.5f, 0}));
        // The turn by minus the angle makes each block face away from the circle's centre. It
        // comes before the move, so the block spins in place.
        block.Wobble(glm::vec3(0.02f), rng.Seed()).RotateY(-glm::degrees(a)).Translate(at);
        m.Add(block);
    }
    set.Add("snow_fort", m);
    Model flag = Flag(1.6f, {0.85f, 0.55f}, kWoodDark, kScarf, rng);
    // Plants the pole on the middle block, which has no crenel and is 0.5 high.
    flag.Translate({0.0f, 0.5f, -0.42f});
    set.Add("snow_fort_diff_flag", flag);
    // Snowballs heaped high in a dark wooden bin out front: the wood gives the white an edge.
    Model balls = Box({0.72f, 0.3f, 0.56f}, kWoodDark);
    balls.Add(Box({0.78f, 0.06f, 0.62f}, kWood).Translate({0, 0.27f, 0}));
    const glm::vec3 pile[] = {{-0.2f, 0.38f, -0.12f}, {0.18f, 0.38f, -0.12f}, {-0.2f, 0.38f, 0.14f},
                              {0.18f, 0.38f, 0.14f},  {0, 0.62f, 0.01f},     {-0.1f, 0.85f, 0.0f},
                              {0.16f, 0.66f, 0.02f}};
    for (const glm::vec3& p : pile)
        balls.Add(Icosphere(0.17f, 1, kSnow)
                      .PaintBy([](const glm::vec3& c, const Rgb& old) {
                          return c.y < -0.07f ? kIce : old;
                      })
                      .Wobble(glm::vec3(0.012f), rng.Seed())
                      .Translate(p));
    balls.RotateY(-20.0f).Translate({-0.62f, 0, -0.8f});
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
    // Leaning by -12 degrees carries the head toward -Z. The face and flippers are placed
    // afterwards against the leaning shape, so a change of angle means moving them too.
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
    Model ball = Icosphere(0.34f, 1, kScarf);
    // A bright belt around the middle with a different colour on each half. It is painted before
    // the tilt, so the pattern leans with the ball.
    ball.PaintBy([](const glm::vec3& c, const Rgb&) {
        return std::abs(c.y) < 0.1f ? kIceGlow : (c.x > 0 ? kScarf : kWool);
    });
    // The ball's underside is at 1.16 - 0.34 = 0.82, about level with the top of the leaning head.
    ball.RotateZ(rng.Spread(15.0f)).Translate({0, 1.16f, -0.2f});
    set.Add("seal_diff_ball", ball);
}

void SkiLodge(MeshSet& set) {
    Rng rng = Rng::For("ski_lodge");
    Model m;
    // A stone base, a log upper storey and a steep A-frame roof.
    m.Add(Box({3.0f, 1.0f, 2.2f}, kStone).Wobble(glm::vec3(0.03f), rng.Seed()));
    // The storeys are stacked by number: stone to 1.0, logs from there to 2.2, the gable from
    // there to 4.0. The roof starts lower, at 2.0, and rises 2.25, so it passes over the gable's
    // peak. Its snow uses the same figures.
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
    // A rack of bright skis and poles leaning on the side wall, standing out past the corner.
    Model skis;
    for (int i = 0; i < 4; ++i) {
        const Rgb c = i == 0 ? kScarf : i == 1 ? kWool : i == 2 ? kCarrot : kIceGlow;
        Model ski = Block({-0.03f, 0, -0.09f}, {0.03f, 1.9f, 0.09f}, c);
        ski.Add(Block({-0.1f, 1.78f, -0.09f}, {0.0f, 1.92f, 0.09f}, c));  // the curled tip
        // Leans each ski about its foot before setting it down. At -16 degrees a length of 1.9
        // carries the top about 0.52 sideways, from x -2.0 to about -1.48, where the stone wall
        // stands at -1.5. The random part keeps the four from being parallel.
        skis.Add(ski.RotateZ(-16.0f + rng.Spread(2.0f)).Translate({-2.0f, 0, -0.75f + 0.3f * i}));
    }
    for (float z : {-0.9f, 0.55f})
        skis.Add(Block({-0.025f, 0, -0.025f}, {0.025f, 1.5f, 0.025f}, kCoal)
                     .RotateZ(-12.0f)
                     .Translate({-1.78f, 0, z}));
    skis.Add(Block({-2.05f, 0, -0.95f}, {-1.85f, 0.12f, 0.4f}, kWoodDark));
    set.Add("ski_lodge_diff_skis", skis);
    // A balcony under the gable window.
    Model balcony = Block({-0.9f, 2.18f, -1.6f}, {0.9f, 2.3f, -1.0f}, kWoodDark);
    // The inclusive limit gives nine posts, from x -0.86 to -0.86 + 0.215 * 8 = 0.86, so both ends
    // have one. Their tops at 2.65 reach into the handrail, which begins at 2.63.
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
    // The second, smaller fir continues with the same generator, so it gets different draws from
    // the first.
    m.Add(FirTiers(0.35f, 0.85f, 2, kPine, kSnow, rng, 0.15f).Translate({0.45f, 0, 0.25f}));
    set.Add("snow_fir_small", m);
}

void IceSpire(MeshSet& set) {
    Rng rng = Rng::For("ice_spire");
    Model m = Lathe({{0, 0}, {0.45f, 0}, {0.32f, 0.7f}, {0.2f, 1.4f}, {0, 2.0f}},
                    {kIce, kIce, kIceDeep, kIce}, {5, 0.0f, 0.18f, 0.05f, rng.Seed()});
    // Tilts the main spire alone. The small spikes and the snow at its foot are added afterwards
    // and so keep their own angles.
    m.RotateZ(6.0f);
    m.Add(Spikes(3, 0.7f, 0.14f, 50.0f, rng.Seed(), kIce, kIceDeep).Translate({0.35f, 0, 0.15f}));
    m.Add(Blob({0.5f, 0.12f, 0.45f}, 0, 0.2f, rng.Seed(), kSnow));
    set.Add("ice_spire", m);
}

void FrozenPond(MeshSet& set) {
    Rng rng = Rng::For("frozen_pond");
    Model m = GroundPatch(0.9f, rng.Seed(), kIce, 0.05f);
    // The small lift keeps the deep patch off the plane of the pale ice around it, where two flat
    // surfaces at one height would flicker.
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
    // Here the height is that of the whole pile, since the balls are already in place: only those
    // on the ground get shaded feet. The top ball ends near 0.23 and stays white.
    m.PaintBy([](const glm::vec3& c, const Rgb&) { return c.y < 0.1f ? kSnowShade : kSnow; });
    set.Add("snowball_pile", m);
}

void SnowyStump(MeshSet& set) {
    Rng rng = Rng::For("snowy_stump");
    Model m = Lathe({{0, 0}, {0.42f, 0}, {0.32f, 0.12f}, {0.3f, 0.45f}, {0, 0.45f}},
                    {kWoodDark, kWoodDark, kWoodDark, kWood}, {8, 0.0f, 0.08f, 0.02f, rng.Seed()});
    // The snow starts at 0.44, just inside the stump's top at 0.45, so its different random
    // outline leaves no visible gap beneath.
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
            // Centres each row on x 0. Four logs lie at -0.375, -0.125, 0.125 and 0.375, the next
            // three at -0.25, 0 and 0.25, so each upper log rests over the gap between two lower
            // ones.
            const float x = (i - (count - 1) * 0.5f) * 0.25f;
            Model log = Lathe({{0, -0.4f}, {0.12f, -0.4f}, {0.12f, 0.4f}, {0, 0.4f}},
                              {kWood, kWoodDark, kAntler}, {6, rng.Range(0.0f, 60.0f)});
            // The log is made upright and centred on its origin, so it can be laid along Z first
            // and then given a slight random yaw about its middle. Rows rise by 0.21, less than
            // the log's thickness of 0.24, so they touch.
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
        // Six balls of radius 0.1 on a circle of radius 0.2 have centres 0.2 apart, so they just
        // touch at the middle and the glowing core shows through above and below.
        m.Add(Icosphere(0.1f, 0, kSnow).Translate({0.2f * std::cos(a), 0.36f, 0.2f * std::sin(a)}));
    }
    m.Add(Icosphere(0.13f, 1, kSnow).Translate({0, 0.55f, 0}));
    m.Wobble(glm::vec3(0.012f), rng.Seed());
    // Scaling last enlarges the wobble too, from 0.012 to about 0.017.
    m.Scale(1.4f);
    set.Add("snow_lantern", m);
}

void SnowFloe(MeshSet& set) {
    Rng rng = Rng::For("snow_floe");
    // A floating chunk of ice beside the island (the centre is toward +Z), with a fir on it.
    Model m =
        Lathe({{0, -1.3f}, {0.5f, -0.9f}, {0.85f, -0.35f}, {0.95f, 0}, {0.85f, 0.1f}, {0, 0.14f}},
              {kIceDeep, kIce, kIce, kSnowShade, kSnow}, {7, 0.0f, 0.15f, 0.06f, rng.Seed()});
    // Flattens the ice alone. The fir and the icicles come after it, so they are not squashed.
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
    // Flipped so that the spikes point down, then set at 0.15, inside a stone whose underside is
    // near -0.05; their roots are hidden in it.
    m.Add(Spikes(6, 1.2f, 0.18f, 45.0f, rng.Seed(), kIce, kIceDeep)
              .RotateX(180.0f)
              .Translate({0, 0.15f, 0.1f}));
    set.Add("ice_stalactites", m);
}

}  // namespace

// The one way into this file's builders, which are private to it: a new one adds nothing to the
// set until it is called here. Each makes its own generator and shares only the set, so the order
// of the calls decides just the order in which meshes are added.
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
