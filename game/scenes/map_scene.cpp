/*
 * Assembles the quest map screen in code: light, terrain, camera rig, quest nodes with their
 * links, price labels, top bar and the sliding pop-up. Small helpers make templates that go into
 * one TemplateStore, and the ChallengeMap component receives them with pointers to the camera,
 * counter, price manager and pop-up. Nodes come from QuestMapData, their model templates from the
 * themes in Settings; either may be absent. The map object is kept inactive until everything is
 * connected, because its component relies on those fields. Button presses then go to the map or
 * the pop-up. Tall screens get their own sizes and positions throughout.
 */
#include "game/scenes/map_scene.h"

#include <map>
#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/camera/object_preview.h"
#include "game/generation/challenge.h"
#include "game/generation/quest_map_data.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/meta/card_canvas.h"
#include "game/meta/challenge_map.h"
#include "game/meta/challenge_map_camera.h"
#include "game/meta/challenge_map_key_counter.h"
#include "game/meta/challenge_map_node.h"
#include "game/meta/challenge_pop_up.h"
#include "game/meta/node_price_ui.h"
#include "game/meta/ribons_percentage.h"
#include "game/meta/selection_effect.h"
#include "game/scenes/game_hud.h"
#include "game/scenes/journey_parts.h"
#include "game/ui/ui_kit.h"

namespace twin {

namespace {

const engine::Color kSeaColor{0.23f, 0.42f, 0.62f, 1.0f};
const engine::Color kClosedDisc{0.98f, 0.80f, 0.36f, 1.0f};
const engine::Color kOpenDisc{0.42f, 0.80f, 0.50f, 1.0f};

// A new material per call, so tinting one template's disc leaves the other pieces untouched.
std::shared_ptr<engine::Material> Lit() {
    auto m = engine::Material::Create(engine::MaterialShader::Lit);
    m->name = "map_vertex";
    return m;
}

// Additive blending adds this colour to what lies behind it, so overlapping glows get brighter and
// never darken the map. With culling off the flat shapes show from both sides.
std::shared_ptr<engine::Material> Glow(const engine::Color& c) {
    auto m = engine::Material::Create(engine::MaterialShader::Unlit, c);
    m->transparent = true;
    m->blend = engine::BlendMode::Additive;
    m->cull = engine::CullMode::Off;
    m->name = "map_glow";
    return m;
}

// A disc tinted `disc`, with a flag standing on it when `flag` is set.
engine::GameObject* SubNode(TemplateStore& store, const std::string& name,
                            const engine::Color& disc, bool flag, const char* extraMesh) {
    // The template is owned here until Keep takes it at the end; the pointers stored in `sub`
    // refer to children of the same template.
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate(name);
    auto* sub = t->AddComponent<ChallengeMapSubNode>();
    engine::GameObject* circle = JourneyParts::MeshChild(t.get(), "Circle", "map_disc", Lit());
    circle->GetComponent<engine::MeshRenderer>()->material()->color = disc;
    sub->circle = circle->GetComponent<engine::MeshRenderer>();
    // Null means a bare disc. A model is raised by 0.28 to stand on the disc rather than in it,
    // the same lift that ModelNode uses.
    if (extraMesh) {
        engine::GameObject* model = JourneyParts::MeshChild(t.get(), "Model", extraMesh, Lit());
        model->transform().SetLocalPosition(glm::vec3(0.0f, 0.28f, 0.0f));
    }
    if (flag) {
        engine::GameObject* f = t->CreateChild("Flag");
        f->transform().SetLocalPosition(glm::vec3(-0.55f, 0.3f, 0.0f));
        auto* mapFlag = f->AddComponent<ChallengeMapFlag>();
        engine::GameObject* picture = f->CreateChild("Picture");
        auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = engine::Texture::Load("icons/flag_kings.png");
        // 128 pixels make a flag 2.6 units tall, its pole's foot on the disc.
        sprite->pixelsPerUnit = 128.0f / 2.6f;
        // The origin is 24% across and 3% up the picture, so turning or scaling the picture leaves
        // the pole's foot where it is.
        sprite->pivot = glm::vec2(0.24f, 0.03f);
        picture->AddComponent<MapObject2D>();
        mapFlag->sprite_renderer = sprite;
        // Stays unset on a template built without a flag, as the locked one is; code using `flag`
        // has to allow for that.
        sub->flag = mapFlag;
    }
    return store.Keep(std::move(t));
}

// The node for a land's own model: a near-white disc, no flag, and the model enlarged by 1.2. The
// mesh name doubles as the template's name.
engine::GameObject* ModelNode(TemplateStore& store, const std::string& mesh) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate(mesh);
    auto* sub = t->AddComponent<ChallengeMapSubNode>();
    engine::GameObject* circle = JourneyParts::MeshChild(t.get(), "Circle", "map_disc", Lit());
    circle->GetComponent<engine::MeshRenderer>()->material()->color =
        engine::Color(0.93f, 0.93f, 0.97f, 1.0f);
    sub->circle = circle->GetComponent<engine::MeshRenderer>();
    engine::GameObject* model = JourneyParts::MeshChild(t.get(), "Model", mesh, Lit());
    model->transform().SetLocalPosition(glm::vec3(0.0f, 0.28f, 0.0f));
    model->transform().SetLocalScale(glm::vec3(1.2f));
    return store.Keep(std::move(t));
}

engine::GameObject* LineTemplate(TemplateStore& store) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate("Line");
    auto* line = t->AddComponent<ChallengeMapLine>();
    engine::GameObject* piece = JourneyParts::MeshChild(
        t.get(), "Piece", "map_line", engine::Material::Create(engine::MaterialShader::Unlit));
    // A slight lift over the line's origin, so the strip does not share a plane with a surface at
    // that height and flicker.
    piece->transform().SetLocalPosition(glm::vec3(0.0f, 0.02f, 0.0f));
    line->spr = piece->GetComponent<engine::MeshRenderer>();
    return store.Keep(std::move(t));
}

