// The island flying in and out, its satellite rocks and the pins that follow the generated
// island, on the real frame loop with explicit frame deltas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/mesh.h"
#include "engine/core/random.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "game/generation/island.h"
#include "game/generation/island_color_palette.h"
#include "game/generation/island_generator.h"
#include "game/generation/island_motion_builder.h"
#include "game/generation/island_movement.h"
#include "game/generation/island_position_to_radius.h"
#include "game/generation/island_properties.h"
#include "game/generation/island_satellite.h"
#include "game/generation/island_satellite_manager.h"
#include "game/generation/pin_to_generated_island.h"
#include "rig_fixture.h"

namespace camera_test {
namespace {

using twin::Biome;
using twin::IslandMovement;
using twin::IslandSatellite;
using twin::IslandSatelliteManager;

// ---- Flying in and out ------------------------------------------------------------------------

class MovementTest : public WorldTest {
protected:
    // The base SetUp goes first because the lines after it use the world. A linear curve makes
    // progress equal to the share of time elapsed, and the closing Step lets the component take
    // its starting height before a test looks at it.
    void SetUp() override {
        WorldTest::SetUp();
        island = world->CreateGameObject("Island");
        movement = island->AddComponent<IslandMovement>();
        movement->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        Step();
    }
    // Runs a routine just started to its end; the game time that took.
    double RunToEnd(const engine::RoutineHandle& h) {
        const double start = GameTime();
        // The limit of 60 game seconds turns a routine that never finishes into a failed check
        // instead of a hung test run.
        while (h.Running() && GameTime() - start < 60.0)
            Step();
        EXPECT_FALSE(h.Running()) << "never ended";
        return GameTime() - start;
    }

