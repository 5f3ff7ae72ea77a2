// The Land of Kings: castles, towers, thrones, knights and tourney gear, in pale stone, royal
// blue and red with gold. Each builder adds an object's root mesh and its parts, all in the
// object's space.
#include <cmath>

#include "tools/bake_meshes/colors.h"
#include "tools/bake_meshes/details.h"
#include "tools/bake_meshes/mesh_set.h"
#include "tools/bake_meshes/shapes.h"

namespace meshkit {
namespace {

using namespace lands;

// One full turn in radians, for std::cos and std::sin. The Model rotations take degrees instead,
// so ring code converts with glm::degrees before turning a piece.
constexpr float kTau = 6.2831853f;

// Merlons round the top of a round tower.
Model RoundCrenels(float radius, float y, int count, const Rgb& color) {
    // Merlons stand at equal angles on a circle, starting on +X. A count of zero gives an empty
    // model, since the loop holds the only use of count as a divisor.
    Model m;
    for (int i = 0; i < count; ++i) {
        // kTau comes first so the whole expression is float; i / count alone would be integer
        // division and give 0. With i = 3 and count = 8 it is 2.356 rad, or 135 degrees.
        const float a = kTau * i / count;
        // The angle runs from +X toward +Z, the opposite way to a positive turn about Y, so it is
        // negated to keep each merlon square to the radius. It is turned before it is moved, or it
        // would swing round the axis a second time.
        m.Add(Box({0.2f, 0.22f, 0.2f}, color)
                  .RotateY(-glm::degrees(a))
                  .Translate({radius * std::cos(a), y, radius * std::sin(a)}));
    }
    return m;
}

// A round tower with a walkway, crenels and a pointed roof.
Model Turret(float radius, float height, float roof, const Rgb& roofColor, Rng& rng) {
    // The outline runs from the axis out, up and back as (radius, height) pairs. Seven points make
    // six segments, each with its own colour, so a new point needs a new colour too. The generator
    // comes by reference, so the castle's turrets, planks and flag share one.
    Model m = Lathe({{0, 0},
                     {radius * 1.08f, 0},
                     {radius, 0.25f},
                     {radius, height},
                     {radius * 1.18f, height + 0.05f},
                     {radius * 1.18f, height + 0.25f},
                     {0, height + 0.25f}},
                    {kCastleDark, kCastle, kCastle, kCastleDark, kCastle, kCastle},
                    {8, 0.0f, 0.02f, 0.0f, rng.Seed()});
    // The merlons rest on the flared parapet top. For radius 0.5 the lip reaches 0.59 and their
    // centres stand at 0.55.
    m.Add(RoundCrenels(radius * 1.1f, height + 0.25f, 8, kCastle));
    // A roof of zero or less leaves the turret open at the top. Otherwise the cone starts 0.05
    // above the parapet floor.
    if (roof > 0.0f)
        m.Add(Cone(radius * 1.2f, roof, 8, roofColor).Translate({0, height + 0.3f, 0}));
    // The front of a building faces -Z, so the window sits 0.01 outside that side to keep it from
    // sharing a surface with the wall.
    m.Add(Window({0, height * 0.6f, -radius - 0.01f}, {0.12f, 0.24f}, kCastleDark, Hex(0x2E2A36)));
    return m;
}

// The root is the walls, corner turrets and keep; the gate, flag and lookout are built afterwards
// from the same dimensions and stored under their own names, so each part fits with no further
// offset.
void Castle(MeshSet& set) {
    Rng rng = Rng::For("kings_castle");
    Model m;
    // half is the distance from the centre to the outer wall face, and wall is the height where
    // the merlons begin. The walls take their 0.35 thickness inward, so the outside stays 3.0
    // across.
    const float half = 1.5f, wall = 1.7f;
    m.Add(Block({-half, 0, -half}, {half, wall, -half + 0.35f}, kCastle));
    m.Add(Block({-half, 0, half - 0.35f}, {half, wall, half}, kCastle));
    m.Add(Block({-half, 0, -half}, {-half + 0.35f, wall, half}, kCastle));
    m.Add(Block({half - 0.35f, 0, -half}, {half, wall, half}, kCastle));
    for (int i = 0; i < 6; ++i) {
        // Six merlons need five gaps, hence the division by 5; change it with the loop count. Here
        // t goes from -1.05 to 1.05 in steps of 0.42, so the end ones meet the corner turrets.
        const float t = -half + 0.45f + i * (2 * half - 0.9f) / 5;
        m.Add(Box({0.24f, 0.22f, 0.3f}, kCastle).Translate({t, wall, -half + 0.17f}));
        m.Add(Box({0.24f, 0.22f, 0.3f}, kCastle).Translate({t, wall, half - 0.17f}));
        // The side walls reuse t along Z, with width and depth swapped so the 0.3 side still spans
        // the wall's thickness.
        m.Add(Box({0.3f, 0.22f, 0.24f}, kCastle).Translate({-half + 0.17f, wall, t}));
        m.Add(Box({0.3f, 0.22f, 0.24f}, kCastle).Translate({half - 0.17f, wall, t}));
    }
    for (float x : {-half, half})
        for (float z : {-half, half})
            m.Add(Turret(0.5f, 2.5f, 1.1f, kRoyalBlue, rng).Translate({x, 0, z}));
    // The keep behind the gate.
    m.Add(Box({1.4f, 3.1f, 1.3f}, kCastle).Translate({0, 0, 0.2f}));
    // Box stands on its base and is centred in X and Z, so the keep's front is at 0.2 - 0.65 =
    // -0.45 and its top at 3.1. These merlons line that front edge.
    for (float x : {-0.55f, -0.18f, 0.18f, 0.55f})
        m.Add(Box({0.22f, 0.22f, 0.22f}, kCastle).Translate({x, 3.1f, -0.35f}));
    m.Add(HipRoof(1.5f, 1.4f, 0.9f, kRoyalRed).Translate({0, 3.1f, 0.2f}));
    m.Add(Window({-0.35f, 2.3f, -0.46f}, {0.2f, 0.35f}, kCastleDark, Hex(0x2E2A36)));
    m.Add(Window({0.35f, 2.3f, -0.46f}, {0.2f, 0.35f}, kCastleDark, Hex(0x2E2A36)));
    // The gateway, dark until the gate fills it; a banner each side.
    m.Add(Door({0, 0, -half - 0.01f}, {0.8f, 1.2f}, Hex(0x2E2A36), kCastleDark, true));
    for (float x : {-0.75f, 0.75f}) {
        // The banner is a block ending at 0.7 with a triangle hung from it down to 0.52. A Slab is
        // centred on its plane, so 0.03 thick at -half - 0.025 fills the same depth as the block.
        m.Add(Block({x - 0.18f, 0.7f, -half - 0.04f}, {x + 0.18f, 1.5f, -half - 0.01f}, kRoyalRed));
        m.Add(Slab({{-0.18f, 0}, {0.18f, 0}, {0, -0.18f}}, 0.03f, kRoyalRed)
                  .Translate({x, 0.7f, -half - 0.025f}));
        m.Add(Icosphere(0.07f, 0, kGold).Translate({x, 1.2f, -half - 0.05f}));
    }
    // The footing goes 0.1 below ground and 0.15 past the walls. Its top at 0.12 stays under the
    // drawbridge planks, whose undersides are at 0.125.
    m.Add(Block({-half - 0.15f, -0.1f, -half - 0.15f}, {half + 0.15f, 0.12f, half + 0.15f},
                kCastleDark));
    set.Add("kings_castle", m);

    // The leaf is 0.08 smaller each way than the 0.8 by 1.2 gateway and stands 0.04 in front of
    // it, so the dark frame shows round it.
    Model gate = Door({0, 0, -half - 0.05f}, {0.72f, 1.12f}, kOak, kOakDark, true);
    for (float x : {-0.24f, -0.08f, 0.08f, 0.24f})
        gate.Add(Block({x - 0.025f, 0.02f, -half - 0.13f}, {x + 0.025f, 1.0f, -half - 0.09f},
                       kSteelDark));
    // The crossbar shares the uprights' depth and ties them together at mid height.
    gate.Add(Block({-0.34f, 0.45f, -half - 0.13f}, {0.34f, 0.5f, -half - 0.09f}, kSteelDark));
    // The drawbridge let down over the moat, so the open gate shows from above and the sides.
    for (int i = 0; i < 5; ++i)
        gate.Add(Plank({0, 0.16f, -half - 0.3f - 0.19f * i}, {0.86f, 0.07f, 0.17f},
                       i % 2 ? kOak : kOakDark, rng, 2.0f));
    // Each chain runs from above the gate to z = -2.6. The fifth plank is centred at -1.8 - 0.76 =
    // -2.56, so the chain ends on it; more planks or another pitch would call for a new end point.
    for (float x : {-0.4f, 0.4f})
        gate.Add(Tube({{x, 1.05f, -half - 0.1f}, {x, 0.2f, -half - 1.1f}}, {0.03f}, 4, kSteelDark));
    set.Add("kings_castle_diff_gate", gate);
    Model flag = Flag(1.4f, {0.9f, 0.55f}, kOakDark, kRoyalRed, rng);
    flag.Add(Icosphere(0.12f, 0, kGold).Translate({0.35f, 4.45f - 3.85f + 1.0f, -0.03f}));
    // Moved only once the gold ball is on, so flag and ball travel together. The foot at 3.85 is
    // below the roof's peak at 4.0, which hides the end of the pole.
    flag.Translate({0, 3.85f, 0.2f});
    set.Add("kings_castle_diff_flag", flag);
    // A tall lookout turret rising off the keep's back corner.
    Model tower = Turret(0.38f, 2.4f, 1.0f, kRoyalBlue, rng).Translate({0.55f, 2.4f, 0.75f});
    // The turret's foot is at 2.4, sunk 0.7 into the keep, so no gap shows where it leaves the
    // roof. Its own roof ends at 2.4 + 2.4 + 0.3 + 1.0 = 6.1.
    set.Add("kings_castle_diff_tower", tower);
}

// The seat is a stack in which each block starts at the height where the one below ends: 0.15,
// 0.62, then 0.74 for the cushion top, which is also where the crown is set down.
void Throne(MeshSet& set) {
    Rng rng = Rng::For("kings_throne");
    Model m = Block({-0.55f, 0, -0.45f}, {0.55f, 0.15f, 0.45f}, kCastleDark);  // dais
    m.Add(Block({-0.42f, 0.15f, -0.35f}, {0.42f, 0.62f, 0.3f}, kGold));
    m.Add(Block({-0.36f, 0.62f, -0.33f}, {0.36f, 0.74f, 0.24f}, kRoyalRed));  // cushion
    // The tall back with a pointed top, and arms.
    m.Add(Slab({{-0.42f, 0},
                {0.42f, 0},
                {0.42f, 1.05f},
                {0.2f, 1.22f},
                {0, 1.38f},
                {-0.2f, 1.22f},
                {-0.42f, 1.05f}},
               0.14f, kGold)
              .Translate({0, 0.62f, 0.26f}));
    // The red panel's front is at z = 0.16 and the gold back's at 0.19, so it stands 0.03 proud.
    // Being narrower and lower, it leaves a gold border.
    m.Add(Slab({{-0.3f, 0}, {0.3f, 0}, {0.3f, 0.85f}, {0, 1.05f}, {-0.3f, 0.85f}}, 0.04f, kRoyalRed)
              .Translate({0, 0.72f, 0.18f}));
    // s mirrors the arm and its knob to the other side.
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Block({-0.06f, 0.62f, -0.33f}, {0.06f, 0.95f, 0.26f}, kGoldDark)
                  .Translate({s * 0.42f, 0, 0}));
        m.Add(Icosphere(0.08f, 0, kGold).Translate({s * 0.42f, 1.0f, -0.3f}));
    }
    // Mottling comes after the whole throne is joined and before the crown exists, so the crown
    // keeps its plain colours.
    m.Mottle(0.03f, rng.Seed());
    set.Add("kings_throne", m);
    // A big crown left on the seat, its points and velvet cap standing up past the arms.
    Model crown = Lathe({{0, 0}, {0.3f, 0}, {0.33f, 0.16f}, {0, 0.16f}}, {kGold}, {8});
    // Eight points stand 45 degrees apart. The count is even, so the red and blue gems alternate
    // all the way round with no two alike side by side.
    for (int i = 0; i < 8; ++i) {
        const float a = kTau * i / 8;
        // The cone starts 0.01 inside the band, whose top is 0.16, and ends at 0.43, where the
        // ball at 0.44 covers its tip.
        crown.Add(Cone(0.09f, 0.28f, 4, kGold)
                      .Translate({0.28f * std::cos(a), 0.15f, 0.28f * std::sin(a)}));
        crown.Add(Icosphere(0.05f, 0, kGold)
                      .Translate({0.28f * std::cos(a), 0.44f, 0.28f * std::sin(a)}));
        crown.Add(Icosphere(0.055f, 0, i % 2 ? kRoyalRed : kRoyalBlue)
                      .Translate({0.32f * std::cos(a), 0.08f, 0.32f * std::sin(a)}));
    }
    // The cap is a whole flattened ball centred on the band's rim. Its upper half rises to 0.403,
    // and its lower half is hidden in the band and the cushion.
    crown.Add(Icosphere(0.27f, 1, kPurple).Scale({1.0f, 0.9f, 1.0f}).Translate({0, 0.16f, 0}));
    crown.Add(Icosphere(0.07f, 0, kGold).Translate({0, 0.42f, 0}));
    // Tilted about its own base first, then lifted. The other way round, the 8 degree turn would
    // pivot on the throne's origin and slide the crown about 0.1 sideways.
    crown.RotateZ(8.0f).Translate({0, 0.74f, -0.06f});
    set.Add("kings_throne_diff_crown", crown);
}

