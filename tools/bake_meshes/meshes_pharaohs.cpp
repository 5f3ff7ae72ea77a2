// The Land of Pharaohs: pyramids, the sphinx, obelisks, temples and sacred symbols, in
// limestone and sandstone with gold, lapis and turquoise. Each builder adds an object's root
// mesh and its parts, all in the object's space.
#include <cmath>

#include "tools/bake_meshes/colors.h"
#include "tools/bake_meshes/details.h"
#include "tools/bake_meshes/mesh_set.h"
#include "tools/bake_meshes/shapes.h"

namespace meshkit {
namespace {

using namespace lands;

constexpr float kTau = 6.2831853f;

// Bands of colour across a shape, by height: the painted look of temple stone.
Model Banded(Model m, float y0, float band, const std::vector<Rgb>& colors) {
    // The band number is the height above y0 divided by band, rounded down, and the colours
    // repeat. With y0 = 0.8, band = 0.28 and a height of 1.5, it is 2, the third colour. The model
    // comes by value, so a caller must use the result; band must be above zero.
    m.PaintBy([=](const glm::vec3& c, const Rgb& old) {
        const int i = static_cast<int>(std::floor((c.y - y0) / band));
        // Below y0 the old colour stays. Without this test a negative number would turn into a
        // huge unsigned index.
        if (i < 0) return old;
        // The remainder needs at least one colour in the list; an empty one would divide by zero.
        return colors[static_cast<size_t>(i) % colors.size()];
    });
    return m;
}

// A square tapering shaft on the ground.
Model Shaft(float base, float top, float height, const Rgb& color) {
    // A lathe's radius reaches the corners of a four-sided shape, so side lengths are multiplied
    // by 0.7071, half the square root of two. The 45 degree turn lines the sides up with X and Z.
    // A base of 0.56 thus has its faces at 0.28, and a top of 0 gives a point.
    return Lathe({{0, 0}, {base * 0.7071f, 0}, {top * 0.7071f, height}, {0, height}}, {color},
                 {4, 45.0f});
}

// The casing is a stack of nine tapering courses. Cap and door take their places from the same
// base, height and course count, so they follow if those change.
void Pyramid(MeshSet& set) {
    Rng rng = Rng::For("pharaohs_pyramid");
    // Stepped courses under a smooth casing: the steps show at the edges.
    Model m;
    const int courses = 9;
    const float base = 4.2f, height = 3.5f;
    for (int i = 0; i < courses; ++i) {
        // The casts matter: i / courses in integers would be 0 for every course. t0 and t1 are the
        // fractions of the height at the course's foot and top.
        const float t0 = static_cast<float>(i) / courses, t1 = static_cast<float>(i + 1) / courses;
        const float w0 = base * (1.0f - t0), w1 = base * (1.0f - t1);
        // Each top is 0.06 wider at the corners than the true slope, while the next course starts
        // on the slope. The first ends at 2.70 and the second begins at 2.64, which makes the
        // visible step.
        Model course = Lathe({{0, height * t0},
                              {w0 * 0.7071f, height * t0},
                              {w1 * 0.7071f + 0.06f, height * t1},
                              {0, height * t1}},
                             {i % 2 ? kSandstone : kLimestone}, {4, 45.0f});
        m.Add(course);
    }
    // No movement in Y, so the joints between courses stay level. The base slab is added
    // afterwards and keeps its straight edges.
    m.Wobble(glm::vec3(0.02f, 0.0f, 0.02f), rng.Seed());
    m.Add(Block({-2.4f, -0.1f, -2.4f}, {2.4f, 0.08f, 2.4f}, kSandstoneDark));
    set.Add("pharaohs_pyramid", m);
    // A gilded cap over the top two courses, banded in lapis, with a bright finial.
    const float capY = height * (courses - 2) / courses;
    // The top two courses are 4.2 * 2 / 9 = 0.93 wide at their foot; the extra 0.14 lets the cap
    // enclose the stone. Its height is also stretched by 1.12, so it ends near 3.59, above the
    // stone's 3.5.
    const float capBase = base * (1.0f - static_cast<float>(courses - 2) / courses) + 0.14f;
    Model cap =
        Shaft(capBase, 0.0f, height * 2.0f / courses * 1.12f, kGold).Translate({0, capY, 0});
    // The lapis band starts 0.04 below the cap and 0.08 wider, so it covers the cap's lower edge.
    cap.Add(Shaft(capBase + 0.08f, capBase - 0.06f, 0.16f, kLapis).Translate({0, capY - 0.04f, 0}));
    // The same height expression as the cap's, which centres the ball on its tip.
    cap.Add(Icosphere(0.16f, 1, kGold).Translate({0, capY + height * 2.0f / courses * 1.12f, 0}));
    set.Add("pharaohs_pyramid_diff_capstone", cap);
    // The entrance on the front face: a lintel over a dark opening, on steps.
    const float y = 0.75f, z = -(base / 2) * (1.0f - y / height) - 0.02f;
    // The doorway is modelled about its own threshold. At height 0.75 the sloping face is 1.65
    // from the centre, and z puts the threshold 0.02 outside it.
    Model door = Block({-0.42f, 0.0f, -0.06f}, {0.42f, 1.0f, 0.12f}, kLimestone);
    // The dark opening comes 0.02 in front of the frame, so it is seen as a doorway without a hole
    // being cut.
    door.Add(Block({-0.3f, 0.0f, -0.08f}, {0.3f, 0.75f, 0.0f}, kBasalt));
    door.Add(Block({-0.5f, 1.0f, -0.1f}, {0.5f, 1.18f, 0.12f}, kLapis));
    door.Add(Block({-0.15f, 1.03f, -0.12f}, {0.15f, 1.15f, -0.1f}, kGold));
    // Moved before the steps are added, because the steps are already given in the pyramid's space
    // and would otherwise be shifted twice.
    door.Translate({0, y, z});
    // Steps rise toward the door: the first is centred 1.15 in front of it and the last 0.4. The
    // fourth ends at 0.76, level with the threshold to within 0.01.
    for (int i = 0; i < 4; ++i)
        door.Add(Box({1.0f, 0.19f, 0.3f + 0.05f * i}, kSandstone)
                     .Translate({0, 0.19f * i, z - 0.15f - 0.25f * (4 - i)}));
    set.Add("pharaohs_pyramid_diff_door", door);
}

// Modelled at 1; the landmark stands a quarter larger.
constexpr float kSphinxScale = 1.25f;

// The face must read from afar: the head and all on it, grown about the neck.
Model Head(Model m) {
    // The neck is the fixed point: it is moved to the origin, the model grows by 1.3, and it is
    // moved back. A height of 2.32 becomes 1.9 + 0.42 * 1.3 = 2.446. Head, painted face and
    // headdress must all pass through here to keep fitting each other.
    const glm::vec3 neck(0, 1.9f, -0.7f);
    return m.Translate(-neck).Scale(1.3f).Translate(neck);
}

// Everything is modelled at unit scale. Head pieces go through Head first and kSphinxScale second,
// since the neck point is given in unscaled coordinates.
void Sphinx(MeshSet& set) {
    Rng rng = Rng::For("pharaohs_sphinx");
    const Rgb stone = kSandstone, dark = kSandstoneDark;
    Model m = Block({-1.1f, 0, -2.0f}, {1.1f, 0.35f, 2.0f}, kLimestone);  // plinth
    // The lion's body lying along Z, facing -Z.
    m.Add(Blob({0.8f, 0.6f, 1.45f}, 1, 0.05f, rng.Seed(), stone).Translate({0, 0.95f, 0.45f}));
    m.Add(Blob({0.55f, 0.5f, 0.5f}, 1, 0.05f, rng.Seed(), stone).Translate({0, 1.2f, 1.45f}));
    // Foreleg, paw and haunch are made once for each side, with s as the sign of X.
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Blob({0.22f, 0.2f, 0.75f}, 0, 0.05f, rng.Seed(), stone)
                  .Translate({s * 0.45f, 0.55f, -0.95f}));
        m.Add(Blob({0.2f, 0.12f, 0.22f}, 0, 0.05f, rng.Seed(), dark)
                  .Translate({s * 0.45f, 0.45f, -1.65f}));
        m.Add(Blob({0.3f, 0.25f, 0.55f}, 0, 0.05f, rng.Seed(), dark)
                  .Translate({s * 0.62f, 0.65f, 1.3f}));
    }
    // The tail curls from the rump round the +X flank, thinning from 0.08 to 0.06.
    m.Add(
        Trunk({{0.5f, 0.5f, 1.85f}, {0.8f, 0.4f, 1.6f}, {0.9f, 0.4f, 1.0f}}, 0.08f, 0.06f, stone));
    // Chest, neck and the face.
    m.Add(Blob({0.55f, 0.75f, 0.45f}, 1, 0.04f, rng.Seed(), stone).Translate({0, 1.35f, -0.55f}));
    // The head is shaped round the origin, narrowed more in depth than in width, and only then set
    // on the neck; scaling after the move would shift it as well.
    Model head = Lathe({{0, 0}, {0.36f, 0}, {0.38f, 0.45f}, {0.3f, 0.7f}, {0, 0.72f}}, {stone}, {8})
                     .Scale({0.95f, 1.0f, 0.85f})
                     .Translate({0, 1.85f, -0.7f});
    for (float s : {-1.0f, 1.0f}) {
        // Eyes are centred on the face's front at about z = -1.02, so the front half of each block
        // shows.
        head.Add(Block({-0.08f, -0.03f, -0.02f}, {0.08f, 0.03f, 0.02f}, kBasalt)
                     .Translate({s * 0.14f, 2.32f, -1.02f}));
        head.Add(Block({-0.02f, -0.1f, -0.02f}, {0.02f, 0.0f, 0.02f}, kBasalt)
                     .Translate({s * 0.22f, 2.3f, -1.01f}));
    }
    head.Add(Block({-0.12f, 2.03f, -1.02f}, {0.12f, 2.06f, -0.98f}, dark));
    head.Add(Block({-0.06f, 1.72f, -1.0f}, {0.06f, 1.92f, -0.9f}, kLapis));  // beard
    // Head works on a copy, and only the enlarged copy joins the body.
    m.Add(Head(head));
    m.Scale(kSphinxScale);
    set.Add("pharaohs_sphinx", m);
    // The face as it was painted: an ochre mask with kohl eyes and the whole nose.
    Model nose = Slab({{-0.3f, 0.12f},
                       {-0.16f, -0.08f},
                       {0.16f, -0.08f},
                       {0.3f, 0.12f},
                       {0.32f, 0.5f},
                       {-0.32f, 0.5f}},
                      0.06f, kOchre)
                     .Translate({0, 1.9f, -1.04f});
    // These eyes are further forward than the stone ones, because the mask in front of the stone
    // face would hide those.
    for (float s : {-1.0f, 1.0f})
        nose.Add(Block({-0.09f, -0.04f, -0.03f}, {0.09f, 0.04f, 0.02f}, kBasalt)
                     .Translate({s * 0.15f, 2.3f, -1.08f}));
    // The nose is a triangle 0.3 deep. It reaches from z = -1.33 back to -1.03, into the mask, so
    // no gap shows behind it.
    nose.Add(
        Slab({{-0.16f, 0}, {0.16f, 0}, {0, 0.4f}}, 0.3f, kOchre).Translate({0, 2.03f, -1.18f}));
    nose.Add(Block({-0.15f, -0.03f, -0.14f}, {0.15f, 0.04f, 0.14f}, Shade(kOchre, 0.7f))
                 .Translate({0, 2.0f, -1.18f}));
    // The same two steps, in the same order, as the stone head received in the root.
    nose = Head(nose).Scale(kSphinxScale);
    set.Add("pharaohs_sphinx_diff_nose", nose);
    // The striped headdress with its lappets over the shoulders.
    Model nemes = Lathe(
        {{0.36f, 0.3f}, {0.44f, 0.3f}, {0.46f, 0.6f}, {0.38f, 0.8f}, {0.2f, 0.9f}, {0, 0.92f}},
        {kGold}, {10});
    // The outline starts at radius 0.36 rather than on the axis, so the headdress is open below
    // and slips over the head, whose widest radius is 0.38 against 0.44 and more here.
    nemes.Scale({1.0f, 1.0f, 0.95f}).Translate({0, 1.85f, -0.62f});
    for (float s : {-1.0f, 1.0f})
        nemes.Add(Slab({{0, 0}, {0.34f, 0}, {0.3f, -0.75f}, {0.04f, -0.75f}}, 0.1f, kGold)
                      .RotateY(90.0f)
                      .Translate({s * 0.42f, 2.2f, -0.55f}));
    nemes.Add(Cylinder(0.06f, 0.25f, 5, kGold).Translate({0, 2.72f, -1.0f}));
    // Stripes are painted before enlarging, so 0.1 here becomes 0.1625 in the finished mesh. They
    // start at 1.4, below the lappets' ends at 1.45, so gold and lapis alternate over the whole
    // piece.
    nemes = Banded(nemes, 1.4f, 0.1f, {kGold, kLapis});
    nemes = Head(nemes).Scale(kSphinxScale);
    set.Add("pharaohs_sphinx_diff_headdress", nemes);
}

