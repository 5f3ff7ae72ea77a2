// The forest biome: trees, mushrooms, cabins, fences, wells, logs and flowers, in greens, moss
// and bark with bright flower accents. Each builder adds an object's root mesh and its parts,
// all in the object's space.
#include <cmath>

#include "tools/bake_meshes/colors.h"
#include "tools/bake_meshes/details.h"
#include "tools/bake_meshes/mesh_set.h"
#include "tools/bake_meshes/shapes.h"

namespace meshkit {
namespace {

using namespace forest;

// One full turn in radians, for rings of parts placed with std::cos and std::sin. The RotateX,
// RotateY and RotateZ calls below take degrees (360.0f * i / 7, 90.0f * side), so this constant
// must not be passed to them.
constexpr float kTau = 6.2831853f;

// Builds a crown from lumps whose xyz is the centre and w the size, squashed to 0.85 of w in
// height, then tints the joined model by height. The list needs at least one entry, and the main
// lump belongs first: the dark underside is measured from lumps[0] alone. Each lump takes one seed
// from rng, so adding a lump shifts the draws the caller makes afterwards.
Model Canopy(const std::vector<glm::vec4>& lumps, const Rgb& color, Rng& rng) {
    Model m;
    for (const glm::vec4& l : lumps)
        m.Add(Foliage(glm::vec3(l), glm::vec3(l.w, l.w * 0.85f, l.w), color, rng.Seed()));
    // Lighter where the sun falls, darker underneath.
    m.PaintBy([&](const glm::vec3& c, const Rgb& old) {
        // Starts below any real height, so the first lump replaces it. The result is the highest
        // lump centre, not the top of the leaves, which leaves the upper half of that lump to be
        // lightened.
        float top = -1e9f;
        for (const glm::vec4& l : lumps)
            top = std::max(top, l.y);
        // For the oak, whose highest centre is 2.6 and first lump is 0.75 wide at 2.15, points
        // above 2.6 are lightened, points below 2.15 - 0.3 = 1.85 are darkened, and the band
        // between keeps its colour.
        return c.y > top                              ? Shade(old, 1.12f)
               : c.y < lumps[0].y - lumps[0].w * 0.4f ? Shade(old, 0.85f)
                                                      : old;
    });
    return m;
}

// Grows the flower at the origin and moves it to `at` only at the end, so a caller can pass a zero
// position, scale the result and place it itself, as ForestWell does. Only the stem's middle point
// is jittered; its tip stays on the axis at `height`, where the petals and the yellow centre are
// put.
Model Flower(const glm::vec3& at, float height, const Rgb& petals, Rng& rng) {
    Model m =
        Trunk({{0, 0, 0}, {rng.Spread(0.03f), height * 0.6f, rng.Spread(0.03f)}, {0, height, 0}},
              0.02f, 0.015f, kLeafDark);
    // Five petals 72 degrees apart, flattened to half height. Their ring radius of 0.055 is barely
    // more than a petal's own 0.05, so they overlap into one head.
    for (int i = 0; i < 5; ++i)
        m.Add(Icosphere(0.05f, 0, petals)
                  .Scale({1.0f, 0.5f, 1.0f})
                  .Translate(
                      {0.055f * std::cos(kTau * i / 5), height, 0.055f * std::sin(kTau * i / 5)}));
    m.Add(Icosphere(0.04f, 0, kYellow).Translate({0, height + 0.02f, 0}));
    return m.Translate(at);
}

// Stacks logs along X, centred on x = 0, with the lowest one resting on y = 0. The two colours
// alternate from the bottom, starting with b. The cabin passes its pair in opposite order for the
// front and the sides, so the courses differ at the corners.
Model LogWall(float length, float height, float radius, const Rgb& a, const Rgb& b) {
    Model m;
    // Logs are spaced 1.8 radii apart, less than a full diameter, so neighbours sink into each
    // other and leave no gap. The cast drops the remainder: 1.1 / (0.09 * 1.8) is 6.79, giving 6
    // logs and a wall 0.99 high, not 1.1. A height below one spacing gives an empty model.
    const int logs = static_cast<int>(height / (radius * 1.8f));
    for (int i = 0; i < logs; ++i) {
        // The profile runs from the axis out, along the log and back to the axis, with one colour
        // for each of its three segments: pale sawn ends and a bark side.
        Model log =
            Lathe({{0, -length / 2}, {radius, -length / 2}, {radius, length / 2}, {0, length / 2}},
                  {kWoodLight, i % 2 ? a : b, kWoodLight}, {6, 30.0f});
        // The lathe turns its profile round Y, so the log is built upright and has to be laid
        // along X before it is lifted to its row.
        log.RotateZ(90.0f).Translate({0, radius + i * radius * 1.8f, 0});
        m.Add(log);
    }
    return m;
}

void OakTree(MeshSet& set) {
    Rng rng = Rng::For("oak_tree");
    Model m = Trunk({{0, 0, 0}, {0.05f, 0.8f, 0}, {-0.05f, 1.5f, 0.05f}}, 0.22f, 0.16f, kBark);
    m.Add(Lathe({{0, 0}, {0.38f, 0}, {0.22f, 0.3f}, {0, 0.3f}}, {kBark}, {6, 0.0f, 0.15f}));
    // The swing's branch reaches out to +X, past the leaves, so the swing hangs in the open.
    m.Add(Trunk({{0, 1.3f, 0}, {0.6f, 1.62f, -0.05f}, {1.4f, 1.72f, -0.1f}}, 0.11f, 0.07f, kBark));
    m.Add(Trunk({{0, 1.4f, 0}, {-0.45f, 1.75f, 0.1f}}, 0.09f, 0.06f, kBark));
    // The order matters twice: Canopy takes its shading line from the first lump, and the apple
    // loop uses the first four by index. The fifth, out along the swing's branch, carries no
    // apples.
    const std::vector<glm::vec4> lumps = {{0, 2.15f, 0, 0.75f},
                                          {0.5f, 1.95f, 0.15f, 0.55f},
                                          {-0.55f, 1.95f, -0.1f, 0.55f},
                                          {0.1f, 2.6f, 0.1f, 0.5f},
                                          {0.95f, 2.0f, -0.1f, 0.32f}};
    m.Add(Canopy(lumps, kLeaf, rng));
    set.Add("oak_tree", m);
    // Big apples half out of the leaves all over the crown, the top included, so every side
    // and the view from above show a handful.
    Model apples;
    for (int i = 0; i < 16; ++i) {
        // i % 4 picks the lump while the angle advances 22.5 degrees per apple, so the four apples
        // of one lump end up about a quarter turn apart.
        const glm::vec4& l = lumps[i % 4];
        const float a = kTau * i / 16 + 0.3f + rng.Spread(0.15f);
        // The upward slope of the direction before it is normalised. Apples on lump 3, the
        // highest, always point up at 0.7; the others cycle through -0.2, 0.25 and 0.7. For i = 4
        // that means lump 0 with a slope of 0.25.
        const float y = (i % 4 == 3) ? 0.7f : static_cast<float>(i % 3) * 0.45f - 0.2f;
        // The cosine and sine keep the horizontal part at length one, so the vector is never zero
        // and can be normalised whatever the slope.
        const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(a), y, std::sin(a)));
        Model apple = Icosphere(0.17f, 1, kRed);
        apple.Add(Cylinder(0.025f, 0.1f, 4, kBarkDark).Translate({0, 0.14f, 0}));
        apple.Add(Blob({0.08f, 0.02f, 0.04f}, 0, 0.1f, rng.Seed(), kLeafDark)
                      .Translate({0.06f, 0.21f, 0}));
        // Scaling the direction by the same (w, 0.85 w, w) that Canopy gives its lumps puts the
        // apple's centre on the lump's surface. If the 0.85 changes there it has to change here,
        // or the apples sink in or float.
        apples.Add(apple.Translate(glm::vec3(l) + dir * glm::vec3(l.w, l.w * 0.85f, l.w) * 1.0f));
    }
    set.Add("oak_tree_diff_apples", apples);
    // A bright red board on thick ropes, hung from the tip of the branch.
    Model swing;
    // The ropes hang 0.28 to either side of z = -0.1, the depth of both the branch tip and the
    // board. The two rings below repeat these z values by hand, so ropes, rings, board and branch
    // must be moved together.
    for (float z : {-0.38f, 0.18f})
        swing.Add(Tube({{1.32f, 1.72f, z}, {1.32f, 0.5f, z}}, {0.045f}, 5, kCream));
    swing.Add(Plank({1.32f, 0.47f, -0.1f}, {0.42f, 0.09f, 0.72f}, kRed, rng, 2.0f));
    swing.Add(Torus(0.09f, 0.045f, 6, 4, kCream).RotateX(90.0f).Translate({1.32f, 1.72f, -0.38f}));
    swing.Add(Torus(0.09f, 0.045f, 6, 4, kCream).RotateX(90.0f).Translate({1.32f, 1.72f, 0.18f}));
    set.Add("oak_tree_diff_swing", swing);
    set.Add("oak_tree_ter", GroundPatch(0.75f, rng.Seed(), kLeaf));
}