// The figure is built from the plinth up, facing -Z, with s mirroring the limbs. Sword and shield
// are modelled about their own origins and then posed, so each can be changed without touching the
// body.
void Knight(MeshSet& set) {
    Rng rng = Rng::For("kings_knight");
    Model m = Block({-0.4f, 0, -0.35f}, {0.4f, 0.22f, 0.35f}, kCastleDark);  // plinth
    for (float s : {-1.0f, 1.0f})
        m.Add(Trunk({{s * 0.12f, 0.22f, 0}, {s * 0.13f, 0.75f, 0}}, 0.09f, 0.1f, kSteel));
    // The body starts at 0.72, below the leg tops at 0.75, and ends at 1.34, above the helm's
    // lower edge at 1.32. These overlaps keep the joints closed.
    m.Add(Lathe({{0, 0.72f}, {0.28f, 0.72f}, {0.3f, 1.05f}, {0.26f, 1.3f}, {0, 1.34f}},
                {kSteel, kSteel, kSteel, kSteel}, {8}));
    m.Add(Block({-0.3f, 0.75f, -0.3f}, {0.3f, 1.15f, -0.2f}, kRoyalRed));  // tabard
    // The badge begins exactly where the tabard's front ends, at z = -0.3, so it lies on the
    // cloth.
    m.Add(Block({-0.07f, 0.85f, -0.31f}, {0.07f, 1.1f, -0.3f}, kGold));
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Icosphere(0.12f, 0, kSteelDark).Translate({s * 0.3f, 1.25f, 0}));
        m.Add(Trunk({{s * 0.32f, 1.2f, 0}, {s * 0.36f, 0.9f, -0.12f}}, 0.07f, 0.06f, kSteel));
    }
    // Helm with a plume.
    m.Add(Lathe({{0, 1.32f}, {0.17f, 1.32f}, {0.18f, 1.52f}, {0.12f, 1.66f}, {0, 1.7f}}, {kSteel},
                {8}));
    // The eye slit is a dark block through the front of the helm, whose radius there is just under
    // 0.18, so it shows at z = -0.19.
    m.Add(Block({-0.13f, 1.48f, -0.19f}, {0.13f, 1.52f, -0.16f}, Hex(0x2E2A36)));
    m.Add(Blob({0.06f, 0.14f, 0.2f}, 0, 0.05f, rng.Seed(), kRoyalRed).Translate({0, 1.78f, 0.05f}));
    set.Add("kings_knight", m);
    // A long sword raised out to the side, the blade catching the light above the helm.
    Model sword = Block({-0.06f, 0, -0.025f}, {0.06f, 1.25f, 0.025f}, kSteel);
    sword.Add(Slab({{-0.06f, 1.25f}, {0.06f, 1.25f}, {0, 1.42f}}, 0.05f, kSteel));
    // The guard is centred on the origin, with the blade above and grip and pommel below, so the
    // pose turns the sword about its guard.
    sword.Add(Block({-0.26f, -0.05f, -0.06f}, {0.26f, 0.05f, 0.06f}, kGold));
    sword.Add(Block({-0.04f, -0.28f, -0.04f}, {0.04f, -0.05f, 0.04f}, kOakDark));
    sword.Add(Icosphere(0.07f, 0, kGold).Translate({0, -0.31f, 0}));
    // The blade leans 30 degrees toward +X, then 10 toward -Z, and last the guard is moved into
    // place. The grip's middle, 0.165 below the guard, lands near (0.32, 0.91, -0.14), beside the
    // arm's end at (0.36, 0.9, -0.12). The tip reaches a height of about 2.26.
    sword.RotateZ(-30.0f).RotateX(-10.0f).Translate({0.4f, 1.05f, -0.16f});
    set.Add("kings_knight_diff_sword", sword);
    // A big kite shield held out on the left arm, turned so it shows from the front and side.
    Model shield = Slab({{-0.34f, 0.3f},
                         {0.34f, 0.3f},
                         {0.32f, -0.07f},
                         {0.17f, -0.36f},
                         {0, -0.5f},
                         {-0.17f, -0.36f},
                         {-0.32f, -0.07f}},
                        0.08f, kRoyalBlue);
    // The slab's front is at z = -0.04, so the cross stands 0.03 proud of it while its back is
    // sunk in.
    shield.Add(Block({-0.06f, -0.42f, -0.07f}, {0.06f, 0.27f, -0.03f}, kGold));
    shield.Add(Block({-0.3f, 0.0f, -0.07f}, {0.3f, 0.11f, -0.03f}, kGold));
    shield.Add(Block({-0.36f, 0.26f, -0.06f}, {0.36f, 0.33f, 0.04f}, kGold));
    // The lean about the shield's own X axis comes before the turn about Y; swapped, it would tip
    // sideways. The 40 degree turn points the face outward toward -X.
    shield.RotateX(-15.0f).RotateY(40.0f).Translate({-0.5f, 0.98f, -0.14f});
    set.Add("kings_knight_diff_shield", shield);
}

