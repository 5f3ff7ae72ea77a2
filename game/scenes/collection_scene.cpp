/*
 * Builds the collection screen in code: lights, cameras, canvas, theme buttons, the large preview,
 * its words and the card carousel. The screen's size is read once at the start, and a tall or wide
 * layout is chosen from it for all later positions. Templates for buttons, cards and preview rigs
 * are kept in a store object in the world, and CollectionScreen receives them with references to
 * the built parts. That component stays inactive until the last reference is set, then takes over.
 */
#include "game/scenes/collection_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/meta/collection_screen.h"
#include "game/scenes/game_hud.h"
#include "game/scenes/journey_parts.h"
#include "game/ui/ui_kit.h"

namespace twin {

namespace {

// Builds the pattern for one theme button. The store takes ownership in Keep, and the returned
// plain pointer is for use while the store exists.
engine::GameObject* ThemeButtonTemplate(TemplateStore& store) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate("ThemeButton");
    auto* rt = t->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
    rt->sizeDelta = glm::vec2(100.0f);
    // The ring is 108 units against the button's 100, so a gold edge of 4 shows on each side. It
    // is switched off below, so a new button starts unselected.
    engine::Image* ring =
        UiKit::Plate(t.get(), "Selected", glm::vec2(0.0f), glm::vec2(108.0f), UiKit::kGold);
    ring->raycastTarget = false;
    engine::Image* icon = t->AddComponent<engine::Image>();
    icon->preserveAspect = true;
    engine::GameObject* iconObject = t->CreateChild("Icon");
    auto* iconRt = iconObject->AddComponent<engine::RectTransform>();
    iconRt->Stretch();
    // After Stretch the size is relative to the parent: -8 makes the picture 92 units in a
    // 100-unit button, 4 less on each side.
    iconRt->sizeDelta = glm::vec2(-8.0f);
    engine::Image* picture = iconObject->AddComponent<engine::Image>();
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    // The root image is fully transparent but keeps its raycast, so it serves as the tap area
    // while the child picture shows the icon.
    icon->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    t->AddComponent<engine::Button>();
    auto* button = t->AddComponent<CollectionButton>();
    button->iconRenderer = picture;
    button->selectedObject = &ring->gameObject();
    ring->gameObject().SetActive(false);
    return store.Keep(std::move(t));
}

}  // namespace