void BirchTree(MeshSet& set) {
    Rng rng = Rng::For("birch_tree");
    Model m = Trunk({{0, 0, 0}, {0.04f, 0.9f, 0}, {-0.04f, 1.8f, 0.02f}, {0.02f, 2.7f, 0}}, 0.12f,
                    0.06f, kBirch);
    // Dark bark marks at even 0.4 steps up the -Z side of the trunk. They are thin blocks half
    // sunk into the bark, not painted onto the trunk's own faces.
    for (float y : {0.3f, 0.7f, 1.1f, 1.5f, 1.9f})
        m.Add(Block({-0.09f, y, -0.13f}, {0.06f, y + 0.06f, -0.07f}, Hex(0x3A3B40))
                  .Translate({0.02f, 0, 0.02f}));
    // The nest's branch reaches out past the leaves.
    m.Add(Trunk({{0.03f, 1.0f, 0}, {0.4f, 1.2f, 0.0f}, {0.7f, 1.28f, -0.05f}}, 0.06f, 0.04f,
                kBirch));
    m.Add(Canopy({{0, 2.55f, 0, 0.5f},
                  {0.3f, 2.1f, 0.1f, 0.42f},
                  {-0.3f, 2.2f, -0.05f, 0.4f},
                  {0, 2.9f, 0, 0.32f}},
                 kLeafLight, rng));
    set.Add("birch_tree", m);
    // A big nest on the end of the branch, a bluebird sitting on it and another perched above.
    Model nest =
        Lathe({{0.1f, 0.12f}, {0, 0.05f}, {0.15f, 0}, {0.24f, 0.1f}, {0.2f, 0.16f}, {0.1f, 0.12f}},
              {kBarkDark, kBark, kBark, kBarkDark, kBarkDark}, {8, 0.0f, 0.08f, 0.01f, rng.Seed()});
    // The nest is enlarged before the birds and twigs join it, so they keep the sizes written
    // below. Its rim rises from 0.16 to about 0.26, and the heights of the birds are chosen
    // against that enlarged rim.
    nest.Scale({1.6f, 1.6f, 1.6f});
    for (const glm::vec3& at : {glm::vec3(0, 0.36f, 0), glm::vec3(0.05f, 0.95f, 0.02f)}) {
        // Each bird is built round its own body centre and faces -Z: the head and beak lie at
        // negative z, and the tail, drawn along X, is turned to run out along +Z.
        Model bird = Blob({0.14f, 0.13f, 0.2f}, 0, 0.04f, rng.Seed(), kBlue);
        bird.Add(Icosphere(0.11f, 0, kBlue).Translate({0, 0.13f, -0.14f}));
        bird.Add(Blob({0.09f, 0.06f, 0.1f}, 0, 0.04f, rng.Seed(), kOrange)
                     .Translate({0, -0.02f, -0.12f}));
        bird.Add(Cone(0.05f, 0.12f, 4, kYellow).RotateX(-90.0f).Translate({0, 0.13f, -0.24f}));
        bird.Add(Slab({{0, 0}, {0.16f, 0.04f}, {0.18f, -0.04f}}, 0.06f, Shade(kBlue, 0.8f))
                     .RotateY(-90.0f)
                     .Translate({0, 0.04f, 0.15f}));
        nest.Add(bird.Translate(at));
    }
    // The higher bird perches on a twig of its own.
    nest.Add(Trunk({{-0.25f, 0.72f, 0.05f}, {0.3f, 0.8f, 0.0f}}, 0.03f, 0.025f, kBarkDark));
    // This twig rises from the nest to (-0.25, 0.72, 0.05), the exact point where the perch above
    // it starts. Change one end and the other must follow, or the perch hangs in the air.
    nest.Add(Trunk({{0.0f, 0.2f, 0.0f}, {-0.25f, 0.72f, 0.05f}}, 0.03f, 0.025f, kBarkDark));
    // Up to here the nest, birds and twigs use coordinates centred on the nest. One last move
    // carries them together to the branch, whose tip is at (0.7, 1.28, -0.05).
    nest.Translate({0.68f, 1.22f, -0.05f});
    set.Add("birch_tree_diff_nest", nest);
}

void Mushroom(MeshSet& set) {
    Rng rng = Rng::For("mushroom");
    Model m = Lathe({{0, 0}, {0.2f, 0}, {0.15f, 0.3f}, {0.16f, 0.6f}, {0, 0.62f}}, {kWhite},
                    {8, 0.0f, 0.06f});
    // Points are radius and height, starting under the cap, going out round the rim and back to
    // the axis at the top. The first segment is the cream underside; the rest are red. capHeight
    // below repeats the upper points.
    const std::vector<glm::vec2> cap = {{0, 0.5f},   {0.3f, 0.5f},  {0.62f, 0.56f},
                                        {0.58f, 0.72f}, {0.4f, 0.95f}, {0, 1.05f}};
    m.Add(Lathe(cap, {kCream, kRed, kRed, kRed, kRed}, {10, 0.0f, 0.04f, 0.02f, rng.Seed()}));
    set.Add("mushroom", m);
    // Fat white warts standing out of the cap, and a white ring round its rim.
    const auto capHeight = [](float r) {
        // A straight line between each pair of the cap's upper points: (0, 1.05), (0.4, 0.95),
        // (0.58, 0.72) and (0.62, 0.56). A new cap profile needs new numbers here too. For the
        // inner ring at radius 0.3 it gives 0.975; for the outer ring at 0.52, about 0.80.
        if (r < 0.4f) return 1.05f - 0.1f * r / 0.4f;
        if (r < 0.58f) return 0.95f - 0.23f * (r - 0.4f) / 0.18f;
        // Holds out to the rim at 0.62. Past that the line would simply keep falling, so warts
        // have to stay within the cap's radius.
        return 0.72f - 0.16f * (r - 0.58f) / 0.04f;
    };
    Model spots;
    // A wart's place in polar form round the cap's axis; its height is not stored but comes from
    // capHeight. The list holds one at the crown, then rings of five and eight, each ring started
    // at its own angle so the warts don't line up.
    struct Wart {
        float radius, angle, size;
    };
    std::vector<Wart> warts = {{0.0f, 0.0f, 0.15f}};
    for (int i = 0; i < 5; ++i)
        warts.push_back({0.3f, kTau * i / 5 + 0.4f, 0.13f});
    for (int i = 0; i < 8; ++i)
        warts.push_back({0.52f, kTau * i / 8 + 0.1f, 0.11f});
    for (const Wart& w : warts) {
        const glm::vec3 at(w.radius * std::cos(w.angle), capHeight(w.radius),
                           w.radius * std::sin(w.angle));
        // An approximate outward direction of the cap: straight up at the centre and leaning
        // further out with the radius, about 38 degrees at 0.52. The constant 0.6 keeps the vector
        // from being zero for the wart on the axis.
        const glm::vec3 up = glm::normalize(glm::vec3(at.x * 0.9f, 0.6f, at.z * 0.9f));
        spots.Add(Blob({w.size, w.size * 0.7f, w.size}, 0, 0.12f, rng.Seed(), kWhite)
                      .Translate(at + up * w.size * 0.25f));
    }
    // The ring sits at radius 0.63 and height 0.57, a hair outside the cap's rim point at (0.62,
    // 0.56), so it wraps the edge.
    spots.Add(Torus(0.63f, 0.06f, 12, 4, kWhite).Translate({0, 0.57f, 0}));
    set.Add("mushroom_diff_spots", spots);
}