// The marks down the front step back 0.016 for each 0.38 they rise, close to the shaft's own slope
// of 0.04 per unit, so they stay on its face from bottom to top.
void Obelisk(MeshSet& set) {
    Rng rng = Rng::For("pharaohs_obelisk");
    Model m = Block({-0.5f, 0, -0.5f}, {0.5f, 0.25f, 0.5f}, kSandstoneDark);
    m.Add(Block({-0.4f, 0.25f, -0.4f}, {0.4f, 0.4f, 0.4f}, kSandstone));
    Model shaft = Shaft(0.56f, 0.36f, 2.5f, kLimestone).Translate({0, 0.4f, 0});
    // From 0.8 upward the pattern is two bands of limestone and one of sandstone, repeating every
    // 0.84. Only the shaft is banded; the plinth joined earlier.
    m.Add(Banded(shaft, 0.8f, 0.28f, {kLimestone, kLimestone, kSandstone}));
    // Carved marks down the front.
    for (int i = 0; i < 5; ++i)
        m.Add(Block({-0.08f, 0, -0.02f}, {0.08f, 0.16f, 0.01f}, i % 2 ? kLapis : kTurquoise)
                  .Translate({0, 0.85f + 0.38f * i, -0.28f + 0.016f * i}));
    // Applied once base, shaft and marks are together; the tip is built later and keeps clean
    // edges.
    m.Wobble(glm::vec3(0.008f), rng.Seed());
    set.Add("pharaohs_obelisk", m);
    // The electrum sleeve over the top of the shaft, a lapis collar and a tall gilded point.
    const float top = 2.9f, sleeve = 0.7f;
    // The shaft's width where the sleeve begins, found along its taper: 0.56 - 0.2 * 1.8 / 2.5 =
    // 0.416. Sleeve and collar add their margins to it, so both clear the stone.
    const float at = 0.56f + (0.36f - 0.56f) * (2.5f - sleeve) / 2.5f;
    Model tip = Shaft(at + 0.06f, 0.42f, sleeve, kGold).Translate({0, top - sleeve, 0});
    tip.Add(Shaft(at + 0.16f, at + 0.12f, 0.16f, kLapis).Translate({0, top - sleeve - 0.06f, 0}));
    // The point is wider than the sleeve's 0.42 top and starts 0.02 inside it, which closes the
    // joint and leaves a small overhang.
    tip.Add(Shaft(0.48f, 0.0f, 0.62f, kGold).Translate({0, top - 0.02f, 0}));
    set.Add("pharaohs_obelisk_diff_tip", tip);
}

