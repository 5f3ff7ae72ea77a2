/*
 * Assembles the start menu: cameras, sky, floating title, main panel, settings panel and, on
 * desktop, a quit question, then joins them in one Menu component. BuildMenuScene calls the
 * helpers in order of dependence: the cameras come before the sky and the settings panel that take
 * them, and the title and its anchor before the island template that refers to them. The helpers
 * hand back raw pointers, mostly in small structs, which fill Menu's fields and the button
 * subscriptions. Menu's host stays inactive until that is done, so it wakes with everything
 * connected.
 */
#include "game/scenes/menu_scene.h"

#include <memory>
#include <optional>

#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/atmosphere/atmosphere_builder.h"
#include "game/audio/biome_music_track.h"
#include "game/audio/music_manager.h"
#include "game/debug/cheat_console.h"
#include "game/generation/challenge.h"
#include "game/generation/island.h"
#include "game/generation/island_base.h"
#include "game/generation/island_factory.h"
#include "game/generation/island_generator.h"
#include "game/generation/island_motion_builder.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/menu/island_menu.h"
#include "game/menu/menu.h"
#include "game/menu/menu_camera_fit.h"
#include "game/menu/quit_app_button.h"
#include "game/menu/settings_menu.h"
#include "game/scenes/game_hud.h"
#include "game/scenes/menu_panels.h"
#include "game/ui/app_version_text.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/orientation_anchor.h"
#include "game/ui/text_shadow.h"
#include "game/ui/ui_kit.h"
#include "game/ui/world_point_label.h"