// With `burst` the effect component is switched on explicitly; otherwise it keeps the state it was
// created in. Both kinds share the ring and the timing.
engine::GameObject* SelectionTemplate(TemplateStore& store, bool burst) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate("Selection");
    auto* effect = t->AddComponent<SelectionEffect>();
    JourneyParts::MeshChild(t.get(), "Ring", "map_selection",
                            Glow(engine::Color(0.55f, 0.85f, 1.0f, 1.0f)));
    effect->duration = 0.45f;
    effect->unlock_duration = 0.9f;
    // The arguments are start time, start value, end time, end value: alpha eases from 1 at the
    // start to 0 at the end, so the ring fades out.
    effect->alpha_curve = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
    if (burst) effect->SetEnabled(true);
    return store.Keep(std::move(t));
}

engine::GameObject* PriceTemplate(TemplateStore& store) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate("Price");
    auto* rt = t->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
    rt->sizeDelta = glm::vec2(110.0f, 52.0f);
    auto* group = t->AddComponent<engine::CanvasGroup>();
    // Price labels float over the nodes; without this they would swallow taps meant for the map
    // underneath.
    group->blocksRaycasts = false;
    auto* label = t->AddComponent<NodePriceUI>();
    // The plate hangs 58 units below the label's origin, so a label placed at a node's screen
    // position leaves the node itself visible.
    engine::Image* plate =
        UiKit::Plate(t.get(), "Plate", glm::vec2(0.0f, -58.0f), glm::vec2(110.0f, 52.0f),
                     engine::Color(0.13f, 0.17f, 0.27f, 0.86f));
    plate->raycastTarget = false;
    UiKit::Icon(&plate->gameObject(), "Key", "icons/key.png", glm::vec2(8.0f, 0.0f), 42.0f,
                glm::vec2(0.0f, 0.5f));
    engine::Text* text = UiKit::Label(&plate->gameObject(), "Cost", glm::vec2(-14.0f, 1.0f),
                                      glm::vec2(52.0f, 44.0f), 30, true, engine::Color::kWhite,
                                      engine::TextAnchor::MiddleRight, glm::vec2(1.0f, 0.5f));
    text->raycastTarget = false;
    label->price_text = text;
    label->c_group = group;
    label->animation_duration = 0.35f;
    // Runs from 0 to 1, the reverse of the selection ring's fade.
    label->animation_curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return store.Keep(std::move(t));
}