    engine::GameObject* island = nullptr;
    IslandMovement* movement = nullptr;
};

// Runs a routine of another component, as the level loop does with OnIn and OnOut.
class Host : public engine::ComponentOf<Host> {};

TEST_F(MovementTest, TheIslandStartsBelowRisesToTheCentreAndLeavesUpwardInTwoSecondsEach) {
    EXPECT_EQ(island->transform().position(), glm::vec3(0.0f, -30.0f, 0.0f));
    // Moves the island off the axis, so the later checks can tell that the flight changes y alone.
    island->transform().SetPosition({3, -30, 4});
    Host* host = world->CreateGameObject("loop")->AddComponent<Host>();

    engine::RoutineHandle in = host->StartRoutine(movement->OnIn());
    EXPECT_FALSE(movement->is_in);
    // A routine can only end on a frame, so the measured time may miss two seconds by a frame or
    // so.
    EXPECT_NEAR(RunToEnd(in), 2.0, 2 * kDt);
    EXPECT_TRUE(movement->is_in);
    EXPECT_EQ(island->transform().position(), glm::vec3(3.0f, 0.0f, 4.0f)) << "x and z stay";

    movement->GoOut();
    EXPECT_FALSE(movement->is_in) << "false from the moment it starts to leave";
    // The flight must still be under way after 100 steps and finished after 125, which brackets
    // its two seconds without counting frames exactly.
    Step(100);
    EXPECT_LT(island->transform().position().y, 30.0f);
    Step(25);
    EXPECT_EQ(island->transform().position(), glm::vec3(3.0f, 30.0f, 4.0f));
    EXPECT_FALSE(movement->is_in);
}

TEST_F(MovementTest, AnOvershootingCurveCarriesTheIslandPastItsMarkAndBack) {
    // The curve peaks at 1.1 before settling at 1. Rising from -30 to 0, that peak puts the island
    // at -30 + 30 * 1.1 = 3, so the interpolation must not clamp its factor to 1.
    movement->curve = engine::AnimationCurve({{0, 0, 0, 0}, {0.7f, 1.1f, 0, 0}, {1, 1, 0, 0}});
    movement->GoIn();
    float highest = -100.0f;
    for (int i = 0; i < 130; ++i) {
        Step();
        highest = std::max(highest, island->transform().position().y);
    }
    // The margin covers frames that fall on either side of the peak rather than on it.
    EXPECT_NEAR(highest, 0.1f * 30.0f, 0.2f) << "not clamped to the centre";
    EXPECT_FLOAT_EQ(island->transform().position().y, 0.0f);
    EXPECT_TRUE(movement->is_in);
}

TEST_F(MovementTest, AZeroDurationLandsAtOnce) {
    // With no duration there is no elapsed fraction to compute, so a single step has to give the
    // final height and set is_in.
    movement->duration = 0;
    movement->GoIn();
    Step();
    EXPECT_FLOAT_EQ(island->transform().position().y, movement->center_Y);
    EXPECT_TRUE(movement->is_in);
}

// ---- Satellite rocks -------------------------------------------------------------------------

std::shared_ptr<twin::IslandColorPalette> TestPalette() {
    auto p = std::make_shared<twin::IslandColorPalette>();
    p->bioma = Biome::forest;
    // Every slot gets a different colour, so a rock painted from the wrong slot fails the
    // comparison.
    p->tapa_top = engine::Color(0.2f, 0.7f, 0.2f);
    p->tapa_bottom = engine::Color(0.4f, 0.6f, 0.2f);
    p->base_top = engine::Color(0.6f, 0.5f, 0.4f);
    p->base_middle = engine::Color(0.5f, 0.35f, 0.25f);
    p->base_bottom = engine::Color(0.3f, 0.25f, 0.25f);
    return p;
}

// Builds a rock outside the world for the manager to copy. Its mesh is pure red, which the
// satellites read as a weight rather than a finished colour, and its biome decides when it may be
// picked. It is set up while still mutable, then handed over as const so that later code cannot
// alter the shared original.
std::shared_ptr<const engine::GameObject> RockTemplate(const std::string& name, Biome biome) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate(name);
    t->AddComponent<engine::MeshFilter>()->sharedMesh =
        engine::MeshBuilder::Box(glm::vec3(0.5f), engine::Color(1, 0, 0));
    t->AddComponent<IslandSatellite>()->biome = biome;
    return std::shared_ptr<const engine::GameObject>(std::move(t));
}

class SatelliteTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A fixed seed makes the random counts, starts and placements repeat, so the statistical
        // checks do not pass on one run and fail on the next.
        engine::Random::SeedForTests(20240611u);
        pivot = world->CreateGameObject("pivot_y");
        islandObject = world->CreateGameObject("Island");
        island = islandObject->AddComponent<twin::Island>();
        island->radius = 5;
        island->palette = TestPalette();
        base = islandObject->CreateChild("island_base");
        manager = islandObject->AddComponent<IslandSatelliteManager>();
        // The manager's references are filled in before the first Step, so it never runs a frame
        // without them.
        manager->island_base = base;
        manager->pivot_y = pivot;
        manager->container = islandObject;
        Step();
    }

    // Returns the rocks still alive, in the manager's order. Entries whose rock has been destroyed
    // are skipped, so the result can be shorter than currentRocas. The pointers should not be kept
    // across a call that replaces the rocks.
    std::vector<IslandSatellite*> Rocks() const {
        std::vector<IslandSatellite*> out;
        for (const auto& r : manager->currentRocas) {
            if (r) out.push_back(r.Get());
        }
        return out;
    }
    // World height at which the rock comes to rest. It is worked out from the base each time
    // because several tests move the base while the rocks are chasing it.
    static float RestingHeight(const IslandSatellite& rock) {
        return rock.island_base->transform().position().y + rock.relativePosition.y;
    }

    engine::GameObject* pivot = nullptr;
    engine::GameObject* islandObject = nullptr;
    engine::GameObject* base = nullptr;
    twin::Island* island = nullptr;
    IslandSatelliteManager* manager = nullptr;
};