// Table and chairs are modelled at full size and shrunk together, while the goblets are built at
// their final size. Anything standing on the table must therefore use the scaled height.
void RoundTable(MeshSet& set) {
    Rng rng = Rng::For("kings_round_table");
    Model m = Cylinder(0.8f, 0.1f, 14, kOak).Translate({0, 0.62f, 0});
    m.Add(Torus(0.8f, 0.05f, 14, 3, kOakDark).Translate({0, 0.67f, 0}));
    m.Add(Lathe({{0, 0}, {0.35f, 0}, {0.15f, 0.1f}, {0.12f, 0.62f}, {0, 0.62f}}, {kOakDark}, {8}));
    // The polygon is drawn upright and laid flat by the quarter turn. At 0.01 thick and centred on
    // 0.725, it rests exactly on the table top at 0.72.
    m.Add(Slab(RegularPolygon(8, 0.25f, 22.5f), 0.01f, kRoyalRed)
              .RotateX(90.0f)
              .Translate({0, 0.725f, 0}));
    // Chairs round it, high backs out.
    for (int i = 0; i < 5; ++i) {
        // Chairs stand 72 degrees apart, and the 0.3 rad offset turns the whole ring by about 17
        // degrees.
        const float a = kTau * i / 5 + 0.3f;
        Model chair = Block({-0.18f, 0, -0.18f}, {0.18f, 0.4f, 0.18f}, kOak);
        chair.Add(Block({-0.18f, 0.4f, 0.12f}, {0.18f, 1.0f, 0.18f}, kOakDark));
        // Even chairs are red and odd ones blue. With five, the first and last are neighbours and
        // both red.
        chair.Add(
            Block({-0.14f, 0.4f, -0.14f}, {0.14f, 0.44f, 0.12f}, i % 2 ? kRoyalBlue : kRoyalRed));
        // The back is on the chair's +Z side, and turning by 90 minus the angle points it outward:
        // at 17.2 degrees the turn is 72.8, plus a little random spread. At 1.05 out, the seat's
        // front edge is at 0.87, just clear of the table rim at 0.85.
        chair.RotateY(90.0f - glm::degrees(a) + rng.Spread(8.0f))
            .Translate({1.05f * std::cos(a), 0, 1.05f * std::sin(a)});
        m.Add(chair);
    }
    // Small enough for a prop's footprint; the goblet keeps its size.
    m.Scale(0.88f);
    set.Add("kings_round_table", m);
    // A feast on the table: a tall golden goblet in the middle and two more beside it.
    auto cup = [](float size) {
        // The outline goes up the outside, in over the rim and down to 0.32 on the axis, which
        // leaves a hollow. The last colour paints that inner surface red. Scaling from the base
        // keeps the foot at zero.
        return Lathe({{0, 0},
                      {0.14f, 0},
                      {0.05f, 0.05f},
                      {0.04f, 0.18f},
                      {0.16f, 0.28f},
                      {0.17f, 0.42f},
                      {0.12f, 0.42f},
                      {0, 0.32f}},
                     {kGold, kGold, kGoldDark, kGold, kGold, kGoldDark, kRoyalRed}, {8})
            .Scale(size);
    };
    // The table top after shrinking, 0.6336. The 0.88 must match the scale given to the table, or
    // the cups float or sink.
    const float top = 0.72f * 0.88f;
    Model goblet = cup(1.7f).Translate({0, top, 0});
    // The smaller cups stand about 0.46 from the centre and reach 0.19 further, inside the
    // shrunken top's radius of 0.704.
    goblet.Add(cup(1.1f).Translate({0.42f, top, -0.18f}));
    goblet.Add(cup(1.1f).Translate({-0.36f, top, 0.28f}));
    set.Add("kings_round_table_diff_goblet", goblet);
}