// One outline serves both case and lid, so their edges match when the lid is on; change it once
// and both follow.
void Sarcophagus(MeshSet& set) {
    Rng rng = Rng::For("pharaohs_sarcophagus");
    // Standing upright; the case open toward -Z with the wrapped mummy inside.
    std::vector<glm::vec2> outline = {{-0.26f, 0},    {0.26f, 0},    {0.34f, 0.9f}, {0.36f, 1.3f},
                                      {0.3f, 1.6f},   {0.2f, 1.8f},  {-0.2f, 1.8f}, {-0.3f, 1.6f},
                                      {-0.36f, 1.3f}, {-0.34f, 0.9f}};
    // The case spans z = -0.08 to 0.32 and the lid -0.28 to -0.12. The mummy's front comes to
    // about -0.2, out of the case but still behind the lid's face.
    Model m = Slab(outline, 0.4f, kGold).Translate({0, 0.15f, 0.12f});
    m.Add(Block({-0.45f, 0, -0.3f}, {0.45f, 0.15f, 0.35f}, kBasalt));
    m.Add(Lathe({{0, 0.15f},
                 {0.2f, 0.15f},
                 {0.26f, 1.0f},
                 {0.2f, 1.45f},
                 {0.15f, 1.6f},
                 {0.12f, 1.75f},
                 {0, 1.78f}},
                {kLimestone}, {7})
              .Scale({1.0f, 1.0f, 0.6f})
              .Translate({0, 0, -0.05f}));
    m = Banded(m, 0.3f, 0.12f, {kLimestone, Hex(0xE4D8BC)});
    m.Add(Block({-0.45f, 0, -0.3f}, {0.45f, 0.15f, 0.35f}, kBasalt)
              .Wobble(glm::vec3(0.015f), rng.Seed()));
    set.Add("pharaohs_sarcophagus", m);
    // The painted lid: gold mask, striped headdress, crossed arms.
    Model lid = Slab(outline, 0.16f, kLapis).Translate({0, 0.15f, -0.2f});
    // The lid is banded before mask and arms are added, so those keep their plain gold.
    lid = Banded(lid, 0.35f, 0.14f, {kLapis, kGold, kTurquoise, kGold});
    // The mask is a turned shape flattened to half its depth, then raised to the top of the lid.
    lid.Add(Lathe({{0, 0}, {0.17f, 0}, {0.18f, 0.22f}, {0.12f, 0.32f}, {0, 0.34f}}, {kGold}, {8})
                .Scale({1.0f, 1.0f, 0.5f})
                .Translate({0, 1.48f, -0.3f}));
    lid.Add(Block({-0.05f, 1.44f, -0.38f}, {0.05f, 1.5f, -0.34f}, kBasalt));
    // Two bars cross at the same point, tilted 30 degrees opposite ways.
    for (float s : {-1.0f, 1.0f})
        lid.Add(Block({-0.2f, -0.04f, -0.04f}, {0.2f, 0.04f, 0.04f}, kGold)
                    .RotateZ(s * 30.0f)
                    .Translate({0, 1.05f, -0.3f}));
    // The mask's striped headdress rises over the case and falls to both sides of it.
    Model crown = Block({-0.34f, 1.72f, -0.38f}, {0.34f, 2.3f, 0.08f}, kGold);
    // The side falls end at 1.1, the height from which the headdress's own bands are counted.
    for (float s : {-1.0f, 1.0f})
        crown.Add(
            Block({-0.09f, 1.1f, -0.34f}, {0.09f, 1.9f, 0.02f}, kGold).Translate({s * 0.4f, 0, 0}));
    // Banded on its own before joining, so its narrower stripes do not run over the lid.
    lid.Add(Banded(crown, 1.1f, 0.12f, {kLapis, kGold}));
    lid.Add(Block({-0.06f, 2.3f, -0.36f}, {0.06f, 2.45f, -0.2f}, kTurquoise));
    set.Add("pharaohs_sarcophagus_diff_lid", lid);
}