namespace twin {

namespace {

const engine::Color kSky{0.56f, 0.76f, 0.91f, 1.0f};
const engine::Color kTitle{1.0f, 0.97f, 0.9f, 1.0f};
const engine::Color kTitleShadow{0.08f, 0.11f, 0.22f, 0.6f};
// Between the rocks under the island and the title over it.
constexpr glm::vec3 kIslandCentre{0.0f, 1.5f, 0.0f};

void AddMusic(engine::World& world) {
    // A manager kept from an earlier scene wins; this one then removes itself.
    engine::GameObject* music = world.CreateGameObject("Music");
    // Asleep while the tracks are loaded and assigned, so the manager already has them when it
    // wakes.
    music->SetActive(false);
    music->AddComponent<MusicManager>()->biomeMusicTracks = BiomeMusicTrack::Load();
    music->SetActive(true);
}

// Both cameras are children of one mount, and `fit` sits on the mount itself. `target` describes
// the view used while the settings are open.
struct CameraParts {
    engine::Camera* main = nullptr;
    engine::Camera* target = nullptr;
    MenuCameraFit* fit = nullptr;
};

// Position and `lookAt` are both in the parent's space, so they match world coordinates only while
// the mount stays unmoved and unturned. The two points must differ: a zero direction cannot be
// normalized and would give an invalid rotation.
engine::Camera* PoseCamera(engine::GameObject& object, glm::vec3 position, glm::vec3 lookAt,
                           float fov) {
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(engine::LookRotation(glm::normalize(lookAt - position)));
    auto* camera = object.AddComponent<engine::Camera>();
    camera->orthographic = false;
    camera->fieldOfView = fov;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 400.0f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kSky;
    return camera;
}

CameraParts AddCamera(engine::World& world) {
    CameraParts parts;
    engine::GameObject* mount = world.CreateGameObject("Camera Mount");
    engine::GameObject* main = mount->CreateChild("Main Camera");
    main->SetTag("MainCamera");
    // From 30 away and 11.5 above the island's centre the camera looks down at about 21 degrees,
    // since atan(11.5 / 30) is roughly 21.
    parts.main = PoseCamera(*main, glm::vec3(0.0f, 13.0f, -30.0f), kIslandCentre, 38.0f);
    // The settings pose: higher and further, the island drifts up out of the panel's way.
    parts.target = PoseCamera(*mount->CreateChild("Camera Target"), glm::vec3(6.0f, 20.0f, -40.0f),
                              glm::vec3(0.0f, -6.0f, 0.0f), 34.0f);
    parts.fit = mount->AddComponent<MenuCameraFit>();
    parts.fit->cam = parts.main;
    // The same point the main camera was aimed at above, so the fit and the starting pose agree on
    // the middle of the picture.
    parts.fit->lookAt = kIslandCentre;
    parts.fit->fitRadius = 1.8f;
    // The title height of 8.5 in IslandTemplate is chosen to stay under this 9; raise the two
    // together, or the title can leave the view.
    parts.fit->fitHeight = 9.0f;
    return parts;
}

// The same sky as the game's, over the menu camera; the free-play challenge's weather.
void AddAtmosphere(engine::World& world, const CameraParts& cameras) {
    AtmosphereRig sky;
    sky.yawPivot = &cameras.main->gameObject();
    // Both poses are listed, so the sky also covers the view that the settings panel uses.
    sky.views = {cameras.main, cameras.target};
    // The function captures nothing and looks the challenge up again on each call, so a challenge
    // that is set or replaced later is picked up. It answers nullopt as long as there is none, and
    // the shared_ptr keeps the challenge alive while its two ranges are read.
    sky.ranges = []() -> std::optional<WeatherRanges> {
        std::shared_ptr<Challenge> freeplay = Settings::Instance()->freeplayChallenge();
        if (!freeplay) return std::nullopt;
        return WeatherRanges{freeplay->humidity, freeplay->windiness};
    };
    AtmosphereBuilder::Build(world, sky);
}

// The menu island as a template: the island with its generator, motion and rocks, turned by
// IslandMenu; `title` is the floating label it names.
engine::GameObject* IslandTemplate(engine::World& world, TemplateStore& store, engine::Text* title,
                                   engine::GameObject* titleAnchor) {
    // The component built here points at two kinds of object: the generator and island root inside
    // the template, and the title and its anchor, which live in the scene and must exist before
    // this call.
    std::unique_ptr<engine::GameObject> root = engine::GameObject::CreateTemplate("Menu Island");
    IslandParts island = IslandFactory::Build(world, root.get());
    // An island may come without a base; the motion builder then gets null in its place.
    IslandMotionBuilder::Add(*island.root, island.base ? &island.base->gameObject() : nullptr,
                             island.root);
    auto* menuIsland = root->AddComponent<IslandMenu>();
    menuIsland->island = island.generator;
    menuIsland->title_text = title;
    menuIsland->titleAnchor = titleAnchor;
    // Over the tallest landmarks, inside the view the camera keeps.
    menuIsland->titleHeight = 8.5f;
    // IslandMenu sits on the outer root but is given the inner island root to turn, so the two
    // transforms stay separate.
    menuIsland->targetTransform = island.root;
    // Still while it is generated (the placements must match the game's); the menu lets go.
    menuIsland->allow_user_control = false;
    menuIsland->rotY_apply_boost = false;
    menuIsland->noise_freq = 0.25f;
    menuIsland->noise_amp = 1.0f;
    // About a turn every half minute once the ramp is up, slower where the noise dips.
    menuIsland->objectRotationSpeed = 75.0f;
    menuIsland->objectRotationAccelTime = 3.0f;
    menuIsland->acceleration_curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    menuIsland->island_rotate_loop = "island_rotate_loop";
    // Silent while it drifts; heard as soon as a drag gives it speed.
    menuIsland->island_rotate_intensity = engine::AnimationCurve(std::vector<engine::Keyframe>{
        {0.0f, 0.0f, 0.0f, 6.0f}, {0.2f, 0.7f, 0.8f, 0.8f}, {1.0f, 1.0f, 0.1f, 0.0f}});
    // Ownership moves to the store here and `root` is empty afterwards, so only the returned
    // pointer may be used. It stays good as long as the store keeps the template.
    return store.Keep(std::move(root));
}

// `play` and `playImage` belong to the same object; they are kept apart because Menu takes the
// button and the image it tints as separate fields.
struct MainPanelParts {
    OpenCloseMenuSlideAlpha* slider = nullptr;
    engine::Button* play = nullptr;
    engine::Image* playImage = nullptr;
    engine::Text* level = nullptr;
    engine::Button* map = nullptr;
    engine::Button* collection = nullptr;
    engine::Button* settings = nullptr;
    engine::Button* quit = nullptr;  // null on phones
};

// An icon button with its caption under it.
engine::Button* CaptionedButton(engine::GameObject* parent, const std::string& name,
                                const char* icon, const std::string& key, glm::vec2 position) {
    engine::Button* button = UiKit::IconButton(parent, name, icon, position, 104.0f);
    MenuPanels::Feedback(button);
    // A child of the button, so it moves and hides together with it.
    UiKit::LocalizedLabel(&button->gameObject(), "Caption", key, glm::vec2(0.0f, -74.0f),
                          glm::vec2(150.0f, 34.0f), 22, true, engine::Color::kWhite);
    return button;
}

// Only builds and lays out the controls; their clicks are subscribed in BuildMenuScene, once Menu
// exists.
MainPanelParts MainPanel(engine::World& world) {
    MainPanelParts parts;
    SlidePanelParts panel = UiKit::SlidePanel(world, "Main Menu Canvas", 20);
    parts.slider = panel.slider;

    // One column of controls: beside the island on a wide screen, under it on a tall one.
    engine::RectTransform* column = UiKit::Rect(panel.content, "Column", glm::vec2(1.0f, 0.5f),
                                                glm::vec2(0.0f), glm::vec2(460.0f, 330.0f));
    auto* place = column->gameObject().AddComponent<OrientationAnchor>();
    // In both layouts the pivot equals the anchor, so the offset runs from a screen edge to the
    // matching edge of the column. On a wide screen the 460 wide column therefore covers 50 to 510
    // from the right edge, with its middle 30 below the screen's; on a tall one its lower edge is
    // 40 above the bottom.
    place->wide = {.anchor = {1.0f, 0.5f}, .pivot = {1.0f, 0.5f}, .position = {-50.0f, -30.0f}};
    place->tall = {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f}, .position = {0.0f, 40.0f}};
    engine::GameObject* body = &column->gameObject();