// The front faces -Z, as the door and its awning show. Log walls wrap a plain inner box that
// closes the gaps behind them, and the chimney, side windows and door are built as separate models
// placed against the same walls.
void LogCabin(MeshSet& set) {
    Rng rng = Rng::For("log_cabin");
    Model m;
    Model front = LogWall(1.7f, 1.1f, 0.09f, kWood, Shade(kWood, 0.9f));
    // Translate and the rotations change the model they are called on, so each wall is moved as a
    // copy and `front` stays at the origin for the second use. The side walls are handled the same
    // way.
    m.Add(Model(front).Translate({0, 0, -0.6f}));
    m.Add(Model(front).Translate({0, 0, 0.6f}));
    Model side = LogWall(1.3f, 1.1f, 0.09f, Shade(kWood, 0.95f), kWood);
    // The side walls are raised by one log radius, 0.09, about half of the 0.162 spacing, so their
    // logs fall between those of the front and back where they cross at the corners.
    m.Add(Model(side).RotateY(90.0f).Translate({-0.78f, 0.09f, 0}));
    m.Add(Model(side).RotateY(90.0f).Translate({0.78f, 0.09f, 0}));
    m.Add(Box({1.5f, 1.1f, 1.1f}, kWoodLight));
    m.Add(Slab({{-0.7f, 1.1f}, {0.7f, 1.1f}, {0, 1.65f}}, 1.2f, kWoodLight));
    m.Add(PitchedRoof(1.95f, 1.6f, 0.65f, 0.1f, kRoof)
              .Translate({0, 1.05f, 0})
              .RotateY(90.0f)
              .RotateY(-90.0f));
    // The doorway: dark until the door fills it.
    m.Add(Block({-0.22f, 0, -0.71f}, {0.22f, 0.72f, -0.69f}, kBarkDark).Translate({-0.3f, 0, 0}));
    m.Add(Window({0.38f, 0.6f, -0.7f}, {0.3f, 0.28f}, kBarkDark, kYellow));
    set.Add("log_cabin", m);
    Model chimney = Box({0.34f, 1.45f, 0.34f}, kStone).Translate({0.5f, 0.9f, 0.3f});
    // The cap starts at 2.35, which is the shaft's foot at 0.9 plus its 1.45 height. Wobble comes
    // after the two are joined, so it works on the whole chimney.
    chimney.Add(Box({0.44f, 0.12f, 0.44f}, kStoneDark).Translate({0.5f, 2.35f, 0.3f}));
    chimney.Wobble(glm::vec3(0.02f), rng.Seed());
    set.Add("log_cabin_diff_chimney", chimney);
    // A window on each gable-less side, with a flower box hung out past the eaves so the
    // flowers show from above as well as from the side.
    Model window;
    // The same window is built facing -Z, then turned to face +X for s = 1 and -X for s = -1. The
    // turn has to come before the move, or it would swing the offset round as well.
    for (float s : {-1.0f, 1.0f}) {
        Model w = Window({0, 0.62f, 0}, {0.4f, 0.36f}, kBarkDark, kYellow);
        for (float x : {-0.34f, 0.34f})
            w.Add(Block({x - 0.1f, 0.4f, -0.07f}, {x + 0.1f, 0.84f, -0.02f}, kBlue));
        w.RotateY(s * -90.0f).Translate({s * 0.87f, 0, 0.05f});
        Model box = Box({0.34f, 0.2f, 0.74f}, kBlue).Translate({s * 1.06f, 0.3f, 0.05f});
        for (int i = 0; i < 5; ++i) {
            // Five plants from -0.27 to 0.27, shifted by the box's own 0.05 so they stay centred
            // along it. Odd ones are pink and sit 0.04 further out, giving a staggered row.
            const float z = -0.27f + 0.135f * i;
            box.Add(Blob({0.1f, 0.14f, 0.1f}, 0, 0.1f, rng.Seed(), kLeafDark)
                        .Translate({s * 1.08f, 0.58f, z + 0.05f}));
            box.Add(Icosphere(0.1f, 0, i % 2 ? kPink : kYellow)
                        .Translate({s * (1.1f + 0.04f * (i % 2)), 0.74f, z + 0.05f}));
        }
        window.Add(w).Add(box);
    }
    set.Add("log_cabin_diff_window", window);
    // A blue door under a striped awning that reaches out past the roof, on a stone step.
    Model door = Door({-0.3f, 0, -0.72f}, {0.46f, 0.74f}, kBlue, kBarkDark, false);
    door.Add(Icosphere(0.04f, 0, kYellow).Translate({-0.14f, 0.38f, -0.78f}));
    door.Add(Box({0.8f, 0.08f, 0.42f}, kStone).Translate({-0.3f, 0, -0.9f}));
    // Four stripes, each 0.21 wide, run from x = -0.72 to 0.12, which centres the awning on the
    // door at -0.3. They are tilted round the X axis while still at the origin, so every stripe
    // gets the same slope, with the front edge lower, and they stay flush when moved.
    for (int i = 0; i < 4; ++i) {
        const float x0 = -0.72f + 0.21f * i;
        door.Add(Block({x0, -0.03f, -0.28f}, {x0 + 0.21f, 0.03f, 0.28f}, i % 2 ? kWhite : kRed)
                     .RotateX(-20.0f)
                     .Translate({0, 0.96f, -0.96f}));
    }
    for (float x : {-0.68f, 0.08f})
        door.Add(Box({0.07f, 0.78f, 0.07f}, kBarkDark).Translate({x, 0, -1.16f}));
    set.Add("log_cabin_diff_door", door);
    set.Add("log_cabin_ter", GroundPatch(1.15f, rng.Seed(), kLeaf));
}

void Rabbit(MeshSet& set) {
    Rng rng = Rng::For("rabbit");
    const Rgb fur = Hex(0xD8C2A6);
    Model m = Blob({0.22f, 0.22f, 0.28f}, 1, 0.05f, rng.Seed(), fur).Translate({0, 0.24f, 0.05f});
    m.Add(Blob({0.16f, 0.15f, 0.16f}, 1, 0.05f, rng.Seed(), fur).Translate({0, 0.48f, -0.2f}));
    m.Add(Icosphere(0.08f, 0, kWhite).Translate({0, 0.26f, 0.33f}));
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Icosphere(0.03f, 0, Hex(0x2E2A28)).Translate({s * 0.08f, 0.52f, -0.33f}));
        m.Add(Blob({0.07f, 0.05f, 0.14f}, 0, 0.05f, rng.Seed(), fur)
                  .Translate({s * 0.12f, 0.04f, -0.05f}));
    }
    m.Add(Icosphere(0.035f, 0, kPink).Translate({0, 0.46f, -0.36f}));
    // The ears are built against the unscaled head, so they get the same 1.3 below. Changing only
    // one of the two factors would pull them off the head.
    m.Scale(1.3f);
    set.Add("rabbit", m);
    // Long ears, splayed wide, pink through so they stand out from either side.
    Model ears;
    for (float s : {-1.0f, 1.0f}) {
        // The pink blob added next is smaller in width and height but thicker front to back, 0.085
        // against 0.07, which is what lets it show through both faces of the ear.
        Model ear = Blob({0.14f, 0.46f, 0.07f}, 0, 0.03f, rng.Seed(), fur);
        ear.Add(Blob({0.095f, 0.36f, 0.085f}, 0, 0.02f, rng.Seed(), kPink)
                    .Translate({0, 0.04f, 0}));
        // The ear is first lifted by 0.4 so its base lies near the origin. The rotations then
        // swing it about that base, back a little and 28 degrees outward, before the last move
        // seats it on the head.
        ear.Translate({0, 0.4f, 0}).RotateX(12.0f).RotateZ(s * -28.0f).Translate(
            {s * 0.08f, 0.56f, -0.18f});
        ears.Add(ear);
    }
    ears.Scale(1.3f);
    set.Add("rabbit_diff_ears", ears);
}

void Scarecrow(MeshSet& set) {
    Rng rng = Rng::For("scarecrow");
    Model m = Box({0.08f, 1.7f, 0.08f}, kBark);
    m.Add(Block({-0.55f, 1.18f, -0.04f}, {0.55f, 1.26f, 0.04f}, kBark));
    m.Add(Block({-0.32f, 0.7f, -0.14f}, {0.32f, 1.3f, 0.14f}, kBlue));  // shirt
    m.Add(Block({-0.12f, 0.85f, -0.15f}, {0.04f, 1.0f, -0.14f}, kRed));  // a patch
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Block({-0.22f, -0.07f, -0.07f}, {0.22f, 0.07f, 0.07f}, kBlue)
                  .Translate({s * 0.43f, 1.22f, 0}));
        // The cone is turned so its point lies inside the sleeve, at 0.5, and its wide end faces
        // out at 0.66, just past the cuff at 0.65, so the straw flares out of the arm.
        m.Add(Cone(0.08f, 0.16f, 5, kStraw).RotateZ(s * 90.0f).Translate({s * 0.66f, 1.22f, 0}));
    }
    m.Add(Blob({0.22f, 0.24f, 0.22f}, 1, 0.05f, rng.Seed(), Hex(0xEFE2C0)).Translate({0, 1.5f, 0}));
    for (float s : {-1.0f, 1.0f})
        m.Add(Icosphere(0.035f, 0, Hex(0x2E2A28)).Translate({s * 0.08f, 1.55f, -0.21f}));
    m.Add(Block({-0.08f, 1.42f, -0.23f}, {0.08f, 1.44f, -0.2f}, Hex(0x2E2A28)));
    set.Add("scarecrow", m);
    // A wide straw hat with a tall crown and a red band, cocked to one side.
    Model hat = Cylinder(0.5f, 0.05f, 10, kStraw);
    hat.Add(Frustum(0.24f, 0.16f, 0.38f, 8, kStraw).Translate({0, 0.05f, 0}));
    // The band is only 0.005 wider than the foot of the crown, and the crown narrows upward, so
    // the band stands clear of it along its full height.
    hat.Add(Cylinder(0.245f, 0.09f, 8, kRed).Translate({0, 0.06f, 0}));
    hat.Add(Icosphere(0.08f, 0, kYellow).Translate({0.22f, 0.14f, -0.08f}));
    hat.Wobble(glm::vec3(0.02f), rng.Seed());
    // The hat is tilted while its brim is still centred on the origin, then lowered to 1.66. The
    // head reaches about 1.74, so the brim cuts into it and leaves no gap under the tilted side.
    hat.RotateZ(12.0f).Translate({0.02f, 1.66f, 0});
    set.Add("scarecrow_diff_hat", hat);
}