void Catapult(MeshSet& set) {
    Rng rng = Rng::For("kings_catapult");
    Model m;
    for (float x : {-0.4f, 0.4f}) {
        m.Add(Plank({x, 0.3f, 0}, {0.12f, 0.12f, 1.5f}, kOak, rng, 1.0f));
        // The turn is about the model's origin, not the post's foot, so the post moves as well as
        // leans: its centre goes from z = -0.1 to about -0.2. That brings its upper end under the
        // crossbeam at y = 1.15, z = -0.2.
        m.Add(Plank({x, 0.72f, -0.1f}, {0.1f, 0.95f, 0.1f}, kOak, rng, 2.0f).RotateX(-8.0f));
        for (float z : {-0.5f, 0.5f}) {
            // A cylinder stands along Y, so it is laid on its side before being moved. The centre
            // height equals the radius, 0.28, which puts the wheel on the ground.
            Model wheel = Cylinder(0.28f, 0.1f, 8, kOakDark)
                              .RotateZ(90.0f)
                              .Translate({x * 1.3f + (x > 0 ? 0.05f : -0.05f), 0.28f, z});
            wheel.Add(Cylinder(0.08f, 0.14f, 6, kSteelDark)
                          .RotateZ(90.0f)
                          .Translate({x * 1.3f + (x > 0 ? 0.07f : -0.07f), 0.28f, z}));
            m.Add(wheel);
        }
    }
    m.Add(Plank({0, 0.3f, 0.5f}, {0.9f, 0.1f, 0.12f}, kOak, rng, 1.0f));
    m.Add(Plank({0, 0.3f, -0.5f}, {0.9f, 0.1f, 0.12f}, kOak, rng, 1.0f));
    m.Add(Plank({0, 1.15f, -0.2f}, {0.95f, 0.12f, 0.12f}, kOakDark, rng, 1.0f));
    // The throwing arm, cocked back, and its bucket.
    Model arm = Block({-0.06f, -0.06f, -0.1f}, {0.06f, 0.06f, 1.3f}, kOak);
    // The arm is modelled level along +Z with its pivot at the origin, and the bucket is fixed
    // near the far end at 1.25. The stone's position depends on that length.
    arm.Add(Lathe({{0, 0}, {0.22f, 0.02f}, {0.24f, 0.16f}, {0.19f, 0.16f}, {0, 0.06f}},
                  {kOakDark, kOakDark, kOak, kOak}, {8})
                .Translate({0, 0.04f, 1.25f}));
    // The arm is raised 28 degrees about its pivot and then carried to the axle's position, which
    // the next line repeats.
    m.Add(arm.RotateX(-28.0f).Translate({0, 0.42f, -0.35f}));
    // Once laid down, the axle extends toward -X from where it is placed, so 0.45 centres its 0.9
    // length.
    m.Add(Cylinder(0.1f, 0.9f, 6, kSteelDark).RotateZ(90.0f).Translate({0.45f, 0.42f, -0.35f}));
    set.Add("kings_catapult", m);
    Model stone = Blob(glm::vec3(0.36f), 1, 0.15f, rng.Seed(), kCastle);
    // This repeats the arm's pose by hand: pivot, plus 1.25 along a 28 degree slope, plus 0.4 up
    // to sit in the bucket. It gives about (0, 1.41, 0.75). A change of pivot, angle or bucket
    // distance must be made here too.
    stone.Translate(glm::vec3(0, 0.42f, -0.35f) +
                    glm::vec3(0, 1.25f * std::sin(glm::radians(28.0f)) + 0.4f,
                              1.25f * std::cos(glm::radians(28.0f))));
    set.Add("kings_catapult_diff_stone", stone);
}