    engine::Image* play = UiKit::Plate(body, "Play", glm::vec2(0.0f, 95.0f),
                                       glm::vec2(420.0f, 132.0f), UiKit::kGreen);
    // The 132 repeats the plate's height from the call above, giving a factor of about 0.97;
    // change both together.
    play->pixelsPerUnitMultiplier = 128.0f / 132.0f;
    engine::GameObject* playObject = &play->gameObject();
    // One plate, no icon of its own colour: the locked tint greys the whole button.
    UiKit::LocalizedLabel(playObject, "Label", "play_challenge", glm::vec2(0.0f, 22.0f),
                          glm::vec2(380.0f, 60.0f), 46, true, engine::Color::kWhite);
    // Created without text; Menu gets this label as `level_number`.
    parts.level = UiKit::Label(playObject, "Level", glm::vec2(0.0f, -30.0f),
                               glm::vec2(380.0f, 40.0f), 24, false, engine::Color::kWhite);
    // Plate returns only an image, so the button is added by hand, and before Feedback, which
    // needs it.
    parts.play = playObject->AddComponent<engine::Button>();
    MenuPanels::Feedback(parts.play);
    parts.playImage = play;

    parts.map = CaptionedButton(body, "Map", "icons/quest_map.png", "quest_map",
                                glm::vec2(-140.0f, -75.0f));
    parts.collection = CaptionedButton(body, "Collection", "icons/cards.png", "collection",
                                       glm::vec2(0.0f, -75.0f));
    parts.settings = CaptionedButton(body, "Settings", "icons/settings.png", "settings",
                                     glm::vec2(140.0f, -75.0f));