void Beehive(MeshSet& set) {
    Rng rng = Rng::For("beehive");
    Model m = Box({0.6f, 0.42f, 0.6f}, kWood);
    for (float x : {-0.25f, 0.25f})
        for (float z : {-0.25f, 0.25f})
            m.Add(Box({0.06f, 0.42f, 0.06f}, kBark).Translate({x, 0, z}));
    // The dome's outline starts on the axis at the hive's base, and the loop adds six points of a
    // quarter ellipse, 18 degrees apart. That makes seven points and six colours, one per segment;
    // the first colour belongs to the flat underside.
    std::vector<glm::vec2> profile = {{0, 0.42f}};
    std::vector<Rgb> bands;
    for (int i = 0; i <= 5; ++i) {
        const float a = 1.5707963f * i / 5;
        profile.emplace_back(0.34f * std::cos(a) + 0.02f, 0.42f + 0.6f * std::sin(a));
        bands.push_back(i % 2 ? kStraw : Shade(kStraw, 0.85f));
    }
    // The loop leaves the last point 0.02 off the axis because of the added radius. Setting it to
    // zero closes the top of the dome to a point.
    profile.back().x = 0.0f;
    m.Add(Lathe(profile, bands, {9}));
    m.Add(Slab(RegularPolygon(6, 0.07f), 0.03f, Hex(0x3A2A20)).Translate({0, 0.55f, -0.33f}));
    set.Add("beehive", m);
    // Fat striped bees with white wings, circling above the hive and out at its sides.
    Model bees;
    const glm::vec3 path[] = {{-0.6f, 0.8f, -0.35f}, {0.0f, 1.35f, -0.5f}, {0.6f, 1.0f, -0.2f},
                              {0.4f, 1.5f, 0.35f},  {-0.45f, 1.3f, 0.4f}, {-0.1f, 1.7f, 0.0f}};
    // The count has to match the six entries of `path`, which are the bees' places round and above
    // the hive. Each bee is turned 60 degrees further than the last before it is moved there.
    for (int i = 0; i < 6; ++i) {
        Model bee = Blob({0.14f, 0.14f, 0.2f}, 0, 0.02f, rng.Seed(), kYellow);
        // Painted before the wings are added, so the stripes fall on the body alone and the wings
        // stay white.
        bee.PaintBy([](const glm::vec3& c, const Rgb& old) {
            // Stripes 0.06 wide along the body. Adding 1 keeps the value positive, since fmod
            // keeps the sign of its input and negative z would come out dark throughout. At z = 0
            // the remainder is 0.04, dark; at z = 0.05 it is 0.09, yellow.
            return std::fmod(c.z + 1.0f, 0.12f) < 0.06f ? Hex(0x2E2A28) : old;
        });
        for (float s : {-1.0f, 1.0f})
            bee.Add(Slab({{0, -0.03f}, {0.26f, 0.13f}, {0.26f, -0.09f}}, 0.02f, kWhite)
                        .RotateX(90.0f)
                        .RotateZ(s > 0 ? 20.0f : -20.0f)
                        .RotateY(s > 0 ? 0.0f : 180.0f)
                        .Translate({s * 0.06f, 0.11f, 0}));
        bees.Add(bee.RotateY(60.0f * i).Translate(path[i]));
    }
    set.Add("beehive_diff_bees", bees);
    set.Add("beehive_ter", GroundPatch(0.6f, rng.Seed(), kLeaf));
}

void WoodenFence(MeshSet& set) {
    Rng rng = Rng::For("wooden_fence");
    // The two runs of fence leave x = -0.35 to 0.35 open. The gate's posts at plus and minus 0.4
    // overlap the inner ends, so the gap's edges and the posts have to be moved together.
    Model m = Fence(-1.1f, -0.35f, 0, 0.75f, 0.38f, kWood, rng);
    m.Add(Fence(0.35f, 1.1f, 0, 0.75f, 0.38f, kWood, rng));
    set.Add("wooden_fence", m);
    // A white gate filling the gap, under an arch taller than the fence with a red board on it.
    Model gate;
    // Pickets 0.12 apart and centred on x = 0. The last height term peaks at the middle one: 0.72,
    // 0.76, 0.80, 0.76, 0.72, a low arch.
    for (int i = 0; i < 5; ++i) {
        const float x = -0.24f + 0.12f * i;
        gate.Add(Prism({{x - 0.05f, -0.03f}, {x + 0.05f, -0.03f}, {x + 0.05f, 0.03f},
                        {x - 0.05f, 0.03f}},
                       0.05f, 0.72f + 0.04f * (2 - std::abs(i - 2)), kWhite)
                     .Translate({0, 0, 0.075f}));
    }
    gate.Add(Plank({0, 0.22f, 0.03f}, {0.66f, 0.1f, 0.05f}, kWhite, rng, 1.0f));
    gate.Add(Plank({0, 0.58f, 0.03f}, {0.66f, 0.1f, 0.05f}, kWhite, rng, 1.0f));
    for (float x : {-0.4f, 0.4f})
        gate.Add(Box({0.12f, 1.35f, 0.12f}, kWhite).Translate({x, 0, 0}));
    gate.Add(Plank({0, 1.38f, 0}, {1.05f, 0.12f, 0.16f}, kWhite, rng, 1.0f));
    gate.Add(Plank({0, 1.18f, -0.02f}, {0.6f, 0.24f, 0.08f}, kRed, rng, 2.0f));
    set.Add("wooden_fence_diff_gate", gate);
}

void ForestRock(MeshSet& set) {
    Rng rng = Rng::For("forest_rock");
    Model m = Blob({0.55f, 0.42f, 0.48f}, 1, 0.2f, rng.Seed(), kStone).Translate({0, 0.3f, 0});
    m.Add(Blob({0.28f, 0.22f, 0.26f}, 0, 0.2f, rng.Seed(), kStoneDark)
              .Translate({-0.45f, 0.15f, 0.25f}));
    // Runs after both stones are joined, but only the big one reaches 0.55; the small one tops out
    // near 0.37 and stays grey. The moss colour replaces the old one outright.
    m.PaintBy([](const glm::vec3& c, const Rgb& old) { return c.y > 0.55f ? kMoss : old; });
    set.Add("forest_rock", m);
}

void Fern(MeshSet& set) {
    Rng rng = Rng::For("fern");
    Model m;
    // Seven fronds about 51 degrees apart. Each is raised 30 degrees first and only then turned
    // round the vertical axis; the other order would tilt them all toward the same side instead of
    // outward.
    for (int i = 0; i < 7; ++i) {
        m.Add(Frond(0.7f * rng.Range(0.8f, 1.1f), 0.2f, 0.75f, i % 2 ? kLeaf : kLeafDark)
                  .RotateZ(30.0f)
                  .RotateY(360.0f * i / 7 + rng.Spread(10.0f)));
    }
    set.Add("fern", m);
}

void TreeStump(MeshSet& set) {
    Rng rng = Rng::For("tree_stump");
    // The last two segments are pale, the bevel and the flat cut top. The ring added next lies at
    // 0.44, the height of that cut.
    Model m =
        Lathe({{0, 0}, {0.45f, 0}, {0.34f, 0.12f}, {0.32f, 0.42f}, {0.26f, 0.44f}, {0, 0.44f}},
              {kBark, kBark, kBark, kWoodLight, kWoodLight}, {8, 0.0f, 0.08f, 0.02f, rng.Seed()});
    m.Add(Torus(0.15f, 0.02f, 8, 3, kWood).Translate({0, 0.44f, 0}));
    m.Add(Trunk({{0.25f, 0.15f, 0}, {0.55f, 0.06f, 0.1f}}, 0.08f, 0.04f, kBark));
    m.Add(Trunk({{-0.2f, 0.15f, 0.15f}, {-0.45f, 0.05f, 0.38f}}, 0.07f, 0.04f, kBark));
    m.Add(Blob({0.12f, 0.08f, 0.1f}, 0, 0.2f, rng.Seed(), kMoss).Translate({-0.2f, 0.35f, -0.22f}));
    set.Add("tree_stump", m);
}

void FlowerPatch(MeshSet& set) {
    Rng rng = Rng::For("flower_patch");
    Model m;
    const Rgb colors[] = {kRed, kPink, kYellow, kPurple, kWhite, kOrange};
    for (int i = 0; i < 11; ++i) {
        // Two draws in a fixed order, angle then distance, as the declarators are evaluated left
        // to right. The distance never falls below 0.1, which keeps the very middle from crowding,
        // and the even 1/11 turns spread the flowers before jitter.
        const float a = kTau * i / 11 + rng.Spread(0.2f), r = rng.Range(0.1f, 0.55f);
        m.Add(Flower({r * std::cos(a), 0, r * std::sin(a)}, rng.Range(0.22f, 0.38f), colors[i % 6],
                     rng));
    }
    for (int i = 0; i < 5; ++i)
        m.Add(Foliage({rng.Spread(0.45f), 0.05f, rng.Spread(0.45f)}, {0.12f, 0.08f, 0.12f},
                      kLeafDark, rng.Seed()));
    set.Add("flower_patch", m);
    set.Add("flower_patch_ter", GroundPatch(0.75f, rng.Seed(), kLeaf));
}

void GrassTuft(MeshSet& set) {
    Rng rng = Rng::For("grass_tuft");
    Model m;
    // Nine blades at 40 degree steps make a full turn. Each bends toward +X as built, so the turn
    // decides which way it leans, and its width tapers from 0.07 at the root to 0.005 at the tip.
    for (int i = 0; i < 9; ++i) {
        const float h = rng.Range(0.3f, 0.5f);
        m.Add(Ribbon({{0, 0, 0}, {0.03f, h * 0.6f, 0}, {0.12f, h, 0}}, {0.07f, 0.05f, 0.005f},
                     0.012f, i % 2 ? kLeafLight : kLeaf)
                  .RotateY(40.0f * i + rng.Spread(15.0f))
                  .Translate({rng.Spread(0.12f), 0, rng.Spread(0.12f)}));
    }
    // Scales the finished tuft, so the drawn blade heights of 0.3 to 0.5 come out as 0.45 to 0.75.
    m.Scale(1.5f);
    set.Add("grass_tuft", m);
}