void Anubis(MeshSet& set) {
    Rng rng = Rng::For("pharaohs_anubis");
    Model m = Block({-0.5f, 0, -0.5f}, {0.5f, 0.35f, 0.55f}, kSandstone);
    // The gold band is 0.02 larger than the shrine on each side, so it shows all round.
    m.Add(Block({-0.52f, 0.12f, -0.52f}, {0.52f, 0.2f, 0.57f}, kGold));
    // A jackal lying on a shrine, ears up.
    m.Add(Blob({0.25f, 0.22f, 0.42f}, 1, 0.04f, rng.Seed(), kBasalt).Translate({0, 0.55f, 0.12f}));
    m.Add(Blob({0.2f, 0.28f, 0.2f}, 1, 0.04f, rng.Seed(), kBasalt).Translate({0, 0.72f, -0.2f}));
    m.Add(Blob({0.13f, 0.13f, 0.15f}, 0, 0.04f, rng.Seed(), kBasalt).Translate({0, 1.02f, -0.3f}));
    // A cone points up, and the quarter turn lays it toward -Z. The muzzle runs from -0.42 to
    // -0.64.
    m.Add(Cone(0.06f, 0.22f, 5, kBasalt).RotateX(-90.0f).Translate({0, 0.98f, -0.42f}));
    for (float s : {-1.0f, 1.0f}) {
        // Ear, foreleg and eye are mirrored by s about the jackal's centre line.
        m.Add(Slab({{-0.06f, 0}, {0.06f, 0}, {0, 0.26f}}, 0.04f, kBasalt)
                  .Translate({s * 0.08f, 1.1f, -0.26f}));
        m.Add(Blob({0.07f, 0.06f, 0.28f}, 0, 0.04f, rng.Seed(), kBasalt)
                  .Translate({s * 0.12f, 0.42f, -0.42f}));
        m.Add(Icosphere(0.025f, 0, kGold).Translate({s * 0.06f, 1.05f, -0.42f}));
    }
    m.Add(Torus(0.17f, 0.03f, 8, 3, kGold).Translate({0, 0.85f, -0.22f}));
    m.Add(
        Trunk({{0, 0.5f, 0.5f}, {0.15f, 0.4f, 0.62f}, {0.3f, 0.38f, 0.5f}}, 0.05f, 0.04f, kBasalt));
    set.Add("pharaohs_anubis", m);
    // A tall gold was-sceptre beside it, with its forked foot, hooked head and a striped
    // pennant flying from it.
    const glm::vec3 foot(0.45f, 0.35f, -0.3f);
    // Every piece of the sceptre is placed relative to foot, a point on the shrine's top at 0.35,
    // so moving that point moves the whole staff.
    Model staff = Cylinder(0.07f, 1.9f, 6, kGold).Translate(foot);
    // The hooked head starts at 1.88, just under the shaft's end at 1.9, so the two overlap.
    staff.Add(Slab({{-0.08f, 0},
                    {0.08f, 0},
                    {0.38f, 0.14f},
                    {0.42f, 0.34f},
                    {0.17f, 0.3f},
                    {-0.08f, 0.2f}},
                   0.12f, kGold)
                  .Translate(foot + glm::vec3(0, 1.88f, 0)));
    staff.Add(
        Slab({{-0.2f, 0}, {0.2f, 0}, {0.08f, 0.2f}, {-0.08f, 0.2f}}, 0.1f, kGold).Translate(foot));
    staff.Add(Icosphere(0.13f, 1, kLapis).Translate(foot + glm::vec3(0, 1.92f, 0)));
    Model pennant = Block({0.07f, -0.85f, -0.02f}, {0.5f, 0, 0.02f}, kLapis)
                        .Translate(foot + glm::vec3(0, 1.78f, 0));
    // Bands are counted from the pennant's lower edge, 1.78 - 0.85 = 0.93 above the foot. Its 0.85
    // height holds exactly five bands of 0.17, with turquoise at both ends.
    staff.Add(Banded(pennant, foot.y + 0.93f, 0.17f, {kTurquoise, kLapis}));
    set.Add("pharaohs_anubis_diff_staff", staff);
}

