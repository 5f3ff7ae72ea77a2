/*
 * Builds the stage on which a won landmark is shown, with its camera, light, texts and buttons,
 * and hands them all to UnlockScreen. The function only lays things out: ObjectRotatorUnlock gets
 * the ring, the halo and the timings, while UnlockScreen gets the rotator, the spot for the object
 * and the labels to fill. Both are configured while inactive, and the rotator is switched on
 * before the screen that uses it. One flag for a tall or wide display decides the camera and the
 * panel together.
 */
#include "game/scenes/unlock_scene.h"

#include "engine/core/animation_curve.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/camera/object_rotator_unlock.h"
#include "game/generation/challenge.h"
#include "game/generation/mesh_circle.h"
#include "game/generation/quest_list.h"
#include "game/meta/unlock_screen.h"
#include "game/scenes/game_hud.h"
#include "game/scenes/journey_parts.h"
#include "game/ui/ui_kit.h"

namespace twin {

UnlockScreen* BuildUnlockScene(engine::World& world) {
    UiKit::TransitionCover(world);
    auto* store = world.CreateGameObject("Templates")->AddComponent<TemplateStore>();
    // Measured once, while building. Each tall or wide choice below uses this one result, so the
    // stage and the words can't end up on the same side.
    const glm::vec2 screen = engine::Screen::Size();
    const bool tall = JourneyParts::Tall(screen);

    // This is a static setting and not an object of the scene, so each build has to set it again.
    engine::RenderSettings::ambientLight = engine::Color(0.48f, 0.50f, 0.60f, 1.0f);
    engine::GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetRotation(
        engine::LookRotation(glm::normalize(glm::vec3(0.35f, -0.7f, 0.6f))));
    sun->AddComponent<engine::Light>()->intensity = 1.1f;

    // The stage stands off to the left on a wide screen, in the upper half on a tall one.
    engine::GameObject* camObject = world.CreateGameObject("Main Camera");
    camObject->SetTag("MainCamera");
    // The stage stays at the origin and the camera aims beside it. Wide: the aim is (4.2, 1.7, 0)
    // from an eye at (4.2, 5.3, -17), which puts the stage left of centre. Tall: the aim is (0,
    // -2.8, 0) from (0, 1.8, -21), below the stage, which lifts it into the upper half.
    const glm::vec3 target = tall ? glm::vec3(0.0f, -2.8f, 0.0f) : glm::vec3(4.2f, 1.7f, 0.0f);
    const glm::vec3 eye =
        target + (tall ? glm::vec3(0.0f, 4.6f, -21.0f) : glm::vec3(0.0f, 3.6f, -17.0f));
    camObject->transform().SetPositionAndRotation(
        eye, engine::LookRotation(glm::normalize(target - eye)));
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->fieldOfView = tall ? 44.0f : 34.0f;
    cam->backgroundColor = engine::Color(0.16f, 0.21f, 0.34f, 1.0f);

    engine::GameObject* stage = world.CreateGameObject("Stage");
    auto lit = engine::Material::Create(engine::MaterialShader::Lit);
    JourneyParts::MeshChild(stage, "Pedestal", "pedestal", lit);

    engine::GameObject* circleObject = stage->CreateChild("Circle");
    circleObject->transform().SetLocalPosition(glm::vec3(0.0f, 0.03f, 0.0f));
    circleObject->AddComponent<engine::MeshFilter>();
    // Additive blending brightens what lies behind the ring and doesn't cover it. With culling off
    // the flat ring shows from both sides.
    auto glow = engine::Material::Create(engine::MaterialShader::Unlit,
                                         engine::Color(1.0f, 0.85f, 0.45f, 0.9f));
    glow->transparent = true;
    glow->blend = engine::BlendMode::Additive;
    glow->cull = engine::CullMode::Off;
    circleObject->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(glow);
    auto* circle = circleObject->AddComponent<MeshCircle>();
    circle->sides = 40;
    circle->radius = 2.9f;
    circle->w = 0.16f;
    circle->gap = 0.0f;
    // The mesh is made from the fields above, so they are set first; a later change needs another
    // call.
    circle->CreateMesh();
    // At scale zero the ring is there but can't be seen until something grows it.
    circleObject->transform().SetLocalScale(glm::vec3(0.0f));

    auto haloLook = engine::Material::Create(engine::MaterialShader::Unlit,
                                             engine::Color(1.0f, 0.88f, 0.55f, 0.2f));
    haloLook->transparent = true;
    haloLook->blend = engine::BlendMode::Additive;
    haloLook->cull = engine::CullMode::Off;
    engine::GameObject* halo = JourneyParts::MeshChild(stage, "Halo", "halo", haloLook);

    engine::GameObject* rotator = stage->CreateChild("Rotator");
    // Kept inactive until its fields and its child exist, so that activation doesn't start the
    // rotator without its curves.
    rotator->SetActive(false);
    auto* spin = rotator->AddComponent<ObjectRotatorUnlock>();
    spin->galleryCircle = circle;
    // Takes the renderer from the halo object, so JourneyParts::MeshChild has to have put one on
    // it.
    spin->haloRenderer = halo->GetComponent<engine::MeshRenderer>();
    spin->riseHeight = 5.0f;
    spin->objectTransitionTime = 2.2f;
    spin->circleDelayGrow = 0.3f;
    spin->riseDelay = 0.6f;
    spin->object_rise_curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    spin->object_rise_rot_curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // The curve overshoots: it climbs to 1.08 at 0.6 of the time, then settles back to 1 at the
    // end. The flat tangents at the last two keys make the turn and the stop soft.
    spin->cirlce_appear_curve = engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 2.5f}, {0.6f, 1.08f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    spin->halo_curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // The end value matches the alpha of 0.2 given to the halo's material above.
    spin->startHaloValue = 0.6f;
    spin->endHaloValue = 0.2f;
    spin->objectRotationSpeed = 60.0f;
    spin->objectRotationAccelTime = 2.0f;
    spin->acceleration_curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    spin->noise_amp = 1.0f;
    spin->useSound = true;
    spin->island_rotate_loop = "island_rotate_loop";
    // A straight line from 0 to 0.6, so at half its span it gives 0.3 and it never asks for full
    // strength.
    spin->island_rotate_intensity = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.6f);
    // As a child of the rotator, this spot turns with it, and so does whatever is placed under it.
    engine::GameObject* position = rotator->CreateChild("ObjectPosition");
    rotator->SetActive(true);

