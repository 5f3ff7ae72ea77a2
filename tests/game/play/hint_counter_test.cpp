/*
 * Drives the hint button and the marker it puts into the world. The first fixture wires a
 * HintCounter by hand to an icon, five dot images, two prefab templates and an island with two
 * differences, then the tests click it and read back stored hints, dot colours, the hinted object
 * and the spend flash. A click starts a hint and blocks further input until FindDiff receives the
 * hinted object. The second fixture needs just a world, where it checks how a HintEffect circles,
 * follows and finally disappears with its target.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/mesh.h"
#include "engine/platform/pref_store.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/image.h"
#include "game/generation/currency.h"
#include "game/generation/island.h"
#include "game/generation/world_object.h"
#include "game/play/hint_counter.h"
#include "game/play/hint_effect.h"
#include "tests/engine/ui/ui_fixture.h"

using twin::Currency;
using twin::HintCounter;
using twin::HintEffect;
using twin::WorldObject;

namespace {

// A hint button built the way the scene builds it, on a small island of two differences.
struct HintButton : twin_test::UiWorld {
    HintCounter* counter = nullptr;
    engine::Image* icon = nullptr;
    // The fixture owns both templates and the counter receives plain pointers into them, so they
    // have to stay alive while a test clicks.
    std::unique_ptr<engine::GameObject> dotTemplate = engine::GameObject::CreateTemplate("dot");
    std::unique_ptr<engine::GameObject> markerTemplate =
        engine::GameObject::CreateTemplate("marker");
    twin::Island* island = nullptr;
    std::vector<WorldObject*> diffs;

    void SetUp() override {
        UiWorld::SetUp();
        // A new in-memory store for each test, so hints spent in one test cannot leak into the
        // next.
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
        engine::GameObject* canvas = MakeCanvas("hud");
        counter = MakeRect(canvas, "counter", {0, 0}, {10, 10})->AddComponent<HintCounter>();
        engine::GameObject* button = MakeRect(canvas, "button", {300, -200}, {120, 120});
        icon = MakeImage(button, "icon", {0, 0}, {100, 100})->GetComponent<engine::Image>();
        counter->icon = icon;
        dotTemplate->AddComponent<engine::RectTransform>()->sizeDelta = glm::vec2(16);
        dotTemplate->AddComponent<engine::Image>();
        counter->dot_prefab = dotTemplate.get();
        markerTemplate->AddComponent<HintEffect>();
        counter->hint_effect_prefab = markerTemplate->GetComponent<HintEffect>();
        counter->color_normal = engine::Color(1, 1, 1, 1);
        counter->color_activated = engine::Color(0.5f, 0.5f, 0.5f, 0.8f);
        for (int i = 0; i < 5; ++i) {
            // The names dot0 to dot4 are four characters long, which is how SpendEffects tells
            // these fixed dots from the flash.
            counter->points_image.emplace_back(
                MakeImage(&icon->gameObject(), "dot" + std::to_string(i), {0, 0}, {16, 16})
                    ->GetComponent<engine::Image>());
        }
        island = world.CreateGameObject("island")->AddComponent<twin::Island>();
        for (const char* name : {"a", "b"}) {
            auto* wo = world.CreateGameObject(name)->AddComponent<WorldObject>();
            diffs.push_back(wo);
            island->differences.emplace_back(wo);
        }
        counter->island = island;
        // A frame runs once the references above are in place, so the tests start from a counter
        // that has been through the world's loop.
        Step();
    }
    std::vector<float> DotAlphas() const {
        std::vector<float> out;
        for (auto& d : counter->points_image)
            out.push_back(d->color.a);
        return out;
    }
    // Finds the flashes among the icon's children by name. The prefix test together with a length
    // of 3 accepts exactly "dot", the template's name, so renaming the template would make this
    // list come back empty.
    std::vector<engine::GameObject*> SpendEffects() const {
        std::vector<engine::GameObject*> out;
        for (auto& c : icon->gameObject().children()) {
            if (c->name().rfind("dot", 0) == 0 && c->name().size() == 3) out.push_back(c.get());
        }
        return out;
    }
};

TEST_F(HintButton, TheDotsShowTheHintsHeldAndASpendFlashesTheLastLitOne) {
    Currency::Hints(3);
    counter->UpdateCounter();
    // Lit dots take color_normal with alpha 1, the two beyond the three held hints drop to alpha
    // 0.2.
    EXPECT_EQ(DotAlphas(), (std::vector<float>{1, 1, 1, 0.2f, 0.2f}));

    // Index 2 is the last lit dot when three hints are held. Moving it to an odd place lets the
    // flash's position prove which dot it was copied from.
    counter->points_image[2]->GetComponent<engine::RectTransform>()->anchoredPosition = {12, 34};
    counter->OnClick();
    EXPECT_EQ(Currency::Hints(), 2);
    std::vector<engine::GameObject*> flashes = SpendEffects();
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->GetComponent<engine::RectTransform>()->anchoredPosition,
              glm::vec2(12, 34));
    // Two lit dots left, in the running hint's colour.
    EXPECT_EQ(DotAlphas(), (std::vector<float>{0.8f, 0.8f, 0.2f, 0.2f, 0.2f}));
    EXPECT_EQ(icon->color, counter->color_activated);
    Step(20);
    EXPECT_TRUE(SpendEffects().empty()) << "the flash outlived its duration";
}

TEST_F(HintButton, AHintPicksARemainingDifferenceAndOnlyThatFindEndsIt) {
    Currency::Hints(5);
    // Leaves a single candidate, so the pick is predictable. The object behind diffs[0] still
    // exists in the world and can serve as the wrong find below.
    island->differences.erase(island->differences.begin());  // only "b" is left to find
    for (int i = 0; i < 5; ++i) {
        counter->OnClick();
        ASSERT_EQ(counter->current_diff.Get(), diffs[1]);
        // A find that does not match current_diff must leave the hint running and input blocked.
        // The matching find then clears current_diff and unblocks input, which the next click
        // depends on.
        counter->FindDiff(diffs[0]);  // not the hinted one
        EXPECT_FALSE(counter->allow_input);
        counter->FindDiff(diffs[1]);
        EXPECT_TRUE(counter->allow_input);
        EXPECT_FALSE(counter->current_diff);
        // The marker is looked for after a frame has passed, not straight after the find.
        Step();
        EXPECT_TRUE(world.FindObjectsOfType<HintEffect>().empty());
    }
    // Five rounds cost exactly five hints, so neither the wrong find nor the right one changes the
    // balance.
    EXPECT_EQ(Currency::Hints(), 0);
}

// Angles are measured from straight up, so sine gives x and cosine gives y. The first dot sits at
// -60 degrees, or (-86.6, 25) with the values set here, and the others follow in steps of 148 / 5
// = 29.6 degrees. The fifth therefore lands at 58.4 degrees, one step short of 88.
TEST_F(HintButton, TheDotsArcOverTheIcon) {
    counter->h = 100;
    counter->v = 50;
    counter->PlacePoints();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const float a = glm::radians(-60.0f + 148.0f / 5.0f * i);
        glm::vec2 p =
            counter->points_image[i]->GetComponent<engine::RectTransform>()->anchoredPosition;
        EXPECT_NEAR(p.x, std::sin(a) * 100, 1e-3f);
        EXPECT_NEAR(p.y, std::cos(a) * 50, 1e-3f);
    }
}

struct Marker : twin_test::UiWorld {};

TEST_F(Marker, OrbitsTheTargetMeshCentreAndRisesOnATriangleWave) {
    engine::GameObject* target = world.CreateGameObject("target");
    target->transform().SetPosition({4, 1, -2});
    auto* wo = target->AddComponent<WorldObject>();
    wo->radius = 1.5f;
    auto mesh = std::make_shared<engine::Mesh>();
    // These corners give bounds centred on (0, 0.5, 0). With the target at (4, 1, -2) the marker
    // has to centre on (4, 1.5, -2), not on the object's origin.
    mesh->vertices = {{-1, 0, -1}, {1, 1, 1}};
    mesh->RecalculateBounds();
    target->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;

    engine::GameObject* root = world.CreateGameObject("marker");
    auto* effect = root->AddComponent<HintEffect>();
    effect->rotator1 = root->CreateChild("inner");
    effect->rotator2 = root->CreateChild("outer");
    effect->orbit_speed = 60;
    effect->riseValue = 2;
    effect->riseCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    // SetObject has to place the marker at once, because the checks that follow run before any
    // frame.
    effect->SetObject(wo);
    // R = 2 + 1.5: the inner part at (1 - 0.6) of it.
    EXPECT_NEAR(effect->rotator2->transform().localPosition().x, 3.5f, 1e-5f);
    EXPECT_NEAR(effect->rotator1->transform().localPosition().x, 1.4f, 1e-5f);
    EXPECT_NEAR(glm::distance(root->transform().position(), glm::vec3(4, 1.5f, -2)), 0.0f, 1e-5f);
    // At angle 0 the wave is at its top, a third of a turn later at its top again, between at 0.
    EXPECT_NEAR(effect->rotator2->transform().localPosition().y, 2.0f, 1e-5f);
    for (int i = 0; i < 60; ++i)
        world.Frame(1.0f / 60.0f);  // 60 degrees
    // The wave falls from 2 to 0 over 60 degrees, about 0.033 per one-degree frame, so the
    // tolerance of 0.05 forgives being one frame off.
    EXPECT_NEAR(effect->rotator2->transform().localPosition().y, 0.0f, 0.05f);
    for (int i = 0; i < 60; ++i)
        world.Frame(1.0f / 60.0f);  // 120 degrees
    EXPECT_NEAR(effect->rotator2->transform().localPosition().y, 2.0f, 0.05f);

    // The marker must follow a moving target: from the origin, the same bounds centre gives (0,
    // 0.5, 0) after one frame.
    target->transform().SetPosition({0, 0, 0});
    world.Frame(1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(root->transform().position(), glm::vec3(0, 0.5f, 0)), 0.0f, 1e-5f);
    world.Destroy(target);
    // Two frames are allowed between the target's destruction and the marker being gone.
    world.Frame(1.0f / 60.0f);
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(world.FindObjectsOfType<HintEffect>().empty()) << "a marker outlived its island";
}

}  // namespace