void Ankh(MeshSet& set) {
    Rng rng = Rng::For("pharaohs_ankh");
    Model m = Block({-0.5f, 0, -0.35f}, {0.5f, 0.3f, 0.35f}, kSandstone);
    m.Add(Block({-0.4f, 0.3f, -0.28f}, {0.4f, 0.4f, 0.28f}, kLapis));
    // The cross and its loop, in gold.
    m.Add(Block({-0.11f, 0.4f, -0.08f}, {0.11f, 1.55f, 0.08f}, kGold));
    m.Add(Block({-0.5f, 1.4f, -0.08f}, {0.5f, 1.6f, 0.08f}, kGold));
    // A torus lies flat, so it is stood up first and stretched afterwards; stretching first would
    // thicken the ring instead of making it taller. Its lower edge is near 1.49, inside the
    // crossbar, whose top is 1.6.
    Model loop = Torus(0.27f, 0.09f, 12, 5, kGold)
                     .RotateX(90.0f)
                     .Scale({0.85f, 1.15f, 1.0f})
                     .Translate({0, 1.9f, 0});
    m.Add(loop);
    m.Wobble(glm::vec3(0.005f), rng.Seed());
    set.Add("pharaohs_ankh", m);
    // The gem is 0.2 by 0.28, larger than the loop's opening of about 0.15 by 0.21, so its edge is
    // held in the ring. It is deeper than the ring too and bulges on both sides.
    Model gem =
        Blob({0.2f, 0.28f, 0.14f}, 1, 0.02f, rng.Seed(), kTurquoise).Translate({0, 1.9f, 0});
    // Turned to lie along Z, the disc runs from -0.11 to 0.11 and stands 0.03 proud of both faces
    // of the cross.
    gem.Add(Cylinder(0.24f, 0.22f, 10, kLapis).RotateX(90.0f).Translate({0, 1.5f, -0.11f}));
    gem.Add(
        Blob({0.14f, 0.14f, 0.08f}, 0, 0.02f, rng.Seed(), kTurquoise).Translate({0, 1.5f, -0.12f}));
    // The inner ring gets the same stretch as the loop, so the two ovals stay alike.
    gem.Add(Torus(0.2f, 0.03f, 10, 3, kLapis)
                .RotateX(90.0f)
                .Scale({0.85f, 1.15f, 1.0f})
                .Translate({0, 1.9f, -0.05f}));
    set.Add("pharaohs_ankh_diff_gem", gem);
}