void Tower(MeshSet& set) {
    Rng rng = Rng::For("kings_tower");
    Model m = Lathe(
        {{0, 0}, {1.2f, 0}, {1.05f, 0.5f}, {0.95f, 4.0f}, {1.15f, 4.1f}, {1.15f, 4.4f}, {0, 4.4f}},
        {kCastleDark, kCastle, kCastle, kCastleDark, kCastle, kCastle},
        {10, 0.0f, 0.02f, 0.0f, rng.Seed()});
    // Ten merlons for a ten-sided tower, set on the parapet top at 4.4 and inside its 1.15 lip.
    m.Add(RoundCrenels(1.08f, 4.4f, 10, kCastle));
    m.Add(Lathe({{0, 4.4f}, {0.7f, 4.4f}, {0.65f, 5.1f}, {0, 5.1f}}, {kCastle}, {8}));
    m.Add(Cone(0.95f, 1.6f, 8, kPurple).Translate({0, 5.1f, 0}));
    // Both windows are placed on the front and then turned about the tower's axis, which slides
    // them round the wall. The lower one moves 35 degrees; the upper stays in front, over the
    // balcony.
    for (float y : {1.6f, 2.95f})
        m.Add(Window({0, y, -0.97f}, {0.24f, 0.42f}, kCastleDark, Hex(0xF6D36A))
                  .RotateY(y > 2.0f ? 0.0f : -35.0f));
    m.Add(Door({0, 0.2f, -1.08f}, {0.55f, 0.85f}, kOak, kCastleDark, true));
    // Each step is 0.06 higher, 0.1 narrower and 0.07 nearer the wall. The fourth ends at 0.24,
    // just over the door's foot at 0.2.
    for (int i = 0; i < 4; ++i)  // steps up to the door
        m.Add(Box({0.8f - 0.1f * i, 0.06f, 0.3f}, kCastleDark)
                  .Translate({0, 0.06f * i, -1.25f + 0.07f * i}));
    set.Add("kings_tower", m);
    Model flag = Flag(1.2f, {1.1f, 0.7f}, kOakDark, kGold, rng);
    // The cone's tip is at 5.1 + 1.6 = 6.7, so the pole starts 0.05 inside it.
    flag.Translate({0, 6.65f, 0});
    set.Add("kings_tower_diff_flag", flag);
    // A half-round balcony on brackets under the upper window, with a railing.
    std::vector<glm::vec2> deck;
    // Nine points bound eight equal arcs, both ends included. The posts and handrail below use the
    // same angles, so change all three loops together.
    for (int i = 0; i <= 8; ++i) {
        const float a = 3.14159265f * i / 8;
        // The second coordinate becomes Z in the prism; the minus sign makes the deck bulge
        // forward.
        deck.emplace_back(0.75f * std::cos(a), -0.6f * std::sin(a));
    }
    Model rail = Prism(deck, 0.0f, 0.14f, kCastleDark);
    for (int i = 0; i <= 8; ++i) {
        const float a = 3.14159265f * i / 8;
        // Posts follow a slightly smaller curve than the deck's edge and stand on its top at 0.14.
        rail.Add(Box({0.09f, 0.42f, 0.09f}, kCastle)
                     .Translate({0.7f * std::cos(a), 0.14f, -0.55f * std::sin(a)}));
    }
    std::vector<glm::vec3> top;
    for (int i = 0; i <= 8; ++i) {
        const float a = 3.14159265f * i / 8;
        // The rail bends at each post. Its centre is at 0.6 and its radius 0.06, so it swallows
        // the post tops at 0.56.
        top.emplace_back(0.7f * std::cos(a), 0.6f, -0.55f * std::sin(a));
    }
    rail.Add(Tube(top, {0.06f}, 4, kCastle));
    for (float x : {-0.35f, 0.35f})
        rail.Add(Slab({{0, 0}, {-0.4f, 0}, {0, -0.45f}}, 0.1f, kCastleDark)
                     .RotateY(90.0f)
                     .Translate({x, 0, -0.02f}));
    // The deck's straight back is at z = -0.9, inside the front wall, so no gap opens in the
    // middle.
    rail.Translate({0, 2.5f, -0.9f});
    set.Add("kings_tower_diff_balcony", rail);
}