TEST_F(SatelliteTest, TwoThreeOrFourRocksWithChancesOfAThirdFourNinthsAndTwoNinths) {
    manager->islaRocas = {RockTemplate("a", Biome::forest), RockTemplate("b", Biome::forest)};
    std::map<size_t, int> counts;
    const int runs = 1800;
    for (int i = 0; i < runs; ++i) {
        // Each call replaces the previous set, so the size counted next belongs to this run alone.
        manager->AddSatellites(Biome::forest);
        ++counts[Rocks().size()];
        if (i % 50 == 0) Step();  // let the cleared rocks go
    }
    // This comes before the lookups below, because operator[] on a map would add a missing count
    // and hide the gap.
    EXPECT_EQ(counts.size(), 3u) << "only 2, 3 or 4 rocks";
    // Binomial spread at 1800 runs is about 0.012; allow four times that.
    EXPECT_NEAR(counts[2] / double(runs), 1.0 / 3.0, 0.05);
    EXPECT_NEAR(counts[3] / double(runs), 4.0 / 9.0, 0.05);
    EXPECT_NEAR(counts[4] / double(runs), 2.0 / 9.0, 0.05);
}

TEST_F(SatelliteTest, RocksComeOnlyFromTheExactBiomeInPoolOrderFromARandomStart) {
    // The rock marked for both snow and forest must be left out when snow is asked for: the biome
    // has to be equal, and sharing a flag is not enough.
    manager->islaRocas = {RockTemplate("snow0", Biome::snow),
                          RockTemplate("forest0", Biome::forest),
                          RockTemplate("both", Biome::snow | Biome::forest),
                          RockTemplate("snow1", Biome::snow), RockTemplate("snow2", Biome::snow)};
    manager->negativeRotation = true;
    const std::vector<std::string> pool{"snow0", "snow1", "snow2"};
    std::map<std::string, int> firsts;
    for (int run = 0; run < 60; ++run) {
        manager->AddSatellites(Biome::snow);
        std::vector<IslandSatellite*> rocks = Rocks();
        ASSERT_GE(rocks.size(), 2u);
        const std::string& first = rocks[0]->gameObject().name();
        // Looks for the template's name inside the rock's name, so text added around it when the
        // rock is copied would not matter.
        auto at = std::find_if(pool.begin(), pool.end(), [&](const std::string& n) {
            return first.find(n) != std::string::npos;
        });
        ASSERT_NE(at, pool.end()) << first << " is not a snow-only rock";
        ++firsts[*at];
        const size_t a = static_cast<size_t>(at - pool.begin());
        for (size_t i = 0; i < rocks.size(); ++i) {
            // The picks go round the pool from the first one. Starting at snow2 the order is
            // snow2, snow0, snow1, and a fourth rock would be snow2 again.
            EXPECT_NE(rocks[i]->gameObject().name().find(pool[(a + i) % pool.size()]),
                      std::string::npos);
            EXPECT_EQ(rocks[i]->biome, Biome::snow);
            EXPECT_TRUE(rocks[i]->negativeRotation) << "copied from the manager";
            EXPECT_EQ(rocks[i]->transform().parent(), &islandObject->transform());
            EXPECT_FLOAT_EQ(rocks[i]->radius, 5.0f);
        }
        Step();
    }
    EXPECT_EQ(firsts.size(), 3u) << "every start in the pool occurs";
}

TEST_F(SatelliteTest, ABiomeWithoutRocksLeavesTheIslandAloneWithAWarning) {
    manager->islaRocas = {RockTemplate("snow0", Biome::snow)};
    engine::LogCapture log;
    // No rock carries the desert biome, so nothing may be created, and the warning has to name the
    // biome that was asked for.
    manager->AddSatellites(Biome::desert);
    EXPECT_TRUE(Rocks().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "desert"));
}

TEST_F(SatelliteTest, ClearingToleratesRocksDestroyedElsewhere) {
    manager->islaRocas = {RockTemplate("a", Biome::forest)};
    manager->AddSatellites(Biome::forest);
    std::vector<IslandSatellite*> rocks = Rocks();
    ASSERT_GE(rocks.size(), 2u);
    // Destroys a rock behind the manager's back. After the step its list still has an entry for
    // it, which clearing must cope with.
    world->Destroy(&rocks[0]->gameObject());
    Step();
    manager->ClearSatellites();
    manager->ClearSatellites();  // twice in one frame is harmless
    Step();
    EXPECT_TRUE(Rocks().empty());
    // Children are counted as well because Rocks() reads only the manager's list and would look
    // empty even if rock objects had been left on the island.
    EXPECT_EQ(islandObject->transform().childCount(), 1) << "only the base is left";
    manager->AddSatellites(Biome::forest);
    EXPECT_GE(Rocks().size(), 2u);
}