void Scarab(MeshSet& set) {
    Rng rng = Rng::For("pharaohs_scarab");
    Model m = Block({-0.55f, 0, -0.55f}, {0.55f, 0.25f, 0.6f}, kSandstone);
    // The beetle, facing -Z: shell halves, head, legs.
    Model shell =
        Blob({0.38f, 0.25f, 0.45f}, 1, 0.03f, rng.Seed(), kTurquoise).Translate({0, 0.45f, 0.1f});
    // A gold seam is painted where the shell is within 0.04 of the centre line. It is done before
    // the shell joins the rest, so stand and head are not touched.
    shell.PaintBy(
        [](const glm::vec3& c, const Rgb& old) { return std::abs(c.x) < 0.04f ? kGold : old; });
    m.Add(shell);
    m.Add(Blob({0.22f, 0.14f, 0.16f}, 0, 0.03f, rng.Seed(), kLapis).Translate({0, 0.42f, -0.38f}));
    // The toothed crest is drawn upright and tipped 70 degrees forward, nearly flat in front of
    // the head.
    m.Add(
        Slab({{-0.2f, 0}, {0.2f, 0}, {0.14f, 0.1f}, {0.05f, 0.2f}, {-0.05f, 0.2f}, {-0.14f, 0.1f}},
             0.05f, kGold)
            .RotateX(-70.0f)
            .Translate({0, 0.45f, -0.5f}));
    // Three legs a side. Hips are 0.22 apart and feet 0.28, so the legs fan out from front to
    // back, and the feet end on the stand's top at 0.25.
    for (float s : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i)
            m.Add(Trunk({{s * 0.28f, 0.38f, -0.15f + 0.22f * i},
                         {s * 0.48f, 0.36f, -0.2f + 0.25f * i},
                         {s * 0.52f, 0.25f, -0.25f + 0.28f * i}},
                        0.035f, 0.03f, kLapis));
    set.Add("pharaohs_scarab", m);
    // The sun it rolls, held up before it.
    Model sun = Icosphere(0.42f, 1, kOchre).Scale({1.0f, 1.0f, 0.4f}).Translate({0, 1.05f, -0.5f});
    // The rim has the sun's own radius of 0.42 and is stood upright to match the flattened disc.
    sun.Add(Torus(0.42f, 0.06f, 12, 3, kGold).RotateX(90.0f).Translate({0, 1.05f, -0.5f}));
    // The forelegs end at 0.65, just above the disc's lower edge at 0.63, so they touch what they
    // hold.
    for (float s : {-1.0f, 1.0f})
        sun.Add(
            Trunk({{s * 0.12f, 0.5f, -0.5f}, {s * 0.22f, 0.65f, -0.52f}}, 0.035f, 0.03f, kLapis));
    set.Add("pharaohs_scarab_diff_sun", sun);
}