// What BuildPopUp hands back. The buttons come unconnected because the close button's handler
// belongs to the map, which BuildPopUp does not know. The pointers do not own anything; the
// objects belong to the world.
struct PopUpParts {
    ChallengePopUp* popUp = nullptr;
    engine::Button* action = nullptr;
    engine::Button* close = nullptr;
};

// Builds the whole panel off screen and returns it unwired. `tall` picks between a wide, low sheet
// with the card on the left and a narrow, high one with everything stacked in the middle; most
// offsets below come in pairs for that reason.
PopUpParts BuildPopUp(engine::World& world, TemplateStore& store, glm::vec2 canvasSize, bool tall) {
    engine::GameObject* canvas = UiKit::ScreenCanvas(world, "PopUp Canvas", 20);
    // A tall canvas 720 units wide gives a panel of 696 by 520. Taking off the 12 unit margin
    // leaves a sheet of 684 by 508; on a wide screen the sheet is 428 by 588.
    const glm::vec2 size =
        tall ? glm::vec2(canvasSize.x - 24.0f, 520.0f) : glm::vec2(440.0f, 600.0f);
    // Bottom right, clear of the key counter above it.
    const glm::vec2 anchor(1.0f, 0.0f);
    engine::RectTransform* rt = UiKit::Rect(canvas, "PopUp", anchor, glm::vec2(0.0f), size);
    // Parks the panel outside the right edge: at a width of 440 it is shifted by 480, which leaves
    // 40 units between the screen and its left side.
    rt->anchoredPosition = glm::vec2(size.x + 40.0f, 0.0f);
    engine::GameObject* root = &rt->gameObject();
    auto* popUp = root->AddComponent<ChallengePopUp>();
    popUp->animation_duration = 0.45f;
    // Each key is time, value, incoming and outgoing slope. The value starts fast, overshoots to
    // 1.03 at three quarters of the time, about 0.34 s of the 0.45, and settles at 1, which gives
    // the slide a small bounce.
    popUp->animation_curve = engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 2.6f}, {0.75f, 1.03f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});

    // The sheet itself stands inside the panel's margin.
    engine::Image* sheet = UiKit::Plate(root, "Sheet", glm::vec2(-12.0f, 12.0f),
                                        size - glm::vec2(12.0f, 12.0f), UiKit::kCard, anchor);
    engine::GameObject* s = &sheet->gameObject();
    // The later widths are taken from the sheet, not from the panel, so the margin is not counted
    // twice.
    const glm::vec2 sheetSize = size - glm::vec2(12.0f, 12.0f);

    engine::Text* title = UiKit::Label(
        s, "Title", glm::vec2(0.0f, -24.0f), glm::vec2(sheetSize.x - 120.0f, 50.0f), 36, true,
        UiKit::kInk, engine::TextAnchor::MiddleCenter, glm::vec2(0.5f, 1.0f));
    popUp->title_text = title;
    PopUpParts parts;
    parts.popUp = popUp;
    parts.close = UiKit::IconButton(s, "Close", "icons/close.png", glm::vec2(-10.0f, -10.0f), 88.0f,
                                    glm::vec2(1.0f, 1.0f));

    // The card floats in the middle, sliding in from the side.
    const glm::vec2 cardSize(200.0f, 250.0f);
    const float cardY = tall ? 40.0f : 50.0f;
    // On a tall sheet the card hangs from a point a quarter of the way across and the text from
    // 72%. At 684 units that is 171 and 492, which puts them side by side.
    const glm::vec2 cardAnchor = tall ? glm::vec2(0.25f, 0.5f) : glm::vec2(0.5f, 0.5f);
    engine::RectTransform* cardRect =
        UiKit::Rect(s, "CardMovement", cardAnchor, glm::vec2(600.0f, cardY), cardSize);
    auto* mov = cardRect->gameObject().AddComponent<CardMovement>();
    // Both positions are relative to the card's anchor and share `cardY`, so the card moves purely
    // sideways between 700 and 0.
    mov->inside_pos = glm::vec2(0.0f, cardY);
    mov->outside_pos = glm::vec2(700.0f, cardY);
    mov->duration = 0.5f;
    mov->curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::GameObject* faceTemplate = JourneyParts::CardFace(store, cardSize);
    engine::GameObject* face = world.Instantiate(*faceTemplate, &cardRect->gameObject());
    auto* faceRt = face->GetComponent<engine::RectTransform>();
    // The face template is anchored for a row, at the left middle. This copy is centred on the
    // moving rect instead, so it travels with it.
    faceRt->anchorMin = faceRt->anchorMax = glm::vec2(0.5f);
    faceRt->anchoredPosition = glm::vec2(0.0f);
    // The card here is only for show; the action button does the work, so the face should not
    // react to presses.
    if (auto* b = face->GetComponent<engine::Button>()) b->SetEnabled(false);
    auto* card = cardRect->gameObject().AddComponent<Card>();
    card->card_canvas = face->GetComponent<CardCanvas>();
    engine::GameObject* rigTemplate = JourneyParts::PreviewRig(store, 256);
    // The rig stands 120 units below the map. Its camera sees only the preview layer and no
    // farther than 14 units, so neither terrain nor nodes get into the picture.
    engine::GameObject* rig =
        world.Instantiate(*rigTemplate, glm::vec3(0.0f, -120.0f, 0.0f), glm::quat(1, 0, 0, 0));
    card->preview = rig->GetComponent<ObjectPreview>();
    // Connects the rig's output to the card: what the camera draws is what the raw image shows.
    // This depends on the rig having been built with a positive texture size, 256 here, because
    // `targetTexture` is used without a test.
    if (auto* raw = face->GetComponent<CardCanvas>()->rawImage.Get()) {
        raw->texture = rig->GetComponent<ObjectPreview>()->cam->targetTexture->colorTexture();
    }
    mov->card = card;
    popUp->card_mov = mov;
    popUp->card = card;

    // Rewards and the status line under the card (beside it when the sheet is wide and short).
    const glm::vec2 infoAnchor = tall ? glm::vec2(0.72f, 0.5f) : glm::vec2(0.5f, 0.5f);
    const float infoW = tall ? sheetSize.x * 0.5f : sheetSize.x - 40.0f;
    const float rewardsY = tall ? 110.0f : -100.0f;
    // The shift of -66 makes up for the missing label on a tall sheet. The icons and numbers fill
    // 130 to 342 of the row, with their middle at 236, while the row's own middle is 170; moving
    // the row 66 to the left centres what is left.
    engine::RectTransform* rewards =
        UiKit::Rect(s, "Rewards", infoAnchor, glm::vec2(tall ? -66.0f : 0.0f, rewardsY),
                    glm::vec2(340.0f, 60.0f));
    popUp->rewards_cont = &rewards->gameObject();
    // Beside the card on a tall sheet the icons speak for themselves.
    if (!tall) {
        UiKit::LocalizedLabel(&rewards->gameObject(), "Label", "rewards", glm::vec2(0.0f, 0.0f),
                              glm::vec2(130.0f, 50.0f), 26, true, UiKit::kInkSoft,
                              glm::vec2(0.0f, 0.5f));
    }
    UiKit::Icon(&rewards->gameObject(), "KeyIcon", "icons/key.png", glm::vec2(130.0f, 0.0f), 54.0f,
                glm::vec2(0.0f, 0.5f));
    popUp->reward_keys = UiKit::Label(&rewards->gameObject(), "Keys", glm::vec2(186.0f, 0.0f),
                                      glm::vec2(50.0f, 50.0f), 32, true, UiKit::kInk,
                                      engine::TextAnchor::MiddleLeft, glm::vec2(0.0f, 0.5f));
    popUp->hints_icon = UiKit::Icon(&rewards->gameObject(), "HintIcon", "icons/hint.png",
                                    glm::vec2(236.0f, 0.0f), 54.0f, glm::vec2(0.0f, 0.5f));
    popUp->reward_hints = UiKit::Label(&rewards->gameObject(), "Hints", glm::vec2(292.0f, 0.0f),
                                       glm::vec2(50.0f, 50.0f), 32, true, UiKit::kInk,
                                       engine::TextAnchor::MiddleLeft, glm::vec2(0.0f, 0.5f));
    // On a wide screen the text centre is 58 units below the rewards row, on a tall one 80 below.
    const float statusY = tall ? 30.0f : -158.0f;
    popUp->status_text =
        UiKit::Label(s, "Status", glm::vec2(0.0f, statusY), glm::vec2(infoW, 60.0f), 22, false,
                     UiKit::kInkSoft, engine::TextAnchor::MiddleCenter, infoAnchor);

    // One action button at the bottom: its caption, or the price with a key.
    const glm::vec2 buttonSize(tall ? infoW : 300.0f, 88.0f);
    const glm::vec2 buttonAnchor = tall ? glm::vec2(0.74f, 0.0f) : glm::vec2(0.5f, 0.0f);
    engine::Image* button =
        UiKit::Plate(s, "Action", glm::vec2(0.0f, 16.0f), buttonSize, UiKit::kGreen, buttonAnchor);
    // Ties the sliced border to the button's height: at 88 units the factor is about 1.45, and a
    // higher button would get a smaller factor and so thicker corners.
    button->pixelsPerUnitMultiplier = 128.0f / buttonSize.y;
    parts.action = button->gameObject().AddComponent<engine::Button>();
    popUp->button_image = button;
    // The caption and the price with its key occupy the same button, so only one of the two should
    // be visible at a time.
    popUp->button_text =
        UiKit::Label(&button->gameObject(), "Caption", glm::vec2(0.0f, 2.0f),
                     buttonSize - glm::vec2(28.0f, 24.0f), 36, true, engine::Color::kWhite);
    // Measured from the button's centre, the price box covers -89 to 1 and the 70 unit key 3 to
    // 73, so the number ends right beside the key.
    popUp->cost_text = UiKit::Label(&button->gameObject(), "Cost", glm::vec2(-44.0f, 2.0f),
                                    glm::vec2(90.0f, 70.0f), 44, true, engine::Color::kWhite,
                                    engine::TextAnchor::MiddleRight, glm::vec2(0.5f, 0.5f));
    popUp->keys_icon_button = UiKit::Icon(&button->gameObject(), "Key", "icons/key.png",
                                          glm::vec2(38.0f, 1.0f), 70.0f, glm::vec2(0.5f, 0.5f));
    popUp->alpha_active_button = 1.0f;
    popUp->alpha_inactive_button = 0.45f;
    popUp->alpha_key_icon_button_inactive = 0.6f;
    // The pop-up gets its own selection template, with the effect switched on, separate from the
    // one the map uses for its nodes.
    popUp->selection_effect_prefab = SelectionTemplate(store, true);
    return parts;
}

}  // namespace