TEST_F(SatelliteTest, ANewRockStartsSixtyBelowItsPlaceAndRisesIntoIt) {
    manager->islaRocas = {RockTemplate("a", Biome::forest)};
    // A base away from zero shows that the rocks rise to a height relative to it and not to a
    // fixed world height.
    base->transform().SetPosition({0, -7, 0});
    manager->AddSatellites(Biome::forest);
    Step();
    for (IslandSatellite* rock : Rocks()) {
        // The rock has already climbed for one frame, hence the margin of 1 around -60.
        EXPECT_NEAR(rock->transform().position().y - RestingHeight(*rock), -60.0f, 1.0f);
        const float d = glm::length(
            glm::vec2(rock->transform().localPosition().x, rock->transform().localPosition().z));
        // Rocks stand 2.5 outside the island's radius, give or take 0.5: with radius 5 that is 7
        // to 8 from the centre, measured in the horizontal plane only.
        EXPECT_GE(d, 5 + 2.5f - 0.5f - 1e-3f);
        EXPECT_LE(d, 5 + 2.5f + 0.5f + 1e-3f);
        EXPECT_GE(rock->relativePosition.y, -3.0f);
        EXPECT_LE(rock->relativePosition.y, 0.0f);
    }
    Step(300);
    for (IslandSatellite* rock : Rocks()) {
        EXPECT_NEAR(rock->transform().position().y, RestingHeight(*rock), 0.05f);
    }
}

TEST_F(SatelliteTest, ARockNeverSitsMoreThanTwoAboveItsPlaceHoweverFastTheIslandFalls) {
    manager->islaRocas = {RockTemplate("a", Biome::forest)};
    manager->AddSatellites(Biome::forest);
    Step(400);
    for (int i = 0; i < 60; ++i) {
        // The base drops 10 units a frame, much faster than a rock drifts, so without the cap the
        // gap would keep growing. The 400 steps before this let the rocks settle, so the gap
        // measured comes from the fall alone.
        base->transform().SetPosition({0, -10.0f * static_cast<float>(i), 0});
        Step();
        for (IslandSatellite* rock : Rocks()) {
            ASSERT_LE(rock->transform().position().y - RestingHeight(*rock), 2.0f + 1e-3f)
                << "frame " << i;
        }
    }
    // It lags above while falling, then catches up once the island stops.
    IslandSatellite* rock = Rocks().front();
    // The gap must also be noticeable. A rock simply glued to its place would pass the upper limit
    // but fail here.
    EXPECT_GT(rock->transform().position().y - RestingHeight(*rock), 1.0f);
    Step(300);
    EXPECT_NEAR(rock->transform().position().y, RestingHeight(*rock), 0.05f);
}