Model Column(float height, float radius) {
    // Foot and capital have fixed heights and only the shaft stretches, so height must be more
    // than 0.16 + 0.35 = 0.51 for the outline to keep rising.
    Model c = Lathe(
        {{0, 0},
         {radius * 1.15f, 0},
         {radius * 1.15f, 0.12f},
         {radius, 0.16f},
         {radius * 0.9f, height - 0.35f},
         {radius * 1.4f, height - 0.12f},
         {radius * 1.3f, height},
         {0, height}},
        {kSandstone, kSandstone, kLimestone, kLimestone, kTurquoise, kLimestone, kLimestone}, {8});
    // Bands begin at 0.55 of the height, 1.265 on a 2.3 column, and the four colours repeat every
    // 0.48.
    return Banded(c, height * 0.55f, 0.12f, {kLapis, kLimestone, kGold, kLimestone});
}

void Temple(MeshSet& set) {
    Rng rng = Rng::For("pharaohs_temple");
    Model m = Block({-2.2f, 0, -1.6f}, {2.2f, 0.25f, 1.6f}, kSandstoneDark);
    // Two pylon towers, battered, with a gateway between; a hall of columns behind.
    for (float s : {-1.0f, 1.0f}) {
        // A four-sided lathe flattened to 0.55 of its depth. Its half width goes from 0.71 at the
        // foot to 0.55 at the top, which gives the sloping walls.
        Model pylon = Lathe({{0, 0}, {1.0f, 0}, {0.78f, 3.2f}, {0, 3.2f}}, {kSandstone}, {4, 45.0f})
                          .Scale({1.0f, 1.0f, 0.55f});
        pylon.Add(Block({-0.62f, 3.2f, -0.35f}, {0.62f, 3.4f, 0.35f}, kLimestone));
        pylon.Add(Block({-0.4f, 1.4f, -0.42f}, {0.4f, 2.6f, -0.39f}, kLapis).RotateX(-4.0f));
        pylon.Add(Block({-0.3f, 1.5f, -0.44f}, {0.3f, 2.5f, -0.41f}, kGold)
                      .RotateX(-4.0f)
                      .Scale({0.6f, 1.0f, 1.0f}));
        // The tower is complete before it is moved, so its panels and cornice need only one set of
        // numbers for both sides.
        m.Add(pylon.Translate({s * 1.05f, 0.25f, -0.9f}));
    }
    // The towers' inner edges are about 0.34 from the centre at the foot, so a block 0.4 to each
    // side closes the space between them.
    m.Add(Block({-0.4f, 0.25f, -1.2f}, {0.4f, 2.45f, -0.65f}, kSandstone));
    m.Add(Block({-0.5f, 2.45f, -1.25f}, {0.5f, 2.75f, -0.6f}, kLimestone));
    m.Add(Block({-0.16f, 2.52f, -1.27f}, {0.16f, 2.68f, -1.25f}, kGold));
    // The dark doorway lies 0.02 in front of the gate block, in the same way as the pyramid's.
    m.Add(Block({-0.3f, 0.25f, -1.22f}, {0.3f, 1.95f, -1.18f}, kBasalt));
    for (int i = 0; i < 3; ++i)
        for (float s : {-1.0f, 1.0f})
            m.Add(Column(2.3f, 0.2f).Translate({s * (0.55f + 0.65f * i), 0.25f, 0.6f}));
    // The columns stand on the floor at 0.25 and are 2.3 tall, so this beam rests on them at 2.55.
    // Change the column height and the beam must move too.
    m.Add(Block({-1.95f, 2.55f, 0.35f}, {1.95f, 2.8f, 0.85f}, kLimestone));
    set.Add("pharaohs_temple", m);
    // Tall masts with broad striped streamers before the pylons.
    Model banners;
    for (float x : {-1.75f, -0.65f, 0.65f, 1.75f}) {
        banners.Add(Cylinder(0.07f, 4.2f, 5, kGoldDark).Translate({x, 0.25f, -1.55f}));
        // Outer masts fly turquoise and inner ones lapis, chosen by distance from the centre so
        // both halves match.
        const Rgb cloth = std::abs(x) > 1.0f ? kTurquoise : kLapis;
        Model streamer = Block({0, -1.4f, -0.03f}, {0.6f, 0, 0.03f}, cloth)
                             .Translate({x + 0.06f, 4.35f, -1.55f});
        // The streamer hangs from 4.35 to 2.95. Counted from its lower edge, 0.35 makes four whole
        // bands, with the cloth's colour at the bottom and gold at the top.
        banners.Add(Banded(streamer, 2.95f, 0.35f, {cloth, kGold}));
    }
    set.Add("pharaohs_temple_diff_banners", banners);
    // A seated colossus by the front corner, its paint still bright.
    Model statue = Block({-0.35f, 0, -0.4f}, {0.35f, 0.7f, 0.35f}, kSandstoneDark);
    // Built on its own origin from the seat up, facing -Z, so it can be scaled as one figure
    // before it is placed.
    statue.Add(Block({-0.3f, 0.7f, -0.05f}, {0.3f, 1.6f, 0.3f}, kOchre));
    statue.Add(Block({-0.3f, 0.5f, -0.45f}, {0.3f, 0.75f, 0.0f}, kGold));
    statue.Add(Blob({0.2f, 0.22f, 0.2f}, 0, 0.03f, rng.Seed(), kOchre).Translate({0, 1.78f, 0.1f}));
    statue.Add(Lathe({{0, 0}, {0.2f, 0}, {0.15f, 0.42f}, {0, 0.48f}}, {kLimestone}, {6})
                   .Translate({0, 1.92f, 0.1f}));
    statue.Add(Block({-0.25f, 0.7f, -0.08f}, {0.25f, 1.0f, -0.05f}, kLapis));
    for (float s : {-1.0f, 1.0f})
        statue.Add(Block({-0.08f, 1.1f, -0.05f}, {0.08f, 1.75f, 0.3f}, kLapis)
                       .Translate({s * 0.3f, 0, 0}));
    // Enlarged about its base first, then moved. The other way round the position would grow as
    // well, and x = -1.95 would become -2.34.
    statue.Scale(1.2f).Translate({-1.95f, 0.25f, -2.0f});
    set.Add("pharaohs_temple_diff_statue", statue);
}

}  // namespace

// The only function of this file that others can call. The calls do not depend on each other: each
// builder has its own generator and shares nothing but the set it fills.
void BuildPharaohsMeshes(MeshSet& set) {
    Pyramid(set);
    Sphinx(set);
    Obelisk(set);
    Sarcophagus(set);
    Anubis(set);
    Ankh(set);
    Scarab(set);
    Temple(set);
}

}  // namespace meshkit