    // Attached to the panel's content and not to the column, so it keeps to the lower left corner
    // when the column changes place with the orientation.
    engine::Text* version =
        UiKit::Label(panel.content, "Version", glm::vec2(24.0f, 18.0f), glm::vec2(200.0f, 28.0f),
                     18, false, engine::Color(1.0f, 1.0f, 1.0f, 0.75f),
                     engine::TextAnchor::LowerLeft, glm::vec2(0.0f, 0.0f));
    version->gameObject().AddComponent<AppVersionText>()->format = "v{0}";

    // Elsewhere `quit` keeps its null, which BuildMenuScene tests before subscribing.
    if (engine::IsDesktopPlatform()) {
        parts.quit = UiKit::IconButton(panel.content, "Quit", "icons/close.png",
                                       glm::vec2(-24.0f, -24.0f), 88.0f, glm::vec2(1.0f, 1.0f));
        MenuPanels::Feedback(parts.quit);
    }
    return parts;
}

// The question asked before the game ends; its Quit button is the desktop's way out.
OpenCloseMenuSlideAlpha* QuitPanel(engine::World& world, engine::Button*& cancel) {
    // Order 45 puts the question above the settings panel at 40 and the main panel at 20. The
    // panel's slider is returned so that the caller can open it.
    SlidePanelParts panel = UiKit::SlidePanel(world, "Quit Canvas", 45, true);
    engine::Image* card = UiKit::Plate(panel.content, "Card", glm::vec2(0.0f),
                                       glm::vec2(520.0f, 300.0f), UiKit::kCard);
    engine::GameObject* body = &UiKit::Fill(&card->gameObject(), "Body")->gameObject();
    UiKit::LocalizedLabel(body, "Question", "quit_question", glm::vec2(0.0f, 70.0f),
                          glm::vec2(460.0f, 64.0f), 38, true, UiKit::kInk);
    cancel = UiKit::PlateButton(body, "Cancel", UiKit::kBlue, "cancel", "",
                                glm::vec2(-120.0f, -60.0f), glm::vec2(200.0f, 92.0f));
    engine::Button* quit = UiKit::PlateButton(body, "Quit", UiKit::kGold, "quit", "",
                                              glm::vec2(120.0f, -60.0f), glm::vec2(200.0f, 92.0f));
    MenuPanels::Feedback(cancel);
    MenuPanels::Feedback(quit);
    auto* quitter = quit->gameObject().AddComponent<QuitAppButton>();
    quit->onClick.Subscribe(quitter, &QuitAppButton::OnQuit);
    // The callback holds a Ref and not a raw pointer, so it can find out that the panel is gone:
    // Get then yields null and the click does nothing.
    engine::Ref<OpenCloseMenuSlideAlpha> slider(panel.slider);
    cancel->onClick.Subscribe([slider] {
        if (OpenCloseMenuSlideAlpha* p = slider.Get()) p->Close();
    });
    return panel.slider;
}

}  // namespace

