/*
 * Checks how an island's ground and the ring mesh get their shape and colour. The Base tests push
 * palettes into an island built by the fixture: UpdateBase draws one noise offset, lifts the top
 * cap by noise, recolours the three meshes and swaps the bottom to suit the biome. The random
 * generator is shared state, so tests that call UpdateBase seed it first, which also makes draw
 * counts and offsets predictable. The later tests load palettes from a scratch folder, alone and
 * as part of the whole game data, and measure the ring mesh triangle by triangle.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/noise.h"
#include "engine/physics/mesh_collider.h"
#include "game/data/island_layers.h"
#include "game/generation/game_data.h"
#include "game/generation/island_color_palette.h"
#include "game/generation/mesh_circle.h"
#include "tests/game/generation/generation_fixture.h"
#include "tests/game/generation/island_fixture.h"

using engine::Color;
using twin::Biome;
using twin::IslandBase;
using twin::IslandColorPalette;
using twin::RandomManager;

namespace {

// Gives the tests short access to the island held in parts. The tests index palettes by position
// and rely on the order: 0 is snow, 1 is desert, 2 is forest.
class Base : public gen_test::IslandTest {
protected:
    IslandBase& base() { return *parts.base; }
    std::shared_ptr<IslandColorPalette> Snow() { return palettes[0]; }
};

// A top cap with vertices on, above and below the rim plane, on and off the noise lattice.
std::shared_ptr<engine::Mesh> ReliefTop() {
    auto m = std::make_shared<engine::Mesh>();
    // The tests read these vertices by index, so their order matters: 0 lies on the rim plane, 2
    // below it, and 1, 3 and 4 above it. The first four have whole x and z, which puts them on the
    // noise lattice when noiseSize is 1 and the offset is 0; only vertex 4 falls between lattice
    // points.
    m->vertices = {{0, 0, 0}, {1, 0.2f, 1}, {2, -0.1f, 0}, {3, 0.5f, 2}, {0.37f, 0.8f, 1.61f}};
    m->triangles = {0, 1, 2, 2, 3, 4};
    m->RecalculateBounds();
    return m;
}

TEST_F(Base, ReliefRaisesOnlyWhatStandsAboveTheRim) {
    // ReliefTop builds a new mesh on each call, so the expected values below come from an
    // untouched copy. Both the live mesh and top_vertices_original are replaced, because the cap
    // would otherwise be reshaped from the heights of the fixture's own ground.
    base().TopMesh()->vertices = ReliefTop()->vertices;
    base().TopMesh()->triangles = ReliefTop()->triangles;
    base().top_vertices_original = ReliefTop()->vertices;
    auto palette = Snow();
    palette->noiseSize = 1;
    base().palette = palette;
    base().noise_offset = 0;
    base().UpdateTopShape();

    const std::vector<glm::vec3>& v = base().TopMesh()->vertices;
    EXPECT_EQ(v[0].y, 0.0f);   // on the rim plane: never moved
    EXPECT_EQ(v[2].y, -0.1f);  // below it: never moved
    // On the lattice the noise is 0.5, so 0.6 with its lift: 0.2 + 0.6 - 0.5.
    EXPECT_FLOAT_EQ(v[1].y, 0.3f);
    // The same lattice value as for vertex 1: 0.5 + 0.6 - 0.5 = 0.6.
    EXPECT_FLOAT_EQ(v[3].y, 0.6f);
    // Off the lattice there is no value to work out by hand, so the noise is asked for and the
    // height and colour are checked against it. The inequality makes sure this vertex really tests
    // something other than the lattice value.
    const float n = base().GetNoise(ReliefTop()->vertices[4], *palette);
    EXPECT_NE(n, 0.6f);
    EXPECT_FLOAT_EQ(v[4].y, 0.8f + n - 0.5f);
    EXPECT_EQ(v[4].x, 0.37f);
    EXPECT_EQ(base().TopMesh()->colors[4], Color::Lerp(palette->tapa_bottom, palette->tapa_top, n));
    EXPECT_EQ(base().TopMesh()->colors[1],
              Color::Lerp(palette->tapa_bottom, palette->tapa_top, 0.6f));
    // The bounds must be recomputed after the lift. Vertex 3 ends at 0.6, and vertex 4 may end
    // above or below that depending on its noise, hence the max.
    EXPECT_FLOAT_EQ(base().TopMesh()->bounds().max().y, std::max(0.6f, v[4].y));
}

TEST_F(Base, NoiseStaysWithinZeroAndOneAndReadsOnlyTheHorizontalCoordinates) {
    auto palette = Snow();
    // UpdateBase scales its draw by 3000, so the last offset stands for the far end of that range,
    // where float coordinates are coarsest.
    for (float offset : {0.0f, 17.3f, 2999.9f}) {
        base().noise_offset = offset;
        for (float x = -6; x <= 6; x += 0.7f) {
            const float n = base().GetNoise({x, 0, x * 0.5f}, *palette);
            EXPECT_GE(n, 0.1f - 1e-6f);  // the lift keeps the floor at 0.1
            EXPECT_LE(n, 1.0f);
            // Height 5 instead of 0 must give the very same value, or a vertex's own height would
            // change how far it is lifted.
            EXPECT_EQ(n, base().GetNoise({x, 5, x * 0.5f}, *palette));
        }
    }
}

TEST_F(Base, UpdateBaseDrawsOnceAndTheSameSeedGivesTheSameReliefNeverAccumulating) {
    RandomManager::StartRandomSeeded(12);
    base().UpdateBase(Snow());
    EXPECT_EQ(Draws(), 1);
    EXPECT_FLOAT_EQ(base().noise_offset, 3000.0f * Sample(12, 1));
    const std::vector<glm::vec3> first = base().TopMesh()->vertices;

    RandomManager::StartRandomSeeded(99);
    base().UpdateBase(Snow());
    RandomManager::StartRandomSeeded(12);
    base().UpdateBase(Snow());
    EXPECT_EQ(base().TopMesh()->vertices, first);
    // The flat test ground stays flat however often it is reshaped.
    for (const glm::vec3& v : first)
        EXPECT_EQ(v.y, 0.0f);
}

// One authored vertex colour and the palette colour it should become. The expected colour is a
// function, so it is worked out from the palette the test builds; lambdas without captures convert
// to this pointer type.
struct RockCase {
    const char* name;
    Color weight;
    Color (*expected)(const IslandColorPalette&);
};

// The weights act as shares of their sum: green 0.2 alone is 0.2 / 0.2 = 1, so it gives base_top
// in full. Black has a sum of zero and no shares to take, which is why it needs a fallback.
const RockCase kRock[] = {
    {"GreenIsBaseTop", {0, 1, 0}, [](const IslandColorPalette& p) { return p.base_top; }},
    {"RedIsBaseMiddle", {1, 0, 0}, [](const IslandColorPalette& p) { return p.base_middle; }},
    {"BlueIsBaseBottom", {0, 0, 1}, [](const IslandColorPalette& p) { return p.base_bottom; }},
    {"RedAndBlueIsHalfway",
     {1, 0, 1},
     [](const IslandColorPalette& p) { return Color::Lerp(p.base_middle, p.base_bottom, 0.5f); }},
    {"OnlyTheProportionCounts",
     {0, 0.2f, 0},
     [](const IslandColorPalette& p) { return p.base_top; }},
    {"GreenAndRedIsHalfway",
     {0.5f, 0.5f, 0},
     [](const IslandColorPalette& p) { return Color::Lerp(p.base_top, p.base_middle, 0.5f); }},
    {"BlackFallsBackToBaseTop", {0, 0, 0}, [](const IslandColorPalette& p) { return p.base_top; }},
};

class RockColours : public ::testing::TestWithParam<RockCase> {};

TEST_P(RockColours, WeightsPickThePaletteColours) {
    IslandColorPalette p;
    p.base_top = {0.2f, 0.7f, 0.3f, 1};
    p.base_middle = {0.6f, 0.4f, 0.2f, 1};
    // An alpha below 1 shows that alpha is blended along with the other channels: red and blue in
    // equal parts should give (1 + 0.5) / 2 = 0.75.
    p.base_bottom = {0.1f, 0.1f, 0.5f, 0.5f};
    const Color got = IslandBase::GetColor(GetParam().weight, p);
    const Color want = GetParam().expected(p);
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
    EXPECT_FLOAT_EQ(got.a, want.a);
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores, and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Weights, RockColours, ::testing::ValuesIn(kRock),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Base, MiddleAndBottomAreRecolouredFromTheirAuthoredWeights) {
    auto forest = palettes[2];
    RandomManager::StartRandomSeeded(1);
    base().UpdateBase(Snow());
    base().UpdateBase(forest);  // the second palette must not read the first one's colours
    for (const Color& c : base().MiddleMesh()->colors)
        EXPECT_EQ(c, forest->base_middle);  // the middle band is authored red
    for (const Color& c : base().BottomMesh()->colors)
        EXPECT_EQ(c, forest->base_bottom);  // the forest bottom is authored blue
}

TEST_F(Base, TheBottomFollowsThePalettesBiome) {
    RandomManager::StartRandomSeeded(1);
    base().UpdateBase(Snow());
    // A Ref turns false once its object is destroyed, so holding one to the old bottom lets the
    // test see it go. The check comes after a world frame, since the old object need not vanish
    // inside UpdateBase.
    engine::Ref<engine::GameObject> snow = base().current_base;
    ASSERT_TRUE(snow);
    EXPECT_EQ(snow->name(), "bottom_snow");
    EXPECT_EQ(snow->parent(), &base().gameObject());

    base().UpdateBase(palettes[1]);
    world.Frame(0.02f);
    EXPECT_FALSE(snow);
    ASSERT_TRUE(base().current_base);
    EXPECT_EQ(base().current_base->name(), "bottom_desert");

    // No single biome: the current bottom stays, the noise is drawn all the same.
    auto odd = gen_test::Palette("odd", Biome::snow | Biome::forest);
    // Held across the call to prove that the very same object survives, not a rebuilt one of the
    // same kind. The draw count is compared with its value just before, as the two earlier updates
    // have drawn already.
    engine::Ref<engine::GameObject> desert = base().current_base;
    engine::LogCapture log;
    const long long before = Draws();
    base().UpdateBase(odd);
    world.Frame(0.02f);
    EXPECT_TRUE(desert);
    EXPECT_EQ(base().current_base, desert);
    EXPECT_EQ(Draws(), before + 1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "no bottom for the biome of palette 'odd'"));
}

TEST_F(Base, ScaleStretchesTopAndMiddleAcrossAndTheBottomEveryWay) {
    RandomManager::StartRandomSeeded(1);
    base().UpdateBase(Snow());
    // The factor is radius / 6. The bottom is a child of the base and inherits its stretch in x
    // and z, so it adds only the missing y: for radius 12, (2, 1, 2) times (1, 2, 1) is (2, 2, 2).
    // The base keeps y at 1, so the relief does not grow with the radius.
    for (auto [radius, k] : {std::pair{12.0f, 2.0f}, {6.0f, 1.0f}, {3.0f, 0.5f}}) {
        base().SetScale(radius);
        EXPECT_EQ(base().transform().localScale(), glm::vec3(k, 1, k));
        EXPECT_EQ(base().current_base->transform().localScale(), glm::vec3(1, k, 1));
        EXPECT_EQ(base().current_base->transform().lossyScale(), glm::vec3(k));
    }
}

TEST_F(Base, LoadedMeshesAreNeverEditedAndTheGroundIsTheTopCap) {
    twin::IslandFactory::Meshes meshes;
    meshes.top = gen_test::FlatGround(7);
    // Without a vertex above the rim plane the relief would leave the cap as it was, and the check
    // that the island's own mesh differs from the loaded one could not pass.
    meshes.top->vertices[40].y = 0.5f;  // a raised inner vertex
    meshes.middle = gen_test::StandingBox({12, 1, 12});
    meshes.bottom_snow = meshes.bottom_desert = meshes.bottom_forest =
        gen_test::StandingBox({10, 2, 10}, {0, 1, 0});
    // Copies by value, taken before Build: comparing through the shared pointers later would only
    // compare each mesh with itself.
    const engine::Mesh top = *meshes.top, middle = *meshes.middle, bottom = *meshes.bottom_snow;
    twin::IslandParts other = twin::IslandFactory::Build(world, nullptr, meshes, palettes);
    world.Frame(0.02f);
    RandomManager::StartRandomSeeded(3);
    other.base->UpdateBase(Snow());
    EXPECT_NE(other.base->TopMesh()->vertices, top.vertices);
    EXPECT_EQ(meshes.top->vertices, top.vertices);
    EXPECT_EQ(meshes.top->colors, top.colors);
    EXPECT_EQ(meshes.middle->colors, middle.colors);
    EXPECT_EQ(meshes.bottom_snow->colors, bottom.colors);

    auto* ground = other.base->GetComponent<engine::MeshCollider>();
    ASSERT_TRUE(ground);
    // A convex collider would wrap the cap in its hull and cover the hollows. Sharing the island's
    // own top mesh, not the loaded one, keeps the ground in step with the relief that is seen.
    EXPECT_FALSE(ground->convex);
    EXPECT_EQ(ground->sharedMesh.get(), other.base->TopMesh());
    EXPECT_EQ(other.base->gameObject().layer(), twin::IslandLayers::kGround);
    other.base->ToggleCollision(false);
    EXPECT_FALSE(ground->enabled());
    other.base->ToggleCollision(true);
    EXPECT_TRUE(ground->enabled());
}

TEST_F(Base, APreviewPaletteRecoloursEveryFrameWithoutReshaping) {
    RandomManager::StartRandomSeeded(1);
    base().UpdateBase(Snow());
    const std::vector<glm::vec3> shape = base().TopMesh()->vertices;
    // Setting the field is enough: the next frame adopts it as the palette and recolours. The draw
    // count staying at 1 shows that no new noise offset was taken.
    base().test_palette = palettes[2];
    world.Frame(0.02f);
    EXPECT_EQ(base().palette, palettes[2]);
    EXPECT_EQ(base().TopMesh()->vertices, shape);
    EXPECT_EQ(base().MiddleMesh()->colors.front(), palettes[2]->base_middle);
    EXPECT_EQ(Draws(), 1);
}

// The palettes file.
class PaletteFile : public gen_test::ScratchTest {
protected:
    // A valid entry, which a test spoils by changing or erasing one field. The colours cover the
    // accepted spellings: six digits, eight digits with alpha, and lower case.
    static nlohmann::json Entry(const std::string& name, const std::string& biome) {
        return {{"name", name},
                {"tapa_top", "#F7FAFD"},
                {"tapa_bottom", "#D3E3F080"},
                {"base_top", "#E2ECF5"},
                {"base_middle", "#8f9db3"},
                {"base_bottom", "#9ED4EC"},
                {"noiseSize", 0.25},
                {"bioma", biome}};
    }
};

TEST_F(PaletteFile, GoodEntriesLoadBadOnesAreLeftOutNamingTheField) {
    nlohmann::json list = nlohmann::json::array();
    list.push_back(Entry("ice", "snow"));
    auto badColour = Entry("bad_colour", "desert");
    // Five digits, so neither the six-digit form nor the eight-digit one.
    badColour["base_top"] = "#12345";
    list.push_back(badColour);
    list.push_back(Entry("wrong_biome", "ocean"));
    auto noBiome = Entry("no_biome", "snow");
    noBiome.erase("bioma");
    list.push_back(noBiome);
    list.push_back(Entry("ice", "forest"));
    auto negative = Entry("flat", "forest");
    negative["noiseSize"] = -1;
    list.push_back(negative);
    dir.Write("island_palettes.json", list.dump());

    twin::AssetReport report;
    IslandColorPalette::List loaded = IslandColorPalette::Load("island_palettes.json", report);
    // Entries 0 and 5 survive. An unreadable colour, an unknown or missing biome, or a name
    // already taken drops the entry, while a bad noiseSize only falls back to its default. For a
    // repeated name the first entry wins, so "ice" stays snow.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->name, "ice");
    EXPECT_EQ(loaded[0]->bioma, Biome::snow);
    EXPECT_EQ(loaded[0]->tapa_bottom, *Color::FromHex("#D3E3F080"));
    EXPECT_FLOAT_EQ(loaded[0]->noiseSize, 0.25f);
    EXPECT_EQ(loaded[1]->name, "flat");
    EXPECT_FLOAT_EQ(loaded[1]->noiseSize, 0.2f);  // a bad value keeps the default
    EXPECT_FALSE(report.HasFatal());

    std::vector<std::string> messages;
    for (const twin::AssetProblem& p : report.Problems())
        messages.push_back(p.Message());
    // Matches the start of a message only. The index in each path is the position in the file, not
    // in the loaded list: "flat" is loaded[1] but is reported as $[5].
    auto has = [&](const std::string& text) {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const std::string& m) { return m.rfind(text, 0) == 0; });
    };
    EXPECT_TRUE(has("island_palettes.json: $[1].base_top: expected a colour")) << messages[0];
    EXPECT_TRUE(has("island_palettes.json: $[2].bioma: "));
    EXPECT_TRUE(has("island_palettes.json: $[3].bioma: missing field"));
    EXPECT_TRUE(has("island_palettes.json: $[4].name: another palette is called \"ice\""));
    EXPECT_TRUE(has("island_palettes.json: $[5].noiseSize: "));
}

TEST_F(PaletteFile, AMissingOrBrokenFileIsAWarningAndTheGameDataStillLoads) {
    gen_test::DataSet data;
    data.Write(dir);
    {
        // Each load has its own capture in its own block, so the warning of one load cannot
        // satisfy the check of the next.
        engine::LogCapture log;
        std::string error;
        ASSERT_TRUE(twin::LoadGameData(error)) << error;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 "island_palettes.json: $: file not found; islands use plain"));
        EXPECT_TRUE(IslandColorPalette::Registered().empty());
    }
    // Cut off in the middle of a value, so the parser fails before any entry can be looked at.
    dir.Write("island_palettes.json", "[{\"name\": ");
    {
        engine::LogCapture log;
        std::string error;
        ASSERT_TRUE(twin::LoadGameData(error)) << error;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "island_palettes.json"));
    }
    // Here the list sits under a "palettes" key, where the earlier test used a bare array; both
    // forms load. The inner braces become a JSON array because their elements are objects, not
    // pairs of a key and a value.
    dir.Write("island_palettes.json",
              nlohmann::json{{"palettes", {Entry("a", "snow"), Entry("b", "desert")}}}.dump());
    std::string error;
    ASSERT_TRUE(twin::LoadGameData(error)) << error;
    ASSERT_EQ(IslandColorPalette::Registered().size(), 2u);
    EXPECT_EQ(IslandColorPalette::Registered()[1]->bioma, Biome::desert);
    // The registered palettes are static and ClearInstances does not reset them, so they are
    // emptied here to keep them out of later tests.
    IslandColorPalette::SetRegistered({});
}

TEST(MeshCircle, TheRingClosesWithTwoTrianglesPerSideAllFacingOneWay) {
    for (int sides : {3, 10, 32}) {
        twin::MeshCircle circle;
        circle.sides = sides;
        circle.radius = 2;
        circle.w = 0.5f;
        circle.gap = 0.25f;
        auto mesh = circle.BuildMesh();
        ASSERT_EQ(mesh->vertices.size(), 2u * sides);
        ASSERT_EQ(mesh->triangles.size(), 6u * sides);
        for (int i = 0; i < sides; ++i) {
            // The inner ring fills the first half of the vertices and the outer ring the second.
            // The outer radius is radius - gap = 1.75, and the inner one lies w further in, at
            // 1.25.
            EXPECT_NEAR(glm::length(mesh->vertices[i]), 1.25f, 1e-5f);
            EXPECT_NEAR(glm::length(mesh->vertices[sides + i]), 1.75f, 1e-5f);
        }
        // Every edge is shared by two triangles or lies on a rim: no hole, no overlap.
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        float area = 0;
        for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
            const uint32_t a = mesh->triangles[t], b = mesh->triangles[t + 1],
                           c = mesh->triangles[t + 2];
            for (auto [p, q] : {std::pair{a, b}, {b, c}, {c, a}})
                ++edges[{std::min(p, q), std::max(p, q)}];
            const glm::vec3 n = glm::cross(mesh->vertices[b] - mesh->vertices[a],
                                           mesh->vertices[c] - mesh->vertices[a]);
            // A positive y means the triangle faces up; half of it is the triangle's area seen
            // from above, which the sum collects.
            EXPECT_GT(n.y, 0.0f) << "triangle " << t / 3 << " of " << sides;
            area += n.y * 0.5f;
        }
        int rims = 0;
        for (auto& [edge, count] : edges) {
            EXPECT_LE(count, 2);
            rims += count == 1;
        }
        // Each rim has one edge per side. With 3 sides, 6 triangles have 18 edge uses: 6 on the
        // rims and 12 from 6 shared edges.
        EXPECT_EQ(rims, 2 * sides);
        // Area of a regular polygon with corners at distance 1; it grows with the square of the
        // radius, so the ring is the difference of two. For 3 sides that is about 1.299 * 1.5 =
        // 1.949.
        const float polygon = 0.5f * sides * std::sin(2 * 3.14159265f / sides);
        EXPECT_NEAR(area, polygon * (1.75f * 1.75f - 1.25f * 1.25f), 1e-3f);
    }
    twin::MeshCircle bad;
    // Two sides enclose no area. The result is still a mesh that can be dereferenced, only without
    // triangles, and a warning names the count.
    bad.sides = 2;
    engine::LogCapture log;
    EXPECT_TRUE(bad.BuildMesh()->triangles.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "MeshCircle: sides 2"));
}

}  // namespace