    // Words and buttons.
    engine::GameObject* canvas = UiKit::ScreenCanvas(world, "Unlock Canvas", 10);
    // The panel takes the side the stage leaves free: the bottom centre on a tall screen, 24 up
    // from the edge, and the middle of the right side on a wide one, 40 in from it.
    const glm::vec2 infoAnchor = tall ? glm::vec2(0.5f, 0.0f) : glm::vec2(1.0f, 0.5f);
    const glm::vec2 infoSize = tall ? glm::vec2(600.0f, 640.0f) : glm::vec2(560.0f, 600.0f);
    engine::RectTransform* info =
        UiKit::Rect(canvas, "Info", infoAnchor,
                    tall ? glm::vec2(0.0f, 24.0f) : glm::vec2(-40.0f, 0.0f), infoSize);
    engine::GameObject* i = &info->gameObject();
    engine::Text* headline = UiKit::LocalizedLabel(
        i, "Headline", "new_landmark", glm::vec2(0.0f, -10.0f), glm::vec2(infoSize.x, 56.0f), 44,
        true, UiKit::kGold, glm::vec2(0.5f, 1.0f));
    (void)headline;
    engine::Image* themeIcon =
        UiKit::Icon(i, "ThemeIcon", "icons/theme_kings.png", glm::vec2(-178.0f, -104.0f), 64.0f,
                    glm::vec2(0.5f, 1.0f));
    // This label and the ones for name, description, keys and hints are made without words;
    // UnlockScreen receives pointers to them further down. Their offsets count from the panel's
    // top edge, so a lower row has a more negative y.
    engine::Text* themeTitle =
        UiKit::Label(i, "ThemeTitle", glm::vec2(40.0f, -104.0f), glm::vec2(320.0f, 56.0f), 30, true,
                     engine::Color(0.85f, 0.89f, 0.97f, 1.0f), engine::TextAnchor::MiddleLeft,
                     glm::vec2(0.5f, 1.0f));
    engine::Text* name = UiKit::Label(i, "Name", glm::vec2(0.0f, -180.0f),
                                      glm::vec2(infoSize.x, 80.0f), 62, true, engine::Color::kWhite,
                                      engine::TextAnchor::MiddleCenter, glm::vec2(0.5f, 1.0f));
    engine::Text* description = UiKit::Label(
        i, "Description", glm::vec2(0.0f, -270.0f), glm::vec2(infoSize.x - 40.0f, 110.0f), 28,
        false, engine::Color(0.86f, 0.89f, 0.95f, 1.0f), engine::TextAnchor::UpperCenter,
        glm::vec2(0.5f, 1.0f));
    description->resizeTextMinSize = 18;