void SwordStone(MeshSet& set) {
    Rng rng = Rng::For("kings_sword_stone");
    Model m = Blob({0.65f, 0.45f, 0.55f}, 1, 0.15f, rng.Seed(), kCastle).Translate({0, 0.35f, 0});
    m.Add(Blob({0.35f, 0.25f, 0.3f}, 0, 0.15f, rng.Seed(), kCastleDark)
              .Translate({0.5f, 0.12f, 0.25f}));
    // Whatever lies above 0.62 turns green and the rest keeps its colour. The small rock is too
    // low to be reached, and the slot is added afterwards so that it stays dark.
    m.PaintBy([](const glm::vec3& c, const Rgb& old) { return c.y > 0.62f ? Hex(0x7DA24B) : old; });
    m.Add(Block({-0.12f, 0.76f, -0.05f}, {0.12f, 0.8f, 0.05f}, Hex(0x2E2A36)));  // the slot
    set.Add("kings_sword_stone", m);
    // A broad sword with a wide gold guard, standing tall out of the stone.
    Model sword = Block({-0.09f, 0.5f, -0.035f}, {0.09f, 1.65f, 0.035f}, kSteel);
    // The blade below runs from 0.5 to this guard at 1.65. Its lowest part is buried, since the
    // slot's top is at 0.8, and the cut end never shows.
    sword.Add(Block({-0.4f, 1.65f, -0.08f}, {0.4f, 1.78f, 0.08f}, kGold));
    sword.Add(Block({-0.06f, 1.78f, -0.06f}, {0.06f, 2.12f, 0.06f}, kRoyalBlue));
    sword.Add(Icosphere(0.12f, 0, kGold).Translate({0, 2.18f, 0}));
    for (float s : {-1.0f, 1.0f})
        sword.Add(Icosphere(0.07f, 0, kRoyalRed).Translate({s * 0.4f, 1.71f, 0}));
    sword.Add(Icosphere(0.07f, 0, kRoyalRed).Translate({0, 1.71f, -0.08f}));
    // The lean pivots on the origin at ground level, so the guard shifts about 0.12 toward -X.
    sword.RotateZ(4.0f);
    set.Add("kings_sword_stone_diff_sword", sword);
}