TEST_F(SatelliteTest, AQuarterTurnOfTheViewDragsEachRockAlongThenItDriftsBack) {
    manager->islaRocas = {RockTemplate("a", Biome::forest)};
    for (bool negative : {false, true}) {
        SCOPED_TRACE(negative ? "negativeRotation" : "with the turn");
        manager->negativeRotation = negative;
        manager->AddSatellites(Biome::forest);
        Step(400);
        std::vector<IslandSatellite*> rocks = Rocks();
        for (IslandSatellite* r : rocks) {
            // DeltaAngle gives the short signed difference, so angles of 359 and 1 count as 2
            // apart and not 358.
            ASSERT_NEAR(engine::DeltaAngle(r->myRot, r->currentRot), 0.0f, 0.05f) << "settled";
        }
        // The turn is added to the present yaw because the second pass starts from the view the
        // first one left turned.
        const float yaw = pivot->transform().eulerAngles().y;
        pivot->transform().SetRotation(engine::AngleAxis(yaw + 90.0f, glm::vec3(0, 1, 0)));
        Step();
        for (IslandSatellite* r : rocks) {
            // One frame of drifting back has already happened.
            const float moved = engine::DeltaAngle(r->myRot, r->currentRot);
            // The rocks are carried 90 degrees with the view, or 90 against it when
            // negativeRotation is set. The margin of 3 leaves room for the first frame of drift.
            EXPECT_NEAR(moved, negative ? -90.0f : 90.0f, 3.0f);
            const glm::vec3 local = r->transform().localPosition();
            // The place around the island is relativePosition turned about the vertical axis by
            // currentRot. Only x and z are compared, since the height follows its own motion.
            const glm::vec3 want =
                engine::AngleAxis(r->currentRot, glm::vec3(0, 1, 0)) * r->relativePosition;
            EXPECT_NEAR(glm::distance(glm::vec2(local.x, local.z), glm::vec2(want.x, want.z)), 0.0f,
                        1e-3f);
        }
        float last = 90.0f;
        for (int i = 0; i < 120; ++i) {
            Step();
            const float off = std::fabs(engine::DeltaAngle(rocks[0]->myRot, rocks[0]->currentRot));
            // The offset may shrink or stay, never grow. Because it is an absolute value, a swing
            // through zero to the other side would appear as growth and fail.
            ASSERT_LE(off, last + 1e-3f) << "drifts back without swinging past, frame " << i;
            last = off;
        }
        Step(300);
        for (IslandSatellite* r : rocks) {
            EXPECT_NEAR(engine::DeltaAngle(r->myRot, r->currentRot), 0.0f, 0.05f);
        }
    }
}

TEST_F(SatelliteTest, RocksTakeThePaletteFromTheirWeightColoursOnTheirOwnMesh) {
    const twin::IslandColorPalette& p = *island->palette;
    struct Case {
        engine::Color weight, want;
        const char* what;
    };
    // Red and green blend the two rock colours: equal parts give the halfway point, so the red
    // channel goes from 0.3 and 0.5 to 0.4. With no weight the result falls back to the bottom
    // rock colour instead of black.
    const Case cases[] = {
        {{1, 0, 0}, p.base_middle, "red: the middle rock colour"},
        {{0, 1, 0}, p.base_bottom, "green: the bottom rock colour"},
        {{0, 0, 1}, p.tapa_top, "blue: the top cap colour"},
        {{0.5f, 0.5f, 0}, engine::Color::Lerp(p.base_bottom, p.base_middle, 0.5f), "red and green"},
        {{0, 0, 0}, p.base_bottom, "no weight at all"},
    };
    for (const Case& c : cases) {
        const engine::Color got = IslandSatellite::GetColor(c.weight, p);
        EXPECT_NEAR(got.r, c.want.r, 1e-5f) << c.what;
        EXPECT_NEAR(got.g, c.want.g, 1e-5f) << c.what;
        EXPECT_NEAR(got.b, c.want.b, 1e-5f) << c.what;
    }

    std::shared_ptr<const engine::GameObject> rock = RockTemplate("a", Biome::forest);
    // Keeps hold of the template's mesh so it can be compared after the rocks have been painted.
    const std::shared_ptr<engine::Mesh> shared =
        rock->GetComponent<engine::MeshFilter>()->sharedMesh;
    manager->islaRocas = {rock};
    manager->AddSatellites(Biome::forest);
    for (IslandSatellite* r : Rocks()) {
        const auto& mesh = r->GetComponent<engine::MeshFilter>()->sharedMesh;
        // Painting writes into the mesh's colours. If a rock shared the template's mesh, its
        // weights would be overwritten and the next rock would read finished colours as weights.
        ASSERT_NE(mesh, shared) << "a private copy";
        ASSERT_FALSE(mesh->colors.empty());
        for (const engine::Color& c : mesh->colors)
            EXPECT_EQ(c, p.base_middle);
    }
    // The template must still be pure red after its copies were painted.
    for (const engine::Color& c : shared->colors)
        EXPECT_EQ(c, engine::Color(1, 0, 0));
}