CollectionScreen* BuildCollectionScene(engine::World& world) {
    UiKit::TransitionCover(world);
    // The store belongs to the world, so the templates live as long as the scene's objects that
    // copy them.
    auto* store = world.CreateGameObject("Templates")->AddComponent<TemplateStore>();
    const glm::vec2 screen = engine::Screen::Size();
    const bool tall = JourneyParts::Tall(screen);
    const glm::vec2 canvasSize = JourneyParts::CanvasSize(screen);

    // This is a global render setting, not a property of a scene object, so it also applies to
    // whatever else is drawn while it stands.
    engine::RenderSettings::ambientLight = engine::Color(0.50f, 0.52f, 0.60f, 1.0f);
    engine::GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetRotation(
        engine::LookRotation(glm::normalize(glm::vec3(0.3f, -0.75f, 0.6f))));
    sun->AddComponent<engine::Light>()->intensity = 1.1f;
    // Only the backdrop: every landmark is drawn by its rig into a texture.
    engine::GameObject* camObject = world.CreateGameObject("Main Camera");
    camObject->SetTag("MainCamera");
    auto* mainCam = camObject->AddComponent<engine::Camera>();
    mainCam->cullingMask = 0;
    mainCam->backgroundColor = engine::Color(0.20f, 0.26f, 0.40f, 1.0f);

    engine::GameObject* canvas = UiKit::ScreenCanvas(world, "Collection Canvas", 10);
    engine::Button* back = UiKit::IconButton(
        canvas, "Back", "icons/back.png", glm::vec2(24.0f, -24.0f), 88.0f, glm::vec2(0.0f, 1.0f));
    engine::Text* title = UiKit::LocalizedLabel(
        canvas, "Title", "collection_title", glm::vec2(132.0f, -38.0f), glm::vec2(380.0f, 72.0f),
        46, true, engine::Color::kWhite, glm::vec2(0.0f, 1.0f));
    title->alignment = engine::TextAnchor::MiddleLeft;

    engine::GameObject* screenObject = world.CreateGameObject("CollectionScreen");
    // Holds the component back while its fields are still empty; the activation at the end must
    // stay after all assignments.
    screenObject->SetActive(false);
    auto* collection = screenObject->AddComponent<CollectionScreen>();

    // Theme buttons: top right on a wide screen, under the title on a tall one.
    engine::RectTransform* buttons = UiKit::Rect(
        canvas, "ThemeButtons", tall ? glm::vec2(0.5f, 1.0f) : glm::vec2(1.0f, 1.0f),
        tall ? glm::vec2(0.0f, -110.0f) : glm::vec2(-200.0f, -22.0f), glm::vec2(340.0f, 100.0f));
    collection->selectButtonContainer = buttons;
    collection->buttonPrefab = ThemeButtonTemplate(*store);

    // The selected landmark: a large live view and its words.
    // On a tall screen the preview takes what the title, the words and the carousel leave.
    const float bigSize =
        tall ? std::max(200.0f, std::min({canvasSize.x - 80.0f, 560.0f, canvasSize.y - 820.0f}))
             : 320.0f;
    const glm::vec2 bigAnchor = tall ? glm::vec2(0.5f, 1.0f) : glm::vec2(0.0f, 1.0f);
    const glm::vec2 bigAt = tall ? glm::vec2(0.0f, -230.0f) : glm::vec2(90.0f, -126.0f);
    engine::Image* bigPlate = UiKit::Plate(canvas, "LargePreview", bigAt, glm::vec2(bigSize),
                                           engine::Color(0.28f, 0.35f, 0.52f, 1.0f), bigAnchor);
    bigPlate->raycastTarget = false;
    engine::RectTransform* bigPicture = UiKit::Fill(&bigPlate->gameObject(), "Picture", 8.0f);
    auto* bigRaw = bigPicture->gameObject().AddComponent<engine::RawImage>();
    bigRaw->raycastTarget = false;
    engine::GameObject* pivot = world.CreateGameObject("PreviewCamPivot");
    // The large preview is staged far below the origin, and its camera draws just the preview
    // layer, which keeps the rest of the scene out of the picture.
    pivot->transform().SetPosition(glm::vec3(0.0f, -78.1f, 0.0f));
    engine::GameObject* bigCamObject = pivot->CreateChild("Camera");
    // The camera is a child of the pivot, 9.6 units back and looking at a point slightly below it,
    // so turning the pivot swings the view around the landmark. The clip range of 1 to 14 encloses
    // that distance.
    const glm::vec3 camAt(0.0f, 2.3f, -9.6f);
    bigCamObject->transform().SetLocalPositionAndRotation(
        camAt, engine::LookRotation(glm::normalize(glm::vec3(0.0f, -0.2f, 0.0f) - camAt)));
    auto* bigCam = bigCamObject->AddComponent<engine::Camera>();
    bigCam->fieldOfView = 34.0f;
    bigCam->nearClipPlane = 1.0f;
    bigCam->farClipPlane = 14.0f;
    bigCam->cullingMask = 1u << JourneyParts::kPreviewLayer;
    bigCam->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    bigCam->depth = -5.0f;
    // Converts canvas units to screen pixels so the picture is neither blurred nor larger than
    // needed: 320 units on a canvas 720 high and a screen 1440 high give 640 pixels. Width and
    // height use the same formula because the plate is square, and the clamp keeps them within 128
    // to 1024.
    bigCam->targetTexture = engine::RenderTexture::Create(
        std::clamp(static_cast<int>(std::round(bigSize * screen.y / canvasSize.y)), 128, 1024),
        std::clamp(static_cast<int>(std::round(bigSize * screen.y / canvasSize.y)), 128, 1024));
    bigRaw->texture = bigCam->targetTexture->colorTexture();
    collection->previewCamPivot = pivot;
    collection->previewPicture = bigRaw;

    const glm::vec2 wordsAnchor = tall ? glm::vec2(0.5f, 1.0f) : glm::vec2(0.0f, 1.0f);
    // On a tall screen the preview starts at -230 and is bigSize high, so -250 - bigSize leaves 20
    // units under it. On a wide one it ends at 90 + 320 = 410, and the words begin 60 further
    // right.
    const glm::vec2 wordsAt =
        tall ? glm::vec2(0.0f, -250.0f - bigSize) : glm::vec2(470.0f, -140.0f);
    const glm::vec2 wordsSize =
        tall ? glm::vec2(canvasSize.x - 60.0f, 300.0f) : glm::vec2(720.0f, 360.0f);
    engine::RectTransform* words = UiKit::Rect(canvas, "Words", wordsAnchor, wordsAt, wordsSize);
    engine::GameObject* w = &words->gameObject();
    engine::Image* themeIcon = UiKit::Icon(w, "ThemeIcon", "icons/theme_kings.png",
                                           glm::vec2(0.0f, 0.0f), 64.0f, glm::vec2(0.0f, 1.0f));
    collection->currentThemeIcon = themeIcon;
    // The title starts at 80 and its width is 220 less than the block, so it ends 140 before the
    // right edge. The count takes the last 130, leaving 10 between them.
    collection->t_themeTitle = UiKit::Label(w, "ThemeTitle", glm::vec2(80.0f, -4.0f),
                                            glm::vec2(wordsSize.x - 220.0f, 56.0f), 30, true,
                                            engine::Color(0.85f, 0.89f, 0.97f, 1.0f),
                                            engine::TextAnchor::MiddleLeft, glm::vec2(0.0f, 1.0f));
    collection->t_objectCount =
        UiKit::Label(w, "Count", glm::vec2(0.0f, -4.0f), glm::vec2(130.0f, 56.0f), 34, true,
                     UiKit::kGold, engine::TextAnchor::MiddleRight, glm::vec2(1.0f, 1.0f));
    collection->t_objectName =
        UiKit::Label(w, "Name", glm::vec2(0.0f, -84.0f), glm::vec2(wordsSize.x, 76.0f), 56, true,
                     engine::Color::kWhite, engine::TextAnchor::MiddleLeft, glm::vec2(0.0f, 1.0f));
    // Starts at -170, 10 under the name, and its 130 units end exactly at the 300 a tall layout
    // reserves for the words.
    engine::Text* description =
        UiKit::Label(w, "Description", glm::vec2(0.0f, -170.0f), glm::vec2(wordsSize.x, 130.0f), 28,
                     false, engine::Color(0.86f, 0.89f, 0.95f, 1.0f), engine::TextAnchor::UpperLeft,
                     glm::vec2(0.0f, 1.0f));
    description->resizeTextMinSize = 18;
    collection->t_objectDescription = description;

    // The carousel along the bottom, clipped to its window.
    const glm::vec2 cardSize = tall ? glm::vec2(150.0f, 200.0f) : glm::vec2(160.0f, 210.0f);
    const float viewW = canvasSize.x - 48.0f;
    engine::Image* strip = UiKit::Plate(
        canvas, "Carousel", glm::vec2(0.0f, 20.0f), glm::vec2(viewW, cardSize.y + 28.0f),
        engine::Color(0.12f, 0.16f, 0.27f, 0.55f), glm::vec2(0.5f, 0.0f));
    // One object is window, mask and scroller at once, so cards placed under it are clipped to the
    // strip.
    engine::GameObject* viewObject = &strip->gameObject();
    viewObject->AddComponent<engine::RectMask>();
    auto* scroll = viewObject->AddComponent<engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    engine::RectTransform* content = UiKit::Rect(viewObject, "Cards", glm::vec2(0.0f, 0.5f),
                                                 glm::vec2(0.0f), glm::vec2(10.0f, cardSize.y));
    // With the pivot at the left edge the row grows to the right when its width changes, and the
    // first card stays where it is.
    content->pivot = glm::vec2(0.0f, 0.5f);
    scroll->content = content;
    collection->scrollRect = scroll;
    collection->cardCarouselContainer = content;
    collection->cardCanvasPrefab = JourneyParts::CardFace(*store, cardSize);
    // Each card's picture at the screen's own pixels, no more: the pool is drawn every frame.
    const float pixelsPerUnit = screen.y / canvasSize.y;
    // The picture takes 0.8 of the card's height less 24 units. A wide card gives 210 * 0.8 - 24 =
    // 144 units, which at 1.5 pixels per unit is 216 pixels; the clamp holds extreme screens to 96
    // to 320.
    const int cardPixels = std::clamp(
        static_cast<int>(std::round((cardSize.y * 0.8f - 24.0f) * pixelsPerUnit)), 96, 320);
    collection->objectPreviewPrefab = JourneyParts::PreviewRig(*store, cardPixels);
    // The distance from one card's start to the next, 170 tall or 180 wide, including a gap of 20.
    // The pool size below is derived from it: a canvas 1280 wide has a window of 1232, which holds
    // 6 whole steps, so 9 textures.
    collection->cardSpacing = cardSize.x + 20.0f;
    // Cards that can overlap the window at once, plus the selected one.
    collection->pooledRenderTextures = static_cast<int>(viewW / collection->cardSpacing) + 3;

    back->onClick.Subscribe(collection, &CollectionScreen::OnLeavePressed);
    screenObject->SetActive(true);
    return collection;
}

}  // namespace twin