void JoustingTent(MeshSet& set) {
    Rng rng = Rng::For("kings_jousting_tent");
    // The third colour, gold, belongs to the sloping eave between wall and roof, and it also marks
    // the faces the striping must leave alone.
    Model m = Lathe({{0, 0}, {0.95f, 0}, {0.95f, 1.0f}, {1.05f, 1.05f}, {0.2f, 1.9f}, {0, 1.95f}},
                    {kRoyalRed, kRoyalRed, kGold, kRoyalRed, kRoyalRed}, {12, 0.0f, 0.01f});
    // Stripes round the walls and the roof.
    m.PaintBy([](const glm::vec3& c, const Rgb& old) {
        if (old == kGold) return old;
        // The angle becomes a stripe number from -6 to 6, one per side of the twelve-sided tent.
        // Adding 100 keeps it positive, and being even it does not swap the colours: 0.5 gives
        // 100, pale, and -0.5 gives 99, red.
        const float a = std::atan2(c.z, c.x) / kTau * 12.0f;
        return static_cast<int>(std::floor(a + 100.0f)) % 2 ? kRoyalRed : Hex(0xF6F1E4);
    });
    // Scalloped valance under the eave.
    for (int i = 0; i < 12; ++i) {
        // The half step puts each scallop midway between two multiples of 30 degrees. The first is
        // at 15 degrees and is turned 75 to face outward.
        const float a = kTau * (i + 0.5f) / 12;
        m.Add(Slab({{-0.24f, 0}, {0.24f, 0}, {0, -0.18f}}, 0.03f, kGold)
                  .RotateY(90.0f - glm::degrees(a))
                  .Translate({1.02f * std::cos(a), 1.03f, 1.02f * std::sin(a)}));
    }
    m.Add(Slab({{-0.3f, 0}, {0.3f, 0}, {0.18f, 0.85f}, {-0.18f, 0.85f}}, 0.04f, Hex(0x2E2A36))
              .Translate({0, 0, -0.95f}));
    // The shake comes before the pole is added, so the pole stays straight and the pennant's own
    // pole lines up with it.
    m.Wobble(glm::vec3(0.015f), rng.Seed());
    m.Add(Cylinder(0.04f, 2.3f, 5, kOakDark));
    // Pennant and shield are scaled by the same 0.95 at their end; all three must agree.
    m.Scale(0.95f);
    set.Add("kings_jousting_tent", m);
    // This short piece overlaps the tent pole, which ends at 2.3, and the thicker one above it, so
    // the joint is closed.
    Model pennant = Cylinder(0.03f, 0.2f, 5, kOakDark).Translate({0, 2.2f, 0});
    pennant.Add(Cylinder(0.035f, 0.45f, 5, kOakDark).Translate({0, 2.3f, 0}));
    pennant.Add(Slab({{0, 0}, {0.6f, -0.08f}, {1.15f, -0.24f}, {0.6f, -0.36f}, {0, -0.5f}}, 0.05f,
                     kRoyalBlue)
                    .RotateY(-25.0f)
                    .Translate({0.03f, 2.72f, 0}));
    pennant.Add(Icosphere(0.09f, 0, kGold).Translate({0, 2.77f, 0}));
    pennant.Scale(0.95f);
    set.Add("kings_jousting_tent_diff_pennant", pennant);
    Model shield = Slab({{-0.25f, 0.2f},
                         {0.25f, 0.2f},
                         {0.23f, -0.05f},
                         {0.12f, -0.26f},
                         {0, -0.36f},
                         {-0.12f, -0.26f},
                         {-0.23f, -0.05f}},
                        0.06f, kGold);
    // The blue field is smaller but 0.02 thicker than the gold slab, so it shows 0.01 proud on
    // both faces and leaves a gold rim.
    shield.Add(Slab({{-0.2f, 0.16f},
                     {0.2f, 0.16f},
                     {0.18f, -0.04f},
                     {0.1f, -0.22f},
                     {0, -0.3f},
                     {-0.1f, -0.22f},
                     {-0.18f, -0.04f}},
                    0.08f, kRoyalBlue));
    // The post's foot is at -0.75. Enlarged by 1.45 and raised by 1.09 it comes to about 0.002, so
    // it stands on the ground; those three numbers go together.
    shield.Add(Box({0.06f, 0.7f, 0.06f}, kOakDark).Translate({0, -0.75f, 0.05f}));
    // Hung big on its post beside the door, out past the tent's wall.
    shield.Scale(1.45f).RotateY(-25.0f).Translate({0.78f, 1.09f, -1.0f}).Scale(0.95f);
    set.Add("kings_jousting_tent_diff_shield", shield);
}

}  // namespace

// The one function here visible outside the file. Each builder makes its own generator from its
// object's name, so a new or moved call does not disturb the random shapes of the others.
void BuildKingsMeshes(MeshSet& set) {
    Castle(set);
    Throne(set);
    Knight(set);
    RoundTable(set);
    Catapult(set);
    Tower(set);
    SwordStone(set);
    JoustingTent(set);
}

}  // namespace meshkit