TEST_F(SatelliteTest, TheAuthoredRocksCoverEveryBiomeAndLookLikeTheirPalette) {
    manager->islaRocas = twin::IslandMotionBuilder::BuildRockTemplates();
    for (Biome biome : {Biome::snow, Biome::desert, Biome::forest}) {
        manager->AddSatellites(biome);
        EXPECT_GE(Rocks().size(), 2u) << twin::BiomeName(biome);
        Step();
    }
    // Their tops read as the top cap, their undersides as the bottom rock.
    IslandSatellite* r = Rocks().front();
    const engine::Mesh& mesh = *r->GetComponent<engine::MeshFilter>()->sharedMesh;
    // Vertices and colours run in parallel, so the index of the highest or lowest vertex also
    // finds its colour.
    const auto top = std::max_element(mesh.vertices.begin(), mesh.vertices.end(),
                                      [](auto& a, auto& b) { return a.y < b.y; });
    const auto bottom = std::min_element(mesh.vertices.begin(), mesh.vertices.end(),
                                         [](auto& a, auto& b) { return a.y < b.y; });
    EXPECT_EQ(mesh.colors[top - mesh.vertices.begin()], island->palette->tapa_top);
    EXPECT_EQ(mesh.colors[bottom - mesh.vertices.begin()], island->palette->base_bottom);
}

// ---- Pins --------------------------------------------------------------------------------------

TEST_F(WorldTest, APinFollowsTheGeneratedIslandAndReportsItsScaledRadius) {
    engine::GameObject* islandObject = world->CreateGameObject("Island");
    islandObject->AddComponent<twin::Island>();
    auto* generator = islandObject->AddComponent<twin::IslandGenerator>();
    // The turn and the offset make the pin use the island's whole transform. The local point (1,
    // 2, 0) becomes (0, 2, -1) after the quarter turn and ends at (2, -28, 3).
    islandObject->transform().SetPositionAndRotation({2, -30, 4},
                                                     engine::AngleAxis(90.0f, glm::vec3(0, 1, 0)));

    engine::GameObject* pinObject = world->CreateGameObject("pinned");
    // The object stays inactive while it is put together, so neither component becomes active
    // before its fields and the link to the pin are set.
    pinObject->SetActive(false);
    auto* pin = pinObject->AddComponent<twin::PinToGeneratedIsland>();
    pin->posOffset = {1, 2, 0};
    pin->radiusScale = 2;
    engine::GameObject* child = pinObject->CreateChild("marker");
    auto* toRadius = child->AddComponent<twin::IslandPositionToRadius>();
    toRadius->toPosition = {0, 0.5f, 1};
    toRadius->pin = pin;
    pinObject->SetActive(true);
    int pinned = 0;
    std::vector<float> radii;
    // The connections last as long as these variables, so both must stay in scope until the final
    // check.
    engine::ScopedConnection a = pin->onPinned.Subscribe([&] { ++pinned; });
    engine::ScopedConnection b =
        pin->onPinnedRadius.Subscribe([&](float r) { radii.push_back(r); });
    Step();

    twin::IslandProperties props;
    props.radius = 4.5f;
    generator->AnnounceIsland(props);
    // Announcing reaches the pin directly: the counter has already moved without a step.
    EXPECT_EQ(pinned, 1);
    // The reported radius is 4.5 * 2 = 9. The child then multiplies its toPosition by it, so (0,
    // 0.5, 1) gives the local position (0, 4.5, 9).
    ASSERT_EQ(radii, std::vector<float>{9.0f});
    const glm::vec3 want = islandObject->transform().TransformPoint({1, 2, 0});
    EXPECT_NEAR(glm::distance(pinObject->transform().position(), want), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(child->transform().localPosition(), glm::vec3(0, 4.5f, 9)), 0.0f,
                1e-5f);

    // The island flies in; the pin comes along.
    islandObject->transform().SetPosition({2, 0, 4});
    // No new announcement is made here; the pin follows the moved island during an ordinary step.
    Step();
    EXPECT_NEAR(glm::distance(pinObject->transform().position(),
                              islandObject->transform().TransformPoint({1, 2, 0})),
                0.0f, 1e-4f);

    // Disabled, it no longer listens.
    pin->SetEnabled(false);
    generator->AnnounceIsland(props);
    // The count stays at 1 from the first announcement, so disabling the pin was enough to stop it
    // reacting.
    EXPECT_EQ(pinned, 1);
}

}  // namespace
}  // namespace camera_test
