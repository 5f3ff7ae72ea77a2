/*
 * Builds the share overlay as one tree under a root object: frame, logo choices, button row and
 * message line. The root stays inactive while the ShareIngame component gets its references and
 * the buttons get their handlers, and is activated at the end. After that ShareIngame does the
 * work, and the returned struct lets the scene reach the buttons.
 */
#include "game/play/share_hud.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_player.h"
#include "game/play/end_level_canvas.h"
#include "game/services/share_ingame.h"
#include "game/ui/ui_kit.h"

namespace twin {

namespace {

// Makes a picture frame that fills its parent. Sliced with an empty centre, it draws just the
// border, so the view behind stays visible, and with raycasts off it does not swallow taps meant
// for the buttons.
engine::Image* FrameImage(engine::GameObject* parent, const char* name) {
    auto* image = UiKit::Fill(parent, name)->gameObject().AddComponent<engine::Image>();
    image->type = engine::Image::Type::Sliced;
    image->fillCenter = false;
    image->pixelsPerUnitMultiplier = 1.2f;
    image->raycastTarget = false;
    return image;
}

}  // namespace

ShareParts ShareHud::Build(engine::World& world) {
    ShareParts parts;
    // Above the end-of-level panel; the camera view is reached with the gate open.
    engine::GameObject* canvas = UiKit::ScreenCanvas(world, "Share Canvas", 40, true, true);
    engine::GameObject* root = &UiKit::Fill(canvas, "Share")->gameObject();
    // Keep this before the components are added and the matching activation after the last
    // assignment, so that the overlay does not become active half filled.
    root->SetActive(false);
    auto* group = root->AddComponent<engine::CanvasGroup>();
    auto* share = root->AddComponent<ShareIngame>();
    share->shareCanvasGroup = group;
    share->openAnimationTime = 0.35f;
    share->openAnimationCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Passes the address of the shared close event, not a copy, so ShareIngame can listen to the
    // end-of-level panel without holding a pointer to it.
    share->panelClose = &EndLevelCanvas::OnClose;

    share->frameImages.emplace_back(FrameImage(root, "Frame"));
    // The 36-unit border marks the corners and edges that slicing keeps apart from the stretched
    // middle; both frame sprites are cut with the same value.
    const glm::vec4 border(36.0f);
    // The null entry is the choice without a frame, so code that walks this list must accept a
    // null sprite.
    share->possibleFrames = {UiKit::Sprite("icons/frame_wood.png", border),
                             UiKit::Sprite("icons/frame_gold.png", border), nullptr};

    // A badge with the game's name, a small mark, or none.
    engine::Image* badge =
        UiKit::Plate(root, "Logo Badge", glm::vec2(48.0f, -48.0f), glm::vec2(300.0f, 92.0f),
                     UiKit::kHudPlate, glm::vec2(0.0f, 1.0f));
    badge->raycastTarget = false;
    UiKit::Icon(&badge->gameObject(), "Mark", "icons/logo_isles.png", glm::vec2(-100.0f, 0.0f),
                76.0f)
        ->raycastTarget = false;
    engine::Text* name = UiKit::Label(&badge->gameObject(), "Name", glm::vec2(40.0f, 0.0f),
                                      glm::vec2(200.0f, 60.0f), 34, true, engine::Color::kWhite);
    // Set as a literal, so the badge reads the same in every language, unlike the button captions,
    // which are given as keys.
    name->text = "Twin Isles";
    name->raycastTarget = false;
    engine::Image* mark = UiKit::Icon(root, "Logo Mark", "icons/logo_isles.png",
                                      glm::vec2(-48.0f, -48.0f), 84.0f, glm::vec2(1.0f, 1.0f));
    mark->raycastTarget = false;
    // The badge and the mark are both built up front and the list refers to them as objects; the
    // empty last entry stands for no logo.
    share->possibleLogos = {&badge->gameObject(), &mark->gameObject(), {}};

    engine::RectTransform* row = UiKit::Rect(root, "Buttons", glm::vec2(0.5f, 0.0f),
                                             glm::vec2(0.0f, 84.0f), glm::vec2(600.0f, 100.0f));
    // The x offsets fill the 600-unit row without overlap: Close covers -284 to -196, Frame -180
    // to -40, Logo -30 to 110 and Save 120 to 280.
    engine::GameObject* buttons = &row->gameObject();
    // Narrow enough for a phone held upright.
    parts.close =
        UiKit::IconButton(buttons, "Close", "icons/close.png", glm::vec2(-240.0f, 0.0f), 88.0f);
    parts.nextFrame = UiKit::PlateButton(buttons, "Frame", UiKit::kBlue, "share_frame", "",
                                         glm::vec2(-110.0f, 0.0f), glm::vec2(140.0f, 88.0f));
    parts.nextLogo = UiKit::PlateButton(buttons, "Logo", UiKit::kBlue, "share_logo", "",
                                        glm::vec2(40.0f, 0.0f), glm::vec2(140.0f, 88.0f));
    parts.save = UiKit::PlateButton(buttons, "Save", UiKit::kGreen, "share_save", "icons/save.png",
                                    glm::vec2(200.0f, 0.0f), glm::vec2(160.0f, 88.0f));
    // Shares Save's x but sits 100 units higher. Both are 88 high, which leaves a gap of 12, and
    // the main row has no hole when this button is inactive.
    parts.shareButton = UiKit::PlateButton(buttons, "Share", UiKit::kGreen, "share_share", "",
                                           glm::vec2(200.0f, 100.0f), glm::vec2(160.0f, 88.0f));
    share->buttons = buttons;
    share->shareButton = &parts.shareButton->gameObject();
    // The message hangs from the root, not from the button row, so it can stay visible when the
    // row is switched off.
    engine::Text* message = UiKit::Label(
        root, "Message", glm::vec2(0.0f, 146.0f), glm::vec2(1100.0f, 44.0f), 22, false,
        engine::Color::kWhite, engine::TextAnchor::MiddleCenter, glm::vec2(0.5f, 0.0f));
    message->raycastTarget = false;
    share->message = message;

    for (engine::Button* b :
         {parts.close, parts.nextFrame, parts.nextLogo, parts.save, parts.shareButton}) {
        b->onClick.Subscribe([] { AudioPlayer::PlayAudio("button_click"); });
    }
    // Close goes through OnShareButtonPressed; no separate close handler is wired here.
    parts.close->onClick.Subscribe(share, &ShareIngame::OnShareButtonPressed);
    parts.nextFrame->onClick.Subscribe(share, &ShareIngame::OnNextFrame);
    parts.nextLogo->onClick.Subscribe(share, &ShareIngame::OnNextLogo);
    parts.save->onClick.Subscribe(share, &ShareIngame::OnDownloadImage);
    parts.shareButton->onClick.Subscribe(share, &ShareIngame::OnShareScreenshot);
    root->SetActive(true);
    parts.share = share;
    return parts;
}

}  // namespace twin