void Windmill(MeshSet& set) {
    Rng rng = Rng::For("windmill");
    Model m = Lathe({{0, 0}, {1.25f, 0}, {1.2f, 0.3f}, {0.95f, 3.4f}, {0, 3.4f}},
                    {kStone, kCream, kCream, kCream}, {8, 22.5f, 0.02f, 0.0f, rng.Seed()});
    // The cap starts at 3.3, below the tower's top at 3.4, and is wider there than the wall, so it
    // overlaps the tower like eaves and no seam shows.
    m.Add(Lathe({{0, 3.3f}, {1.1f, 3.3f}, {0.9f, 3.9f}, {0.4f, 4.4f}, {0, 4.55f}},
                {kRoof, kRoof, kRoof, kRoof}, {8, 22.5f}));
    m.Add(Window({0, 2.3f, -1.0f}, {0.35f, 0.4f}, kBark, Hex(0x3A3B40)).RotateX(-4.0f));
    m.Add(Window({0, 1.3f, 0}, {0.3f, 0.35f}, kBark, Hex(0x3A3B40))
              .RotateY(90.0f)
              .Translate({-1.1f, 0, 0}));
    // The hub the sails turn on; the doorway below, dark until the door fills it.
    m.Add(Cylinder(0.22f, 0.45f, 8, kBark).RotateX(-90.0f).Translate({0, 3.6f, -0.85f}));
    m.Add(Door({0, 0, -1.22f}, {0.6f, 0.95f}, Hex(0x3A3B40), kBark, true));
    set.Add("windmill", m);
    Model blades;
    // Each sail is built pointing straight up, with its cloth on the +X side of the spar only, and
    // then turned about the origin. The extra 20 degrees keeps the four from standing as an
    // upright cross. The ribs are thicker than the cloth, 0.03 against 0.02, so they show on both
    // faces.
    for (int i = 0; i < 4; ++i) {
        Model sail = Block({-0.05f, 0.2f, -0.04f}, {0.05f, 2.3f, 0.04f}, kBark);
        sail.Add(Block({0.05f, 0.6f, -0.02f}, {0.5f, 2.25f, 0.02f}, kWhite));
        for (int k = 0; k < 4; ++k)
            sail.Add(
                Block({0.05f, 0.7f + 0.42f * k, -0.03f}, {0.5f, 0.74f + 0.42f * k, 0.03f}, kBark));
        blades.Add(sail.RotateZ(90.0f * i + 20.0f));
    }
    blades.Add(Icosphere(0.2f, 0, kBarkDark));
    // The blades stay centred on the origin until this move, which sets them just in front of the
    // hub. They reach about 2.3 from the centre, so at 3.6 up they stay above 1.29 and clear the
    // door in any position of the turn.
    blades.Translate({0, 3.6f, -1.35f});
    set.Add("windmill_diff_blades", blades);
    // Slightly smaller than the dark doorway in the root mesh and 0.04 further forward, so it
    // covers the opening without sharing a surface with it. The dark frame edge stays visible
    // around it.
    set.Add("windmill_diff_door", Door({0, 0, -1.26f}, {0.55f, 0.9f}, kWood, kBark, true));
}

void WatchTower(MeshSet& set) {
    Rng rng = Rng::For("watch_tower");
    Model m;
    // Four splayed legs with braces, a deck, a hut and a roof.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            m.Add(Trunk({{x * 0.9f, 0, z * 0.9f}, {x * 0.65f, 3.0f, z * 0.65f}}, 0.11f, 0.09f,
                        kBark));
    // One crossed pair is placed on the front side and then turned round the tower's axis in
    // quarter turns. The move comes before RotateY, so the turn carries the brace to the next side
    // instead of spinning it in place.
    for (int side = 0; side < 4; ++side) {
        Model brace = Block({-0.04f, -0.9f, -0.04f}, {0.04f, 0.9f, 0.04f}, kWood).RotateZ(38.0f);
        brace.Add(Block({-0.04f, -0.9f, -0.04f}, {0.04f, 0.9f, 0.04f}, kWood).RotateZ(-38.0f));
        brace.Translate({0, 1.3f, -0.8f}).RotateY(90.0f * side);
        m.Add(brace);
    }
    m.Add(Box({1.8f, 0.12f, 1.8f}, kWood).Translate({0, 3.0f, 0}));
    // Built at its final height on the front edge, so a quarter turn alone takes it to each side.
    // The coloured board stands 0.03 out from the rail; yellow and red alternate round the deck.
    for (int side = 0; side < 4; ++side) {
        Model rail = Block({-0.9f, 3.1f, -0.9f}, {0.9f, 3.7f, -0.84f}, kWoodLight);
        rail.Add(Block({-0.3f, 3.35f, -0.93f}, {0.3f, 3.65f, -0.9f}, side % 2 ? kRed : kYellow));
        m.Add(rail.RotateY(90.0f * side));
    }
    for (float x : {-0.82f, 0.82f})
        for (float z : {-0.82f, 0.82f})
            m.Add(Box({0.08f, 1.5f, 0.08f}, kBark).Translate({x, 3.1f, z}));
    m.Add(HipRoof(2.3f, 2.3f, 1.0f, kRoof).Translate({0, 4.55f, 0}));
    // A ladder up the front.
    for (float x : {-0.22f, 0.22f})
        m.Add(Block({x - 0.03f, 0, -1.25f}, {x + 0.03f, 3.1f, -1.19f}, kWood).RotateX(-6.0f));
    // Rungs 0.32 apart, the last at 2.81, below the 3.1 top of the uprights. They take the same 6
    // degree turn as the uprights, so they stay between them; a change of angle has to be made in
    // both.
    for (int i = 0; i < 9; ++i)
        m.Add(Block({-0.22f, 0.25f + 0.32f * i, -1.25f}, {0.22f, 0.29f + 0.32f * i, -1.19f}, kWood)
                  .RotateX(-6.0f));
    set.Add("watch_tower", m);
    Model flag = Flag(1.5f, {1.05f, 0.62f}, kBarkDark, kRed, rng);
    flag.Translate({0, 5.4f, 0});
    set.Add("watch_tower_diff_flag", flag);
    // The bell hangs from a beam reaching out of the front corner, clear of the roof.
    const glm::vec3 out = glm::normalize(glm::vec3(1.0f, 0, -1.0f));
    // The bell is made with its mouth at y = 0, and the clapper and hanging rod are added in that
    // same space, so they can be moved with it in one step.
    Model bell =
        Lathe({{0, 0}, {0.4f, 0}, {0.35f, 0.1f}, {0.25f, 0.48f}, {0.12f, 0.62f}, {0, 0.62f}},
              {lands::kGold, lands::kGold, lands::kGold, lands::kGoldDark, lands::kGoldDark},
              {8});
    bell.Add(Icosphere(0.09f, 0, kBarkDark).Translate({0, -0.04f, 0}));
    bell.Add(Cylinder(0.035f, 0.3f, 4, kBarkDark).Translate({0, 0.6f, 0}));
    // The beam and its strut are added after this move because their points are given in the
    // tower's space. The rod's top lands at 3.28 + 0.9 = 4.18, touching the underside of the beam,
    // whose axis is at 4.25.
    bell.Translate(out * 1.75f + glm::vec3(0, 3.28f, 0));
    bell.Add(Trunk({out * 0.9f + glm::vec3(0, 4.25f, 0), out * 1.9f + glm::vec3(0, 4.25f, 0)},
                   0.07f, 0.06f, kBarkDark));
    bell.Add(Trunk({out * 1.0f + glm::vec3(0, 3.6f, 0), out * 1.6f + glm::vec3(0, 4.22f, 0)},
                   0.04f, 0.04f, kBarkDark));
    set.Add("watch_tower_diff_bell", bell);
}