Menu* BuildMenuScene(engine::World& world) {
    UiKit::TransitionCover(world);
    AddMusic(world);
    // The island template lives in this store, and Menu's `island_prefab` points into it, so the
    // store has to last as long as Menu does.
    auto* store = world.CreateGameObject("Templates")->AddComponent<TemplateStore>();
    CameraParts cameras = AddCamera(world);
    AddAtmosphere(world, cameras);

    // The title floats over the island, under every panel.
    engine::GameObject* titleCanvas = UiKit::ScreenCanvas(world, "Title Canvas", 5, false);
    // An empty object that marks a point in the world: IslandMenu is given it together with a
    // height, and the label on the canvas takes it as its target.
    engine::GameObject* titleAnchor = world.CreateGameObject("Title Anchor");
    engine::Text* title = UiKit::Label(titleCanvas, "Title", glm::vec2(0.0f),
                                       glm::vec2(620.0f, 110.0f), 76, true, kTitle);
    // A name longer than the 620 wide box runs past its sides on one line and does not wrap.
    title->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    title->gameObject().AddComponent<engine::LocalizedText>();
    title->gameObject().AddComponent<WorldPointLabel>()->target = titleAnchor;
    // Under the title, so it reads against a bright noon and a dark night sky.
    engine::Text* shade = UiKit::Label(titleCanvas, "Title Shadow", glm::vec2(0.0f),
                                       glm::vec2(620.0f, 110.0f), 76, true, kTitleShadow);
    // The shadow is created after the title and would be drawn over it; as the first sibling it is
    // drawn behind.
    shade->gameObject().transform().SetAsFirstSibling();
    auto* shadow = shade->gameObject().AddComponent<TextShadow>();
    // The title serves as the source, so the words are set in one place and the shadow needs no
    // key of its own.
    shadow->source = title;
    shadow->tint = kTitleShadow;

    MainPanelParts main = MainPanel(world);
    // Passing the main camera turns on the shrinking of the card on narrow screens.
    SettingsPanelParts settings = MenuPanels::SettingsPanel(world, cameras.main);
    engine::Button* cancel = nullptr;
    // Only where the game may close itself; elsewhere the system (or the tab) does.
    OpenCloseMenuSlideAlpha* quit =
        engine::IsDesktopPlatform() ? QuitPanel(world, cancel) : nullptr;

    engine::GameObject* host = world.CreateGameObject("Menu");
    host->SetActive(false);
    auto* menu = host->AddComponent<Menu>();
    // Menu gets the IslandMenu component of the template itself, not of a live island; nothing is
    // placed in the scene by this line.
    menu->island_prefab =
        IslandTemplate(world, *store, title, titleAnchor)->GetComponent<IslandMenu>();
    // The theme list has a single entry with nothing but its id set, so the remaining fields keep
    // their defaults.
    auto heading = std::make_shared<Theme>();
    heading->id = "game_title";
    menu->themes = {heading};
    menu->level_number = main.level;
    menu->infinite_image = main.playImage;
    menu->infinite_button = main.play;
    menu->infinite_disabled_color = engine::Color(0.60f, 0.63f, 0.68f, 1.0f);
    menu->island_entering_audio = "island_enter";
    menu->levelString = "level";
    menu->settingsMenu = settings.menu;
    menu->openMenuDelay = 0.3f;
    menu->mainMenuSlider = main.slider;
    menu->cameraMovementTime = 1.1f;
    menu->cameraMovementCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // The whole target camera is passed, which makes its 34 degree field of view available along
    // with its pose; the main camera starts at 38.
    menu->cameraTargetPosition = cameras.target;
    menu->mainCamera = cameras.main;
    // Null on anything but a desktop, where the question is not built.
    menu->quitPanel = quit;

    main.play->onClick.Subscribe(menu, &Menu::OnPlay);
    main.map->onClick.Subscribe(menu, &Menu::OnGoToMap);
    main.collection->onClick.Subscribe(menu, &Menu::OnGoToCollection);
    main.settings->onClick.Subscribe(menu, &Menu::OnSettingsMenuPressed);
    // The button and the question depend on the same platform test, so where this button exists
    // `quit` is set too. The Ref covers the case that the panel is destroyed before a click.
    if (main.quit) {
        engine::Ref<OpenCloseMenuSlideAlpha> question(quit);
        main.quit->onClick.Subscribe([question] {
            if (OpenCloseMenuSlideAlpha* panel = question.Get()) panel->Open();
        });
    }
    // Has to follow the assignments and subscriptions above, because Menu may start using its
    // fields as soon as it wakes.
    host->SetActive(true);
    CheatConsole::Build(world);
    return menu;
}

}  // namespace twin