    engine::Image* rewards =
        UiKit::Plate(i, "Rewards", glm::vec2(0.0f, -400.0f), glm::vec2(360.0f, 80.0f),
                     UiKit::kHudPlate, glm::vec2(0.5f, 1.0f));
    // The plate only shows amounts, so it must not catch presses.
    rewards->raycastTarget = false;
    engine::GameObject* r = &rewards->gameObject();
    UiKit::Icon(r, "KeyIcon", "icons/key.png", glm::vec2(20.0f, 0.0f), 64.0f,
                glm::vec2(0.0f, 0.5f));
    engine::Text* keys =
        UiKit::Label(r, "Keys", glm::vec2(90.0f, 0.0f), glm::vec2(90.0f, 60.0f), 40, true,
                     engine::Color::kWhite, engine::TextAnchor::MiddleLeft, glm::vec2(0.0f, 0.5f));
    // The hint pair repeats the key pair 170 further right: icons at 20 and 190, numbers at 90 and
    // 260. This icon is kept in a variable because UnlockScreen gets it too, unlike the key's.
    engine::Image* hintIcon = UiKit::Icon(r, "HintIcon", "icons/hint.png", glm::vec2(190.0f, 0.0f),
                                          64.0f, glm::vec2(0.0f, 0.5f));
    engine::Text* hints =
        UiKit::Label(r, "Hints", glm::vec2(260.0f, 0.0f), glm::vec2(90.0f, 60.0f), 40, true,
                     engine::Color::kWhite, engine::TextAnchor::MiddleLeft, glm::vec2(0.0f, 0.5f));

    // Centres at -100 and 170 with widths of 250 make this button span -225 to 25 and the next 45
    // to 295, a gap of 20 between them.
    engine::Button* toMap = UiKit::PlateButton(i, "Map", UiKit::kGreen, "go_to_map",
                                               "icons/map.png", glm::vec2(-100.0f, 24.0f),
                                               glm::vec2(250.0f, 96.0f), glm::vec2(0.5f, 0.0f));
    engine::Button* toCollection = UiKit::PlateButton(
        i, "Collection", UiKit::kBlue, "collection", "icons/collection.png",
        glm::vec2(170.0f, 24.0f), glm::vec2(250.0f, 96.0f), glm::vec2(0.5f, 0.0f));
    engine::Button* home = UiKit::IconButton(
        canvas, "Home", "icons/home.png", glm::vec2(24.0f, -24.0f), 88.0f, glm::vec2(0.0f, 1.0f));

    engine::GameObject* screenObject = world.CreateGameObject("UnlockScreen");
    // Inactive until the last reference and button is wired, since the screen depends on all of
    // them.
    screenObject->SetActive(false);
    auto* unlock = screenObject->AddComponent<UnlockScreen>();
    // The rig is made in the "Templates" store created at the top, which is why that store has to
    // come first.
    unlock->objectPreviewPrefab = JourneyParts::PreviewRig(*store, 0);
    unlock->objectPosition = position;
    unlock->t_objectName = name;
    unlock->t_objectDescription = description;
    unlock->t_prizeAmount = keys;
    unlock->t_themeTitle = themeTitle;
    unlock->t_hintAmount = hints;
    unlock->i_hintIcon = hintIcon;
    unlock->themeIcon = themeIcon;
    unlock->rotatorUnlock = spin;
    // Without a hand-over the first quest's landmark stands in.
    if (QuestList* quests = QuestList::Instance(); quests && !quests->challenges.empty())
        unlock->TestObject = quests->challenges.front()->to_prefab;
    // The buttons call methods on this very component, so it must live as long as they do; all of
    // them belong to the same scene.
    toMap->onClick.Subscribe(unlock, &UnlockScreen::OnGoToMap);
    toCollection->onClick.Subscribe(unlock, &UnlockScreen::OnGoToCollection);
    home->onClick.Subscribe(unlock, &UnlockScreen::OnGoToHome);
    // Activated last, when the rotator is already active and the labels exist. A new field of
    // UnlockScreen should be set above this line.
    screenObject->SetActive(true);
    return unlock;
}

}  // namespace twin