void ForestWell(MeshSet& set) {
    Rng rng = Rng::For("forest_well");
    // The profile ends where it begins, so the lathe makes a hollow ring: down the inside, across
    // the foot, up the outside and over the rim.
    Model m = Lathe({{0.5f, 0.6f}, {0.5f, 0}, {0.7f, 0}, {0.7f, 0.6f}, {0.5f, 0.6f}},
                    {kStone, kStone, kStoneDark, kStone}, {9, 0.0f, 0.05f, 0.02f, rng.Seed()});
    // Applied before the water and timber are added, so only the stone is mottled. The water then
    // fills the ring to 0.45, a little under the rim at 0.6.
    m.Mottle(0.08f, rng.Seed());
    m.Add(Cylinder(0.5f, 0.45f, 9, kWater));
    for (float x : {-0.62f, 0.62f})
        m.Add(Box({0.1f, 1.45f, 0.1f}, kBark).Translate({x, 0.5f, 0}));
    m.Add(Trunk({{-0.72f, 1.55f, 0}, {0.72f, 1.55f, 0}}, 0.06f, 0.06f, kWood));
    m.Add(Trunk({{0.72f, 1.55f, 0}, {0.82f, 1.55f, 0}, {0.82f, 1.4f, -0.1f}}, 0.03f, 0.03f,
                kBarkDark));
    set.Add("forest_well", m);
    Model roof = PitchedRoof(1.9f, 1.0f, 0.6f, 0.09f, kRoof).Translate({0, 1.9f, 0});
    // The moss takes the same four roof measures and the same lift as the roof it lies on. They
    // are repeated by hand, so a change to the roof must be copied here.
    roof.Add(RoofCover(1.9f, 1.0f, 0.6f, 0.09f, 0.07f, kMoss, rng.Seed()).Translate({0, 1.9f, 0}));
    roof.Add(Slab({{-0.75f, 0}, {0.75f, 0}, {0, 0.52f}}, 0.08f, kWood).Translate({0, 1.92f, 0}));
    set.Add("forest_well_diff_roof", roof);
    // A red bucket standing on the rim at the front, out from under the roof.
    Model bucket = Lathe({{0, 0}, {0.2f, 0}, {0.26f, 0.42f}, {0.22f, 0.42f}, {0, 0.06f}},
                         {kRed, kRed, kBarkDark, kBarkDark}, {8});
    // The hoop radius grows with height to follow the flaring bucket: 0.228 at 0.08 and 0.252 at
    // 0.32, where the wall itself is about 0.211 and 0.246. That leaves each hoop standing a
    // little proud.
    for (float y : {0.08f, 0.32f})
        bucket.Add(Torus(0.22f + 0.1f * y, 0.03f, 8, 3, kStoneDark).Translate({0, y, 0}));
    bucket.Add(Tube({{-0.24f, 0.4f, 0}, {-0.15f, 0.62f, 0}, {0.15f, 0.62f, 0}, {0.24f, 0.4f, 0}},
                    {0.025f}, 4, kStoneDark));
    // The bucket is turned about its own axis, then set on the rim: 0.6 is the rim's height, and
    // the spot is about 0.64 from the centre, between the wall's 0.5 and 0.7. The cream ring is
    // added afterwards and so uses the well's own coordinates.
    bucket.RotateY(25.0f).Translate({0.3f, 0.6f, -0.56f});
    bucket.Add(Torus(0.16f, 0.06f, 8, 4, kCream).Translate({-0.45f, 0.62f, -0.42f}));
    set.Add("forest_well_diff_bucket", bucket);
    // Flower clumps all round the foot of the well, tall enough to rise past its wall.
    Model flowers;
    const Rgb colors[] = {kRed, kYellow, kPink, kPurple, kWhite, kOrange};
    for (int i = 0; i < 6; ++i) {
        const float a = kTau * i / 6 + 0.5f;
        // Clumps stand 0.82 from the centre, outside the wall's 0.7.
        const glm::vec3 at(0.82f * std::cos(a), 0, 0.82f * std::sin(a));
        flowers.Add(
            Foliage(at + glm::vec3(0, 0.08f, 0), {0.2f, 0.14f, 0.2f}, kLeafDark, rng.Seed()));
        for (int k = 0; k < 3; ++k) {
            // Three flowers round the clump's centre, turned with the clump. The colour index (i +
            // k) % 6 gives each clump three different colours and shifts the set by one from clump
            // to clump.
            const float b = kTau * k / 3 + a;
            // Grown at the origin and doubled before being moved, so the scale changes only the
            // flower and not its place. Heights of 0.26 to 0.34 become 0.52 to 0.68.
            flowers.Add(Flower({0, 0, 0}, rng.Range(0.26f, 0.34f), colors[(i + k) % 6], rng)
                            .Scale(2.0f)
                            .Translate(at + 0.12f * glm::vec3(std::cos(b), 0, std::sin(b))));
        }
    }
    set.Add("forest_well_diff_flowers", flowers);
    set.Add("forest_well_ter", GroundPatch(1.05f, rng.Seed(), kLeaf));
}

void Fox(MeshSet& set) {
    Rng rng = Rng::For("fox");
    const Rgb fur = kOrange;
    Model m = Blob({0.17f, 0.17f, 0.36f}, 1, 0.04f, rng.Seed(), fur).Translate({0, 0.42f, 0.05f});
    m.Add(Blob({0.15f, 0.14f, 0.15f}, 1, 0.04f, rng.Seed(), fur).Translate({0, 0.62f, -0.34f}));
    m.Add(Cone(0.08f, 0.2f, 5, kWhite).RotateX(-90.0f).Translate({0, 0.57f, -0.45f}));
    m.Add(Icosphere(0.03f, 0, Hex(0x2E2A28)).Translate({0, 0.58f, -0.66f}));
    m.Add(Blob({0.1f, 0.13f, 0.06f}, 0, 0.03f, rng.Seed(), kWhite).Translate({0, 0.46f, -0.28f}));
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Cone(0.07f, 0.16f, 4, fur).Translate({s * 0.08f, 0.72f, -0.3f}));
        m.Add(Icosphere(0.025f, 0, Hex(0x2E2A28)).Translate({s * 0.07f, 0.66f, -0.47f}));
        // Legs start at 0.35, inside the body, whose underside is near 0.25, so the joints are
        // hidden. They end at y = 0.
        for (float z : {-0.2f, 0.25f})
            m.Add(
                Trunk({{s * 0.09f, 0.35f, z}, {s * 0.09f, 0.0f, z}}, 0.045f, 0.04f, Hex(0x4A3428)));
    }
    set.Add("fox", m);
    // A big brush raised high behind the fox and curling over, with a white tip.
    Model tail =
        Trunk({{0, 0.45f, 0.36f}, {0.05f, 0.62f, 0.66f}, {0.1f, 0.92f, 0.84f}}, 0.14f, 0.22f, fur);
    tail.Add(Blob({0.3f, 0.32f, 0.28f}, 0, 0.06f, rng.Seed(), fur)
                 .RotateX(-25.0f)
                 .Translate({0.1f, 1.05f, 0.86f}));
    tail.Add(Blob({0.23f, 0.21f, 0.23f}, 0, 0.06f, rng.Seed(), kWhite)
                 .Translate({0.08f, 1.36f, 0.72f}));
    set.Add("fox_diff_tail", tail);
}

void Frog(MeshSet& set) {
    Rng rng = Rng::For("frog");
    const Rgb skin = Hex(0x6DBB4A);
    Model m = Blob({0.3f, 0.2f, 0.28f}, 1, 0.04f, rng.Seed(), skin).Translate({0, 0.2f, 0});
    m.Add(Blob({0.28f, 0.06f, 0.22f}, 0, 0.04f, rng.Seed(), Hex(0xDDE8A0))
              .Translate({0, 0.1f, -0.06f}));
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Icosphere(0.09f, 1, skin).Translate({s * 0.15f, 0.38f, -0.12f}));
        m.Add(Icosphere(0.05f, 0, Hex(0x2E2A28)).Translate({s * 0.16f, 0.41f, -0.19f}));
        m.Add(Blob({0.1f, 0.08f, 0.2f}, 0, 0.04f, rng.Seed(), Shade(skin, 0.85f))
                  .Translate({s * 0.27f, 0.08f, 0.12f}));
        m.Add(Blob({0.07f, 0.03f, 0.1f}, 0, 0.04f, rng.Seed(), skin)
                  .Translate({s * 0.18f, 0.02f, -0.25f}));
    }
    m.Add(Cylinder(0.45f, 0.03f, 8, kLeafDark));  // its lily pad
    set.Add("frog", m);
    // A crown too big for it, tall points with red jewels.
    Model crown = Lathe({{0, 0}, {0.32f, 0}, {0.35f, 0.17f}, {0, 0.17f}}, {lands::kGold}, {8});
    // Points stand on the band's top at 0.17 and are 0.34 tall, so the jewels at 0.51 sit on their
    // tips. The second set lies on the band, offset by 0.63 radians, half of the 72 degree step,
    // so those jewels fall between the points.
    for (int i = 0; i < 5; ++i) {
        const float a = kTau * i / 5;
        crown.Add(Cone(0.13f, 0.34f, 4, lands::kGold)
                      .Translate({0.26f * std::cos(a), 0.17f, 0.26f * std::sin(a)}));
        crown.Add(Icosphere(0.065f, 0, kRed)
                      .Translate({0.26f * std::cos(a), 0.51f, 0.26f * std::sin(a)}));
        crown.Add(Icosphere(0.06f, 0, kRed)
                      .Translate({0.35f * std::cos(a + 0.63f), 0.09f, 0.35f * std::sin(a + 0.63f)}));
    }
    crown.RotateZ(-10.0f).Translate({0, 0.36f, 0.04f});
    set.Add("frog_diff_crown", crown);
}

