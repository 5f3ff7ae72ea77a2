/*
 * Puts together a scene for trying out generated islands by hand: light, sky, camera, the
 * TestScene islands, the TestProgression walk and a row of buttons. Both components are filled in
 * on inactive objects and switched on afterwards. The buttons act directly on them, and
 * TestSceneStart opens the screen when the scene starts. The returned pointers are only for the
 * caller to reach the components; the world owns them.
 */
#include "game/scenes/test_scene_builder.h"

#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/data/input_toggler.h"
#include "game/debug/cheat_console.h"
#include "game/debug/test_scene.h"
#include "game/generation/settings.h"
#include "game/generation/world_object.h"
#include "game/generation/world_object_manager.h"
#include "game/ui/transition.h"
#include "game/ui/ui_kit.h"

namespace twin {

namespace {

// Opens the screen and the gate once the scene is up: nothing else here would.
class TestSceneStart : public engine::ComponentOf<TestSceneStart> {
public:
    void Start() override {
        // Without a Transition there is no cover to lift, but input must still be allowed.
        if (Transition* t = Transition::Instance()) t->UnCover();
        InputToggler::Allow_input(true);
    }
};

constexpr float kSeparation = 20.0f;  // islands of radius 8 with room between them

}  // namespace

TestSceneParts BuildTestScene(engine::World& world) {
    TestSceneParts parts;
    UiKit::TransitionCover(world);
    engine::GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetRotation(
        engine::LookRotation(glm::normalize(glm::vec3(0.45f, -0.8f, 0.55f))));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = engine::Color(1.0f, 0.96f, 0.88f, 1.0f);
    light->intensity = 1.05f;
    world.CreateGameObject("Sky")->AddComponent<DayNightCycle>();

    engine::GameObject* eye = world.CreateGameObject("Main Camera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    camera->farClipPlane = 500.0f;
    camera->backgroundColor = engine::Color(0.55f, 0.74f, 0.9f, 1.0f);
    // With islands at x = 0, 20 and 40 this is the middle one. The camera then stands at (20, 30,
    // -62) and looks down at it by about 26 degrees.
    const glm::vec3 centre(kSeparation, 0.0f, 0.0f);
    const glm::vec3 from = centre + glm::vec3(0.0f, 30.0f, -62.0f);
    eye->transform().SetPosition(from);
    eye->transform().SetRotation(engine::LookRotation(glm::normalize(centre - from)));

    engine::GameObject* islands = world.CreateGameObject("Test Scene");
    // Inactive while the fields are set, so that nothing started by activation sees them half
    // filled.
    islands->SetActive(false);
    auto* test = islands->AddComponent<TestScene>();
    test->sep_h = kSeparation;
    Settings* settings = Settings::Instance();
    if (settings) test->theme = settings->LandOfKings;
    // Both tests are needed: the manager may be absent, and front() on an empty list is undefined.
    // In either case `specific` keeps its default.
    if (WorldObjectManager* catalog = WorldObjectManager::Instance();
        catalog && !catalog->allObjects.empty())
        test->specific = catalog->allObjects.front();
    test->sky = camera;
    // The first entry equals the camera's background colour set above, so the sky the scene opens
    // with is also in the list. Change the two together.
    test->palettes = {{0.55f, 0.74f, 0.9f}, {0.98f, 0.72f, 0.52f}, {0.1f, 0.12f, 0.3f}};
    islands->SetActive(true);

    engine::GameObject* titles = UiKit::ScreenCanvas(world, "Progression Titles", 5, false);
    engine::GameObject* walk = world.CreateGameObject("Test Progression");
    walk->SetActive(false);
    // In front of the three islands; paused until the button starts it.
    walk->transform().SetPosition(glm::vec3(0.0f, 0.0f, -30.0f));
    auto* progression = walk->AddComponent<TestProgression>();
    progression->autoGenerate = false;
    progression->controlCamera = true;
    progression->showDiffs = true;
    progression->sep_h = kSeparation;
    // Unlit, so this pink looks the same whatever the sun and sky do.
    progression->diff_mat = engine::Material::Create(engine::MaterialShader::Unlit,
                                                     engine::Color(1.0f, 0.2f, 0.6f, 1.0f));
    progression->titleCanvas = titles;
    walk->SetActive(true);

    engine::GameObject* canvas = UiKit::ScreenCanvas(world, "Test Buttons", 10);
    struct Action {
        const char* name;
        const char* key;
        // A pointer to a member function lets one loop bind each button to a different method of
        // the same TestScene.
        void (TestScene::*run)();
    };
    // The loop places buttons at -420, -210, 0 and 210 and leaves x at 420 for the walk button.
    // Steps of 210 with buttons 200 wide give gaps of 10, and the row of five is centred. A
    // further button needs a new starting x.
    float x = -420.0f;
    for (const Action& a : {Action{"Next Object", "test_next_biome", &TestScene::NextBiome},
                            Action{"Next Landmark", "test_next_themed", &TestScene::NextThemed},
                            Action{"Specific", "test_specific", &TestScene::TestSpecific},
                            Action{"Sky", "test_day_night", &TestScene::ChangeDayNight}}) {
        engine::Button* b =
            UiKit::PlateButton(canvas, a.name, UiKit::kBlue, a.key, "", glm::vec2(x, 60.0f),
                               glm::vec2(200.0f, 88.0f), glm::vec2(0.5f, 0.0f));
        b->onClick.Subscribe(test, a.run);
        x += 210.0f;
    }
    engine::Button* go =
        UiKit::PlateButton(canvas, "Walk Levels", UiKit::kGreen, "test_walk", "",
                           glm::vec2(x, 60.0f), glm::vec2(200.0f, 88.0f), glm::vec2(0.5f, 0.0f));
    // The handler holds a Ref and tests it, so a press after the component is gone does nothing.
    // Each press flips the flag: the first starts the walk, the second pauses it.
    go->onClick.Subscribe([progression = engine::Ref<TestProgression>(progression)] {
        if (progression) progression->autoGenerate = !progression->autoGenerate;
    });
    CheatConsole::Build(world);
    world.CreateGameObject("Test Scene Start")->AddComponent<TestSceneStart>();
    parts.scene = test;
    parts.progression = progression;
    return parts;
}

}  // namespace twin