// Creates the screen and returns its controller, which the world owns. The order matters in
// places: the store precedes the templates, the nodes precede their links, and the map object is
// activated last.
ChallengeMap* BuildMapScene(engine::World& world) {
    UiKit::TransitionCover(world);
    auto* store = world.CreateGameObject("Templates")->AddComponent<TemplateStore>();
    const glm::vec2 screen = engine::Screen::Size();
    const bool tall = JourneyParts::Tall(screen);
    const glm::vec2 canvasSize = JourneyParts::CanvasSize(screen);

    // A static setting rather than a part of the scene, so it stays in force until something else
    // writes it.
    engine::RenderSettings::ambientLight = engine::Color(0.50f, 0.53f, 0.60f, 1.0f);
    engine::GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetRotation(
        engine::LookRotation(glm::normalize(glm::vec3(0.4f, -0.85f, 0.45f))));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = engine::Color(1.0f, 0.97f, 0.9f, 1.0f);
    light->intensity = 1.0f;

    engine::GameObject* terrain = world.CreateGameObject("Terrain");
    JourneyParts::MeshChild(terrain, "Lands", "map_terrain", Lit());

    // The rig the camera glides with, tilted by the zoom; the camera looks down at it.
    QuestMapData* data = QuestMapData::Instance();
    glm::vec3 startAt(0.0f);
    // Opens on the first node in the data, or on the world's origin when there is no map or it is
    // empty. The map's flat y becomes the world's z here, as it does for each node below.
    if (data && !data->nodes.empty())
        startAt = glm::vec3(data->nodes.front().position.x, 0.0f, data->nodes.front().position.y);
    engine::GameObject* rig = world.CreateGameObject("MapRig");
    rig->transform().SetPosition(startAt);
    engine::GameObject* camObject = rig->CreateChild("Main Camera");
    camObject->SetTag("MainCamera");
    // Looking straight down, the view direction is parallel to the usual up vector, which leaves
    // the roll undefined. Naming +z as up fixes it and puts the map's y axis towards the top of
    // the screen.
    camObject->transform().SetLocalRotation(
        engine::LookRotation(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->fieldOfView = 40.0f;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 160.0f;
    cam->backgroundColor = kSeaColor;
    // Clears just the preview layer's bit. The far plane at 160 could reach the rig parked under
    // the map, so distance alone would not keep the landmark out of this view.
    cam->cullingMask &= ~(1u << JourneyParts::kPreviewLayer);
    auto* pinch = camObject->AddComponent<PinchCamera>();
    pinch->zoom = tall ? 16.0f : 11.0f;
    pinch->zoomMin = 6.0f;
    pinch->zoomMax = tall ? 44.0f : 28.0f;
    // On a tall screen the pop-up covers the lower part: the selected node stands above it.
    pinch->lookUp = tall ? 0.3f : 0.0f;
    auto* drag = camObject->AddComponent<DragCamera>();
    // Dragging and the map camera share this one PinchCamera, so all of them work from the same
    // zoom.
    drag->pinch = pinch;
    auto* mapCam = camObject->AddComponent<ChallengeMapCamera>();
    mapCam->pinch = pinch;
    mapCam->angle_start = -10.0f;
    mapCam->angle_end = -48.0f;

    engine::GameObject* mapObject = world.CreateGameObject("ChallengeMap");
    // Switched off before the component is added, so that its start-up does not run against empty
    // fields. It is turned on again at the very end.
    mapObject->SetActive(false);
    auto* map = mapObject->AddComponent<ChallengeMap>();
    // The two hold pointers to each other; both have to be set before the map becomes active.
    mapCam->map = map;
    map->challenge_cam = mapCam;
    map->pinch_camera = pinch;
    map->node_radius = 2.4f;
    map->line_width = 0.45f;
    map->unlocked_fog_radius = 4.5f;
    map->completed_fog_radius = 6.5f;
    map->locked_color = engine::Color(0.62f, 0.64f, 0.70f, 1.0f);
    map->unlocked_color = engine::Color(1.0f, 0.90f, 0.55f, 1.0f);
    // One template per state: white disc with a padlock, yellow disc with a flag, green disc with
    // a flag. The padlock is the only extra mesh.
    map->obj_locked = SubNode(*store, "Locked", engine::Color::kWhite, false, "map_padlock");
    map->obj_unlocked_closed = SubNode(*store, "Closed", kClosedDisc, true, nullptr);
    map->obj_unlocked_open = SubNode(*store, "Open", kOpenDisc, true, nullptr);
    if (Settings* settings = Settings::Instance()) {
        for (const auto& theme : settings->themes) {
            // Null themes and themes without a model name are passed over. The map is keyed by
            // mesh name, so if two themes name the same mesh, the later template takes the entry.
            if (theme && !theme->model_map.empty())
                map->model_maps[theme->model_map] = ModelNode(*store, theme->model_map);
        }
    }
    map->line_prefab = LineTemplate(*store);
    map->selection_prefab = SelectionTemplate(*store, false);

    // The nodes, from the authored map; links resolve once all exist.
    std::map<std::string, ChallengeMapNode*> byId;
    // One material serves the fog of all nodes, so changing its colour through any of them would
    // change the rest.
    std::shared_ptr<engine::Material> fog = Glow(engine::Color(1.0f, 0.97f, 0.85f, 0.32f));
    if (data) {
        for (const QuestMapNodeData& d : data->nodes) {
            engine::GameObject* o = world.CreateGameObject("Node " + d.id);
            // Set 0.04 above the ground plane, a little higher than the 0.02 by which a line piece
            // is raised.
            o->transform().SetPosition(glm::vec3(d.position.x, 0.04f, d.position.y));
            auto* node = o->AddComponent<ChallengeMapNode>();
            node->challenge = d.challenge;
            node->cost = d.cost;
            node->state = d.state;
            node->animation_duration = 0.35f;
            node->animation_curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
            auto* box = o->AddComponent<engine::BoxCollider>();
            // The box is larger than a node's disc needs, to make it easy to hit. Centred at 1.1
            // with a height of 2.6, it runs from -0.2 to 2.4 above the node's origin and so takes
            // in the standing model or flag.
            box->size = glm::vec3(3.2f, 2.6f, 3.2f);
            box->center = glm::vec3(0.0f, 1.1f, 0.0f);
            engine::GameObject* f = JourneyParts::MeshChild(o, "Fog", "map_fog", fog);
            // Starts with no size, so no fog shows until the scale is changed; the radii it is
            // meant to reach are set on the map above.
            f->transform().SetLocalScale(glm::vec3(0.0f));
            node->my_fog = f;
            byId[d.id] = node;
        }
        // A second pass, since a link can name a node that appears later in the data. Ids have to
        // be unique: with a repeated one, `byId` keeps the later node and both entries' links go
        // to it.
        for (const QuestMapNodeData& d : data->nodes) {
            ChallengeMapNode* node = byId[d.id];
            for (const std::string& link : d.links) {
                // A link to an id that does not exist is dropped without a message, so the node
                // just has one connection fewer.
                if (auto it = byId.find(link); it != byId.end())
                    node->links.emplace_back(it->second);
            }
        }
    } else {
        // The screen is still built in full, so the home and collection buttons work even with no
        // quests.
        engine::Log::Warning("Map: no quest map is loaded; the map shows no quests");
    }

    // Screen furniture: price labels under the pop-up, the top bar over the map.
    engine::GameObject* prices = UiKit::ScreenCanvas(world, "Prices Canvas", 5, false);
    engine::RectTransform* priceArea = UiKit::Fill(prices, "Prices");
    auto* priceManager = priceArea->gameObject().AddComponent<PriceUIManager>();
    priceManager->price_ui_prefab = PriceTemplate(*store);
    // The area that fills the canvas is both the parent of the labels and the space their
    // positions are worked out in.
    priceManager->canvas = priceArea;
    map->price_manager = priceManager;

    engine::GameObject* hud = UiKit::ScreenCanvas(world, "Map Canvas", 10);
    engine::Button* home = UiKit::IconButton(
        hud, "Home", "icons/home.png", glm::vec2(24.0f, -24.0f), 88.0f, glm::vec2(0.0f, 1.0f));
    // Reaches from 24 to 204 units off the right edge. The collection button's offset of 220
    // follows from that and leaves a gap of 16; widening this plate means moving the button too.
    engine::Image* keysPlate =
        UiKit::Plate(hud, "Keys", glm::vec2(-24.0f, -24.0f), glm::vec2(180.0f, 88.0f),
                     UiKit::kHudPlate, glm::vec2(1.0f, 1.0f));
    keysPlate->raycastTarget = false;
    UiKit::Icon(&keysPlate->gameObject(), "Icon", "icons/key.png", glm::vec2(8.0f, 0.0f), 72.0f,
                glm::vec2(0.0f, 0.5f));
    engine::Text* keysText = UiKit::Label(
        &keysPlate->gameObject(), "Count", glm::vec2(-18.0f, 1.0f), glm::vec2(86.0f, 70.0f), 44,
        true, engine::Color::kWhite, engine::TextAnchor::MiddleRight, glm::vec2(1.0f, 0.5f));
    auto* counter = keysPlate->gameObject().AddComponent<ChallengeMapKeyCounter>();
    counter->text = keysText;
    map->key_counter = counter;
    engine::Button* collection =
        UiKit::IconButton(hud, "Collection", "icons/collection.png", glm::vec2(-220.0f, -24.0f),
                          88.0f, glm::vec2(1.0f, 1.0f));

    // The lands' progress, centred in the top bar (under it on a tall screen).
    engine::RectTransform* ribbons =
        UiKit::Rect(hud, "Ribbons", glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, tall ? -150.0f : -24.0f),
                    glm::vec2(10.0f, 80.0f));
    auto* ribbonRow = ribbons->gameObject().AddComponent<RibonsPercentage>();
    {
        // Its own scope keeps the temporary names, such as `rt` and `plate`, from leaking into the
        // rest of the function.
        std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate("Ribbon");
        auto* rt = t->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
        rt->pivot = glm::vec2(0.5f, 0.5f);
        rt->sizeDelta = glm::vec2(140.0f, 64.0f);
        auto* ribbon = t->AddComponent<RibonPercentage>();
        engine::Image* plate = t->AddComponent<engine::Image>();
        plate->sprite = UiKit::PlateSprite();
        plate->type = engine::Image::Type::Sliced;
        plate->pixelsPerUnitMultiplier = 2.0f;
        plate->color = UiKit::kHudPlate;
        plate->raycastTarget = false;
        ribbon->icon = UiKit::Icon(t.get(), "Icon", "icons/theme_kings.png", glm::vec2(4.0f, 0.0f),
                                   56.0f, glm::vec2(0.0f, 0.5f));
        ribbon->percentage = UiKit::Label(t.get(), "Percent", glm::vec2(-10.0f, 1.0f),
                                          glm::vec2(76.0f, 50.0f), 28, true, engine::Color::kWhite,
                                          engine::TextAnchor::MiddleRight, glm::vec2(1.0f, 0.5f));
        ribbonRow->ribon_prefab = store->Keep(std::move(t));
        // Step from one ribbon to the next: with ribbons 140 wide, it leaves 10 between
        // neighbours.
        ribbonRow->spacing = 150.0f;
    }

    PopUpParts popUp = BuildPopUp(world, *store, canvasSize, tall);
    map->popUp = popUp.popUp;
    // The action press stays inside the pop-up, while closing goes through the map, so that the
    // map learns of it and can update its own state.
    popUp.action->onClick.Subscribe(popUp.popUp, &ChallengePopUp::PlayPressed);
    popUp.close->onClick.Subscribe(map, &ChallengeMap::OnHide);
    home->onClick.Subscribe(map, &ChallengeMap::OnHome);
    collection->onClick.Subscribe(map, &ChallengeMap::OnCollection);
    // Limits for dragging on the flat map. They are fixed numbers, not derived from the nodes, so
    // a map that grows beyond them needs new ones.
    drag->panMin = glm::vec2(-30.0f, -24.0f);
    drag->panMax = glm::vec2(24.0f, 24.0f);
    // Only now are the templates, nodes, camera, price manager and pop-up all in place; anything
    // the map needs at start-up must be assigned above this line.
    mapObject->SetActive(true);
    return map;
}

}  // namespace twin