void Treehouse(MeshSet& set) {
    Rng rng = Rng::For("treehouse");
    Model m =
        Trunk({{0, 0, 0}, {0.1f, 1.5f, 0}, {-0.1f, 3.0f, 0.05f}, {0, 4.3f, 0}}, 0.45f, 0.3f, kBark);
    // Roots start inside the trunk at 0.35 and run down to the ground 0.85 out, five of them
    // evenly round, thinning from 0.2 to 0.08.
    for (int i = 0; i < 5; ++i) {
        const float a = kTau * i / 5 + 0.3f;
        m.Add(Trunk({{0, 0.35f, 0},
                     {0.55f * std::cos(a), 0.12f, 0.55f * std::sin(a)},
                     {0.85f * std::cos(a), 0.0f, 0.85f * std::sin(a)}},
                    0.2f, 0.08f, kBark));
    }
    m.Add(Trunk({{0, 3.6f, 0}, {1.0f, 4.3f, 0.2f}}, 0.16f, 0.1f, kBark));
    m.Add(Trunk({{0, 3.8f, 0}, {-0.9f, 4.6f, -0.2f}}, 0.15f, 0.1f, kBark));
    m.Add(Canopy({{0, 5.0f, 0, 1.3f},
                  {1.1f, 4.6f, 0.2f, 0.9f},
                  {-1.0f, 4.8f, -0.2f, 0.9f},
                  {0.2f, 5.7f, 0.3f, 0.8f},
                  {-0.3f, 4.6f, 0.9f, 0.8f}},
                 kLeaf, rng));
    // The deck and the hut on it, toward the front.
    m.Add(Cylinder(1.25f, 0.14f, 10, kWood).Translate({0, 2.4f, 0}));
    // Posts stand on the deck's top, 2.4 + 0.14 = 2.54, and just inside its 1.25 edge. They end at
    // 2.99, where the rail ring with the same 1.18 radius runs through their heads.
    for (int i = 0; i < 10; ++i) {
        const float a = kTau * i / 10;
        m.Add(Box({0.07f, 0.45f, 0.07f}, kWoodLight)
                  .Translate({1.18f * std::cos(a), 2.54f, 1.18f * std::sin(a)}));
    }
    m.Add(Torus(1.18f, 0.04f, 10, 3, kWoodLight).Translate({0, 2.98f, 0}));
    for (float a : {0.7f, 2.4f, 4.0f, 5.5f})
        m.Add(Trunk({{0.25f * std::cos(a), 1.5f, 0.25f * std::sin(a)},
                     {1.0f * std::cos(a), 2.4f, 1.0f * std::sin(a)}},
                    0.06f, 0.05f, kBarkDark));
    // The hut is built with its floor at y = 0 and moved onto the deck once complete. Its window
    // and door lie at z = -0.41, just in front of the wall at -0.4, so they don't share its
    // surface.
    Model hut = Box({1.1f, 0.9f, 0.8f}, kWoodLight);
    hut.Add(Window({0.25f, 0.5f, -0.41f}, {0.25f, 0.25f}, kBarkDark, kYellow));
    hut.Add(Door({-0.22f, 0, -0.41f}, {0.3f, 0.6f}, kWood, kBarkDark, true));
    hut.Add(Slab({{-0.55f, 0.9f}, {0.55f, 0.9f}, {0, 1.3f}}, 0.78f, kWoodLight));
    m.Add(hut.Translate({0.1f, 2.54f, -0.5f}));
    set.Add("treehouse", m);
    // Uses the hut's x and z, and starts at 3.4, a little below the wall tops at 3.44, so the roof
    // closes over them. Moving the hut means moving this too.
    Model roof = PitchedRoof(1.45f, 1.1f, 0.5f, 0.09f, kRoof).Translate({0.1f, 3.4f, -0.5f});
    set.Add("treehouse_diff_roof", roof);
    Model ladder;
    for (float x : {-0.24f, 0.24f})
        ladder.Add(Tube({{x, 2.45f, -1.28f}, {x, 0, -1.5f}}, {0.06f}, 5, kWoodLight));
    for (int i = 0; i < 7; ++i) {
        // The z below follows the slope of the rails, which run from -1.5 at the ground to -1.28
        // at 2.45. The top rung, at y = 2.05, lands at about -1.32.
        const float y = 0.25f + 0.3f * i;
        ladder.Add(Block({-0.28f, y, -0.05f}, {0.28f, y + 0.08f, 0.05f}, kRed)
                       .Translate({0, 0, -1.5f + 0.22f * y / 2.45f}));
    }
    set.Add("treehouse_diff_ladder", ladder);
    // The flag flies from the top of the crown, where it shows from every side.
    Model flag = Flag(1.6f, {1.2f, 0.7f}, kBarkDark, kYellow, rng);
    // The foot shares x and z with the highest lump and lies inside it: that lump is centred at
    // 5.7 and rises about 0.68, so the pole comes out of the leaves.
    flag.Translate({0.2f, 5.9f, 0.3f});
    set.Add("treehouse_diff_flag", flag);
    set.Add("treehouse_ter", GroundPatch(1.6f, rng.Seed(), kLeaf));
}

void ForestPine(MeshSet& set) {
    Rng rng = Rng::For("forest_pine");
    set.Add("forest_pine", FirTiers(0.75f, 2.6f, 4, kLeafDark, Shade(kLeafDark, 0.8f), rng, 0.4f));
}

void FallenLog(MeshSet& set) {
    Rng rng = Rng::For("fallen_log");
    Model m = Lathe({{0, -0.75f}, {0.22f, -0.75f}, {0.24f, 0}, {0.2f, 0.75f}, {0, 0.75f}},
                    {kWoodLight, kBark, kBark, kWoodLight}, {7, 0.0f, 0.06f, 0.0f, rng.Seed()});
    // Laid along X first, then given a slight random turn on the ground, then raised by about its
    // own radius so it rests on y = 0.
    m.RotateZ(90.0f).RotateY(rng.Spread(10.0f)).Translate({0, 0.22f, 0});
    m.Add(Trunk({{0.2f, 0.35f, 0}, {0.35f, 0.6f, -0.05f}}, 0.06f, 0.04f, kBark));
    m.Add(Blob({0.3f, 0.08f, 0.2f}, 0, 0.2f, rng.Seed(), kMoss).Translate({-0.25f, 0.42f, 0}));
    for (float x : {-0.5f, -0.35f})
        m.Add(Lathe({{0, 0}, {0.04f, 0}, {0.04f, 0.12f}, {0.1f, 0.12f}, {0, 0.18f}},
                    {kCream, kCream, kOrange, kOrange}, {6})
                  .Translate({x, 0.08f, -0.2f}));
    set.Add("fallen_log", m);
}

void BerryBush(MeshSet& set) {
    Rng rng = Rng::For("berry_bush");
    Model m =
        Canopy({{0, 0.38f, 0, 0.42f}, {0.3f, 0.28f, 0.15f, 0.3f}, {-0.3f, 0.28f, -0.1f, 0.3f}},
               kLeafDark, rng);
    for (int i = 0; i < 9; ++i) {
        const float a = kTau * i / 9;
        // The slope cycles through 0, 0.2 and 0.4, so the berries sit at three levels and none
        // points down. The 0.44 reach is just more than the main lump's 0.42.
        const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(a), 0.2f * (i % 3), std::sin(a)));
        m.Add(Icosphere(0.08f, 0, i % 2 ? Hex(0x6A5FE0) : kRed)
                  .Translate(glm::vec3(0, 0.38f, 0) + dir * 0.44f));
    }
    set.Add("berry_bush", m);
}

void ToadstoolCluster(MeshSet& set) {
    Rng rng = Rng::For("toadstool_cluster");
    // Tilted a little each way, so the cluster reads as grown, not placed.
    Model m;
    // The xyz is where the toadstool stands and w its size, from which the stem and cap are both
    // scaled.
    const glm::vec4 caps[] = {{0, 0, 0, 0.45f}, {0.3f, 0, 0.15f, 0.3f}, {-0.2f, 0, 0.25f, 0.25f}};
    for (const glm::vec4& c : caps) {
        const float h = c.w;
        Model t =
            Lathe({{0, 0}, {h * 0.18f, 0}, {h * 0.14f, h * 0.8f}, {0, h * 0.8f}}, {kCream}, {6});
        // The cap begins at 0.72 of the height while the stem reaches 0.8, so the two overlap and
        // no gap opens. At h = 0.45 the cap runs from 0.324 to 0.495.
        t.Add(Lathe({{0, h * 0.72f}, {h * 0.5f, h * 0.72f}, {h * 0.38f, h * 1.0f}, {0, h * 1.1f}},
                    {kCream, kOrange, kOrange}, {8, 0.0f, 0.05f}));
        // Tilted while the foot is still at the origin, so the toadstool leans from its base and
        // the base stays on its spot.
        m.Add(t.RotateZ(rng.Spread(10.0f)).Translate(glm::vec3(c)));
    }
    set.Add("toadstool_cluster", m);
}

