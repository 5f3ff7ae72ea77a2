/*
 * Checks how a placed object becomes a difference: which of its parts can vary, how one is chosen,
 * how it is drawn in two views and how a tap on it is reported. A test builds a template, has the
 * generator place a copy, then calls SelectDiff, after which come RandomizeVairant where parts
 * should vary and UpdateCollidersForDiff where taps matter. RandomManager is shared state: its
 * seed and draw count let a test predict the choice by recomputing the same samples. The tap tests
 * go on to push touches through input, camera and physics, and collect what
 * WorldObject::OnDiffTapped reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "game/data/input_toggler.h"
#include "game/data/island_layers.h"
#include "tests/game/generation/island_fixture.h"

using twin::IslandGenerator;
using twin::IslandLayers;
using twin::RandomManager;
using twin::WorldObject;

namespace {

// Used both to seed RandomManager and to recompute its samples with Sample(), so the two sequences
// match draw for draw.
constexpr int kSeed = 777;

class Differences : public gen_test::IslandTest {
protected:
    void SetUp() override {
        IslandTest::SetUp();
        // The base class setup has to run first because it builds the island parts this call
        // writes to. Radius 6 stays within the flat ground, which reaches 7 each way.
        PrepareIsland(6);
    }
    // A copy placed by the generator (variant parts collected, layers set).
    WorldObject* Place(std::unique_ptr<engine::GameObject> t) {
        // The catalog takes the template; the pointer kept here is the template's WorldObject and
        // serves only as the one-entry pool. Callers get the copy on the island instead, the last
        // one in the list, or null when the island is empty.
        WorldObject* wo = Add(std::move(t));
        RandomManager::StartRandomSeeded(kSeed);
        Run(gen().PlaceObjects(false, IslandGenerator::Pool{wo}));
        return island().objects.empty() ? nullptr : island().objects.back().Get();
    }
    // A snowman with three variant parts (any case of "diff"), a terrain patch and a "diff"
    // child without a collider.
    static std::unique_ptr<engine::GameObject> Snowman() {
        auto t = gen_test::MakeProp("snowman", {1, 2, 1});
        gen_test::AddPart(*t, "snowman_diff_hat", {0.5f, 0.3f, 0.5f}, {0, 2, 0}, true);
        gen_test::AddPart(*t, "snowman_DIFF_nose", {0.3f, 0.3f, 0.4f}, {0, 1.5f, 0.5f}, true);
        gen_test::AddPart(*t, "Diff_scarf", {1.1f, 0.2f, 1.1f}, {0, 1.2f, 0}, true);
        gen_test::AddPart(*t, "snowman_ter", {1.5f, 0.05f, 1.5f}, {}, false);
        gen_test::AddPart(*t, "snowman_diff_shadow", {1, 0.01f, 1}, {}, false);
        return t;
    }
    static engine::GameObject* Child(WorldObject* wo, const char* name) {
        engine::Transform* t = wo->transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    }
    // Checks the whole hierarchy rather than the part's own flag, so a part under an inactive
    // parent does not count as tappable.
    static bool Tappable(engine::GameObject* o) {
        auto* c = o->GetComponent<engine::Collider>();
        return c && c->enabled() && o->activeInHierarchy();
    }
};

TEST_F(Differences, VariantPartsAreTheDiffChildrenWithAMeshCollider) {
    WorldObject* snowman = Place(Snowman());
    ASSERT_TRUE(snowman);
    EXPECT_TRUE(snowman->hasChildren);
    // Five parts were added but three qualify: "snowman_ter" lacks "diff" in its name and
    // "snowman_diff_shadow" has no collider. The list keeps the order in which the parts were
    // added, so the hat is at 0 and the scarf at 2.
    ASSERT_EQ(snowman->diffChildrenList.size(), 3u);
    EXPECT_EQ(snowman->diffChildrenList[0]->gameObject().name(), "snowman_diff_hat");
    EXPECT_EQ(snowman->diffChildrenList[2]->gameObject().name(), "Diff_scarf");
    // The dictionary pairs a part's collider with whether it has been chosen, and nothing is
    // chosen before SelectDiff.
    for (const auto& [collider, chosen] : snowman->diffChildrenDict)
        EXPECT_FALSE(chosen);

    // Without children: nothing is collected.
    WorldObject* plain = Place(gen_test::MakeProp("rock"));
    EXPECT_FALSE(plain->hasChildren);
    EXPECT_TRUE(plain->diffChildrenList.empty());

    // A "diff" child without a collider marks variant parts but never offers a difference.
    auto t = gen_test::MakeProp("sign");
    gen_test::AddPart(*t, "sign_diff_board", {0.5f, 0.5f, 0.1f}, {0, 1, 0}, false);
    WorldObject* sign = Place(std::move(t));
    EXPECT_TRUE(sign->hasChildren);
    EXPECT_TRUE(sign->diffChildrenList.empty());
    // With hasChildren set, SelectDiff does not fall back to the object itself as it does for a
    // plain rock, so an empty part list means no difference at all.
    EXPECT_FALSE(sign->StillHasFreeDifferences());
    EXPECT_EQ(sign->SelectDiff(), nullptr);
}

TEST_F(Differences, APlainDifferenceIsDrawnInOneViewAndFoundInBoth) {
    // This seeds engine::Random, a different source from the RandomManager whose draws are counted
    // below.
    engine::Random::SeedForTests(3);
    WorldObject* rock = Place(gen_test::MakeProp("rock"));
    auto* renderer = rock->GetComponent<engine::MeshRenderer>();
    auto material = engine::Material::Create();
    renderer->SetSharedMaterial(material);
    // Placement may already have drawn, so the count is compared with this value and not with
    // zero.
    const long long draws = Draws();
    ASSERT_TRUE(rock->StillHasFreeDifferences());
    EXPECT_EQ(rock->SelectDiff(), rock);
    EXPECT_EQ(Draws(), draws);  // no variant parts: no draw
    EXPECT_TRUE(rock->_isDiff);
    EXPECT_FALSE(rock->StillHasFreeDifferences());

    engine::GameObject* seen = Child(rock, "subObj");
    engine::GameObject* other = Child(rock, "subObj2");
    ASSERT_TRUE(seen && other);
    // The object's own renderer gives way to two child copies, one per view, and until Show only
    // one of them is drawn.
    EXPECT_FALSE(renderer->enabled());
    auto* seenRenderer = seen->GetComponent<engine::MeshRenderer>();
    auto* otherRenderer = other->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(seenRenderer->enabled());
    EXPECT_FALSE(otherRenderer->enabled());
    EXPECT_TRUE(seen->layer() == IslandLayers::kDiffViewA ||
                seen->layer() == IslandLayers::kDiffViewB);
    // On the object, sharing its mesh and materials.
    EXPECT_EQ(seen->transform().position(), rock->transform().position());
    EXPECT_EQ(seen->transform().rotation(), rock->transform().rotation());
    EXPECT_EQ(seen->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(seen->GetComponent<engine::MeshFilter>()->sharedMesh,
              rock->GetComponent<engine::MeshFilter>()->sharedMesh);
    EXPECT_EQ(otherRenderer->sharedMaterial(), material);

    auto mat = engine::Material::Create();
    auto mat2 = engine::Material::Create();
    rock->Show(mat, mat2);
    EXPECT_EQ(seenRenderer->sharedMaterial(), mat);
    EXPECT_EQ(otherRenderer->sharedMaterial(), mat2);
    EXPECT_TRUE(otherRenderer->enabled());
    EXPECT_NE(seen->layer(), other->layer());
    // The layers differ and "seen" is on one of the two view layers, so a matching sum proves that
    // "other" is on the remaining one.
    EXPECT_EQ(seen->layer() + other->layer(), IslandLayers::kDiffViewA + IslandLayers::kDiffViewB);

    // At the end of the level every renderer takes the level's material.
    auto end = engine::Material::Create();
    rock->SetMaterial(end);
    for (auto* r : rock->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_EQ(r->sharedMaterial(), end);
}

TEST_F(Differences, TheViewOfADifferenceIsNotSeeded) {
    // The same seeded island shows its difference in either view over many runs.
    bool seenA = false, seenB = false;
    // Place restarts RandomManager with the same seed on each pass, so a change of layer has to
    // come from another source. The loop stops once both views have turned up, with 40 passes as
    // the limit.
    for (int i = 0; i < 40 && !(seenA && seenB); ++i) {
        WorldObject* rock = Place(gen_test::MakeProp("rock"));
        rock->SelectDiff();
        int layer = Child(rock, "subObj")->layer();
        seenA |= layer == IslandLayers::kDiffViewA;
        seenB |= layer == IslandLayers::kDiffViewB;
        gen().Clear();
        world.Frame(0.02f);
    }
    EXPECT_TRUE(seenA && seenB);
}

TEST_F(Differences, OneChosenVariantPartIsTheOnlyTappableThingOthersHideByTheirDraws) {
    WorldObject* snowman = Place(Snowman());
    // Seeding again after placement restarts the sequence and its count, so the draw made by
    // SelectDiff is sample 1.
    RandomManager::StartRandomSeeded(kSeed);
    WorldObject* diff = snowman->SelectDiff();
    ASSERT_TRUE(diff);
    EXPECT_EQ(Draws(), 1);
    // The cast truncates, turning a sample in [0, 1) into an index from 0 to 2: 0.7 gives 2.1 and
    // so part 2.
    const int chosen = static_cast<int>(3 * gen_test::IslandTest::Sample(kSeed, 1));
    EXPECT_EQ(&diff->gameObject(), &snowman->diffChildrenList[chosen]->gameObject());
    EXPECT_FALSE(diff->SetScale());  // its start-up leaves its scale alone
    EXPECT_TRUE(diff->_isDiff);
    EXPECT_FALSE(snowman->_isDiff);
    EXPECT_TRUE(snowman->StillHasFreeDifferences());

    snowman->RandomizeVairant();
    EXPECT_EQ(Draws(), 3);  // the two unchosen parts draw, the chosen one does not
    snowman->UpdateCollidersForDiff();

    // Sample 1 went to SelectDiff, so the unchosen parts use samples 2 and 3 in list order. If
    // part 1 is chosen, part 0 reads sample 2 and part 2 reads sample 3; the chosen part skips the
    // increment.
    int sample = 2;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& part = snowman->diffChildrenList[i]->gameObject();
        if (i == chosen) {
            EXPECT_TRUE(Tappable(&part));
            EXPECT_TRUE(part.activeSelf());
            continue;
        }
        const bool hidden = gen_test::IslandTest::Sample(kSeed, sample++) < 0.5f;
        EXPECT_EQ(part.activeSelf(), !hidden) << part.name();
        // An unchosen part loses its collider even when it stays visible, otherwise it could take
        // the tap.
        EXPECT_FALSE(part.GetComponent<engine::Collider>()->enabled()) << part.name();
    }
    EXPECT_FALSE(snowman->GetComponent<engine::Collider>()->enabled());

    // Each part yields one difference; then none is left.
    EXPECT_TRUE(snowman->SelectDiff());
    EXPECT_TRUE(snowman->SelectDiff());
    EXPECT_FALSE(snowman->StillHasFreeDifferences());
    EXPECT_EQ(snowman->SelectDiff(), nullptr);
}

TEST_F(Differences, OnlyDifferencesKeepTheirCollidersBoxesIncluded) {
    auto boxed = gen_test::MakeProp("ice");
    // Leaves the box as the only enabled collider, so the check on "a" shows that a difference
    // keeps a collider that is not a mesh.
    boxed->GetComponent<engine::MeshCollider>()->SetEnabled(false);
    boxed->AddComponent<engine::BoxCollider>()->isTrigger = true;
    WorldObject* a = Place(std::move(boxed));
    WorldObject* b = Place(gen_test::MakeProp("rock"));
    a->SelectDiff();
    a->UpdateCollidersForDiff();
    b->UpdateCollidersForDiff();
    EXPECT_TRUE(a->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(b->GetComponent<engine::MeshCollider>()->enabled());
}

// Taps through a camera looking down at the island, as a player's finger arrives.
class DifferenceTaps : public Differences {
protected:
    engine::Camera* camera = nullptr;
    std::vector<WorldObject*> found;
    // OnDiffTapped is static and outlives the test, while the handler captures this fixture. The
    // scoped connection ends the subscription with the fixture, and being declared last it is
    // destroyed before "found".
    engine::ScopedConnection connection;

    void SetUp() override {
        Differences::SetUp();
        engine::Screen::SetSize(400, 400);
        // Injected touches take effect through this update, so a test has to run a frame after
        // injecting one.
        world.SetInputHook([] { engine::Input::Current().Update(); });
        engine::GameObject* eye = world.CreateGameObject("camera");
        eye->transform().SetPosition({0, 80, 0});
        // The view runs straight down the Y axis, so Z serves as the up vector; Y would be
        // parallel to the view and leave the roll undefined.
        eye->transform().LookAt({0, 0, 0}, {0, 0, 1});
        camera = eye->AddComponent<engine::Camera>();
        connection =
            WorldObject::OnDiffTapped.Subscribe([this](WorldObject* w) { found.push_back(w); });
    }
    // Aims at the centre of the collider's bounds, since these meshes stand on their pivot and a
    // 2-unit rock has its centre 1 above it. The object needs a collider, enabled or not.
    glm::vec2 ScreenOf(const engine::GameObject& o) const {
        glm::vec3 p =
            camera->WorldToScreenPoint(o.GetComponent<engine::Collider>()->bounds().center);
        return {p.x, p.y};
    }
    // The two phases go into separate frames so that the press and the release are each seen by an
    // input update.
    void TapOn(const engine::GameObject& o) {
        const glm::vec2 p = ScreenOf(o);
        engine::Input::Current().InjectTouch(0, engine::TouchPhase::Began, p);
        world.Frame(0.02f);
        engine::Input::Current().InjectTouch(0, engine::TouchPhase::Ended, p);
        world.Frame(0.02f);
    }
};

TEST_F(DifferenceTaps, ATapOnADifferenceReportsItOnceAndOnlyWhileInputIsAllowed) {
    WorldObject* rock = Place(gen_test::MakeProp("rock", glm::vec3(2)));
    rock->SelectDiff();
    rock->UpdateCollidersForDiff();

    // Proves that the screen point hits the rock, so the empty result below comes from blocked
    // input and not from a missed tap.
    ASSERT_EQ(physics->PickObject(ScreenOf(rock->gameObject())), &rock->gameObject());
    twin::InputToggler::Allow_input(false);
    TapOn(rock->gameObject());
    EXPECT_TRUE(found.empty());
    // A refused tap must not use up the difference: the collider stays on and the same rock can be
    // found later.
    EXPECT_TRUE(rock->GetComponent<engine::Collider>()->enabled());

    twin::InputToggler::Allow_input(true);
    TapOn(rock->gameObject());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], rock);
    EXPECT_FALSE(rock->GetComponent<engine::Collider>()->enabled());
    TapOn(rock->gameObject());
    EXPECT_EQ(found.size(), 1u);  // found already: its collider is off
}

TEST_F(DifferenceTaps, TheChosenPartIsReportedNotItsObjectAndPlainPropsAreNotTappable) {
    auto t = gen_test::MakeProp("snowman", {1, 2, 1});
    // Seen from above, the hat covers the body and the centre of the base. Whichever part is
    // chosen, the other colliders have to be off; with the base chosen, the ray would otherwise
    // stop at the hat.
    gen_test::AddPart(*t, "snowman_diff_hat", {2, 0.5f, 2}, {0, 2, 0}, true);
    gen_test::AddPart(*t, "snowman_diff_base", {3, 0.2f, 3}, {0, 0, 0}, true);
    WorldObject* snowman = Place(std::move(t));
    WorldObject* plain = Place(gen_test::MakeProp("rock", glm::vec3(2)));
    // Height 5 puts the rock between the camera at 80 and the ground at 0, so the null pick below
    // shows that its collider is off.
    plain->transform().SetPosition({4, 5, 4});
    WorldObject* diff = snowman->SelectDiff();
    snowman->UpdateCollidersForDiff();
    plain->UpdateCollidersForDiff();

    EXPECT_EQ(physics->PickObject(ScreenOf(plain->gameObject())), nullptr);
    TapOn(plain->gameObject());
    EXPECT_TRUE(found.empty());
    // The snowman's own collider is off: the finger reaches the part.
    EXPECT_EQ(physics->PickObject(ScreenOf(diff->gameObject())), &diff->gameObject());
    TapOn(diff->gameObject());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], diff);
}

}  // namespace