void Sunflowers(MeshSet& set) {
    Rng rng = Rng::For("sunflowers");
    Model m;
    const glm::vec3 at[] = {{0, 0, 0}, {0.28f, 0, 0.12f}, {-0.2f, 0, 0.2f}};
    for (int i = 0; i < 3; ++i) {
        const float h = 1.3f - 0.25f * i;
        Model f = Trunk({{0, 0, 0}, {0.02f, h * 0.5f, 0}, {0, h, -0.05f}}, 0.04f, 0.03f, kLeafDark);
        f.Add(Frond(0.3f, 0.14f, 0.6f, kLeaf).Translate({0, h * 0.45f, 0}));
        f.Add(Frond(0.28f, 0.13f, 0.6f, kLeaf).RotateY(180.0f).Translate({0, h * 0.6f, 0}));
        // The head is made lying flat and facing up. Ten petals at 36 degree steps start at radius
        // 0.1, inside the 0.12 disc, so they join it without a gap.
        Model head = Cylinder(0.12f, 0.06f, 8, Hex(0x6B4424));
        for (int k = 0; k < 10; ++k)
            head.Add(Slab({{0.1f, -0.04f}, {0.24f, 0}, {0.1f, 0.04f}}, 0.02f, kYellow)
                         .RotateX(90.0f)
                         .Translate({0, 0.03f, 0})
                         .RotateY(36.0f * k));
        // Tips the flat head forward to face -Z with a slight look upward, then sets it at the
        // stem's tip, which ends at z = -0.05.
        head.RotateX(-70.0f).Translate({0, h, -0.08f});
        f.Add(head);
        m.Add(f.RotateY(rng.Spread(25.0f)).Translate(at[i]));
    }
    set.Add("sunflowers", m);
}

void LilyPond(MeshSet& set) {
    Rng rng = Rng::For("lily_pond");
    Model m = GroundPatch(0.8f, rng.Seed(), kWater, 0.05f).Translate({0, 0.03f, 0});
    for (int i = 0; i < 4; ++i) {
        const float a = kTau * i / 4 + 0.6f, r = rng.Range(0.25f, 0.5f);
        // The outline starts at the leaf's centre and goes round the edge without closing the
        // circle. The wedge left between the last point and the second is the notch of a lily
        // leaf.
        Model pad = Slab({{0, 0},
                          {0.17f, -0.04f},
                          {0.15f, 0.1f},
                          {0.0f, 0.17f},
                          {-0.12f, 0.12f},
                          {-0.16f, -0.02f},
                          {-0.08f, -0.14f},
                          {0.06f, -0.15f}},
                         0.02f, kLeaf);
        // The pad is laid flat and spun about its own centre before the move, so the random turn
        // changes where the notch points and not where the pad floats.
        pad.RotateX(90.0f)
            .RotateY(rng.Range(0.0f, 360.0f))
            .Translate({r * std::cos(a), 0.1f, r * std::sin(a)});
        m.Add(pad);
    }
    m.Add(Lathe({{0, 0}, {0.1f, 0.02f}, {0.06f, 0.12f}, {0, 0.08f}}, {kPink}, {6})
              .Translate({0.2f, 0.1f, -0.15f}));
    // Stones 45 degrees apart at 0.85, just past the water's 0.8, so they ring its edge.
    for (int i = 0; i < 8; ++i) {
        const float a = kTau * i / 8 + rng.Spread(0.2f);
        m.Add(Blob(glm::vec3(rng.Range(0.08f, 0.14f)), 0, 0.2f, rng.Seed(), kStone)
                  .Translate({0.85f * std::cos(a), 0.05f, 0.85f * std::sin(a)}));
    }
    set.Add("lily_pond", m);
    set.Add("lily_pond_ter", GroundPatch(1.1f, rng.Seed(), kLeaf));
}

void Sapling(MeshSet& set) {
    Rng rng = Rng::For("sapling");
    Model m = Trunk({{0, 0, 0}, {0.03f, 0.5f, 0}, {0, 0.95f, 0.02f}}, 0.05f, 0.03f, kBark);
    m.Add(Canopy({{0, 1.05f, 0, 0.28f}, {0.15f, 0.85f, 0.05f, 0.2f}, {-0.14f, 0.9f, -0.03f, 0.2f}},
                 kLeafLight, rng));
    // The stake leans about its foot, since it is tilted at the origin and moved beside the stem
    // afterwards.
    m.Add(Box({0.05f, 0.9f, 0.05f}, kWoodLight).RotateZ(-5.0f).Translate({0.12f, 0, 0.05f}));
    m.Add(Lathe({{0, 0}, {0.25f, 0}, {0.15f, 0.06f}, {0, 0.07f}}, {kBarkDark}, {7}));
    set.Add("sapling", m);
}

void MossyRocks(MeshSet& set) {
    Rng rng = Rng::For("mossy_rocks");
    Model m;
    const glm::vec4 rocks[] = {{0, 0.22f, 0, 0.35f},
                               {0.4f, 0.14f, 0.15f, 0.24f},
                               {-0.3f, 0.12f, 0.25f, 0.2f},
                               {0.1f, 0.1f, -0.38f, 0.18f}};
    // Each centre lies lower than the rock's half height, 0.22 against about 0.30 for the largest,
    // so the rocks are sunk into the ground and show no gap beneath.
    for (const glm::vec4& r : rocks)
        m.Add(Blob({r.w * 1.1f, r.w * 0.85f, r.w}, 0, 0.22f, rng.Seed(), kStone)
                  .Translate(glm::vec3(r)));
    m.PaintBy([](const glm::vec3& c, const Rgb& old) { return c.y > 0.32f ? kMoss : old; });
    // Has to follow the moss, which sets a flat colour and would wipe out mottling done earlier on
    // those faces.
    m.Mottle(0.06f, rng.Seed());
    set.Add("mossy_rocks", m);
}

void ForestIslet(MeshSet& set) {
    Rng rng = Rng::For("forest_islet");
    // A clod of earth floating beside the island (the centre is toward +Z), with a tree on it.
    Model m = Lathe(
        {{0, -1.3f}, {0.45f, -0.95f}, {0.8f, -0.4f}, {0.9f, -0.1f}, {0.88f, 0.05f}, {0, 0.12f}},
        {kBarkDark, kBark, kBark, kLeafDark, kLeaf}, {7, 0.0f, 0.12f, 0.05f, rng.Seed()});
    // The trunk starts at 0.05, under the clod's top at about 0.12, so its foot is buried in the
    // earth.
    m.Add(Trunk({{0.1f, 0.05f, 0}, {0.12f, 0.6f, 0}}, 0.09f, 0.07f, kBark));
    m.Add(Canopy({{0.1f, 0.95f, 0, 0.42f}, {0.35f, 0.75f, 0.1f, 0.28f}}, kLeaf, rng));
    m.Add(Tube({{-0.3f, -0.9f, 0.1f}, {-0.35f, -1.3f, 0.05f}, {-0.25f, -1.6f, 0.0f}},
               {0.06f, 0.04f, 0.02f}, 4, kBarkDark));
    m.Add(Flower({-0.45f, 0.05f, -0.3f}, 0.2f, kPink, rng));
    set.Add("forest_islet", m);
}

void HangingLantern(MeshSet& set) {
    Rng rng = Rng::For("hanging_lantern");
    // A root reaching up to the rock (+Z, up), and a paper lantern hanging from it.
    Model m =
        Trunk({{0, 0.9f, 0.6f}, {0.05f, 0.55f, 0.25f}, {0, 0.3f, 0.0f}, {-0.05f, 0.25f, -0.12f}},
              0.12f, 0.05f, kBarkDark);
    m.Add(Tube({{0, 0.25f, -0.1f}, {0, -0.2f, -0.1f}}, {0.02f}, 4, Hex(0x3A3B40)));
    m.Add(Lathe({{0, -0.25f},
                 {0.15f, -0.3f},
                 {0.26f, -0.52f},
                 {0.24f, -0.78f},
                 {0.12f, -0.88f},
                 {0, -0.88f}},
                {kYellow, kYellow, Hex(0xFFE9A8), kYellow, kYellow}, {8})
              .Translate({0, 0, -0.1f}));
    // Red collars round the paper's narrow ends; the lower one spans -0.92 to -0.86 and covers the
    // bottom edge at -0.88. The cord, paper and collars share z = -0.1 and must be moved together.
    m.Add(Cylinder(0.14f, 0.06f, 8, kRed).Translate({0, -0.32f, -0.1f}));
    m.Add(Cylinder(0.13f, 0.06f, 8, kRed).Translate({0, -0.92f, -0.1f}));
    m.Add(Blob({0.3f, 0.2f, 0.3f}, 0, 0.2f, rng.Seed(), kBark).Translate({0, 0.95f, 0.62f}));
    set.Add("hanging_lantern", m);
}

}  // namespace

// Runs each builder once. The builders share nothing but the set: each makes its own Rng from its
// object's name, so adding, removing or reordering calls here leaves the random draws of the
// others alone and changes only the order of the Add calls. A new builder has to be called here,
// since the others are local to this source file.
void BuildForestMeshes(MeshSet& set) {
    OakTree(set);
    BirchTree(set);
    Mushroom(set);
    LogCabin(set);
    Rabbit(set);
    Scarecrow(set);
    Beehive(set);
    WoodenFence(set);
    ForestRock(set);
    Fern(set);
    TreeStump(set);
    FlowerPatch(set);
    GrassTuft(set);
    Windmill(set);
    WatchTower(set);
    ForestWell(set);
    Fox(set);
    Frog(set);
    Treehouse(set);
    ForestPine(set);
    FallenLog(set);
    BerryBush(set);
    ToadstoolCluster(set);
    Sunflowers(set);
    LilyPond(set);
    Sapling(set);
    MossyRocks(set);
    ForestIslet(set);
    HangingLantern(set);
}

}  // namespace meshkit
