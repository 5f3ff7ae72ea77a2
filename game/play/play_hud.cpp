/*
 * Assembles the UI objects of the play screen and hands back pointers to the parts a caller has to
 * drive. Canvas makes the parent meant for LevelSign, LevelTitle and DifferenceDots, while
 * EndLevelPanel opens a canvas of its own with a higher order number, 20 against 10. The builders
 * add a driving component and store the child texts, icons or sprites in its fields, so that
 * component can refill them for each level. The dots are not children of the title card: the two
 * are lined up only through the top offsets below.
 */
#include "game/play/play_hud.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_player.h"
#include "game/generation/settings.h"
#include "game/play/current_level_sign.h"
#include "game/play/current_level_tittle.h"
#include "game/play/diference_counter.h"
#include "game/play/end_level_canvas.h"
#include "game/services/share_ingame.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/orientation_anchor.h"
#include "game/ui/soft_disc.h"
#include "game/ui/ui_graphics_fader.h"

namespace twin {

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr float kTitleTop = -16.0f;    // below the screen's top edge
constexpr float kDotsCentre = -98.0f;  // under the title line, inside its card
// With its centre at -98 a 30-unit dot covers -83 to -113, inside the title card, which runs from
// -16 down to -132. The title text ends at -74, so a bigger dot or a lower text soon makes the two
// touch.
constexpr float kDotSize = 30.0f;

// The handler captures nothing, so it does not depend on the lifetime of any object built here.
void ClickSound(engine::Button* button) {
    button->onClick.Subscribe([] { AudioPlayer::PlayAudio("button_click"); });
}

// Single-line texts shrink to fit rather than wrap.
engine::Text* OneLine(engine::Text* text) {
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return text;
}

// Adds the fader that starts an object hidden. It runs on unscaled time, so a fade still moves
// while game time is stopped. The caller keeps the returned pointer to start the fade.
UIGraphicsFader* HiddenFader(engine::GameObject* root) {
    auto* fader = root->AddComponent<UIGraphicsFader>();
    fader->initialState = InitialState::Hidden;
    fader->fadeSpeed = 1.2f;
    fader->useUnscaledTime = true;
    return fader;
}

}  // namespace

engine::GameObject* PlayHud::Canvas(engine::World& world) {
    return UiKit::ScreenCanvas(world, "Play Canvas", 10);
}

// Falls back to the built-in icon in three cases: no settings, an empty name, or a name the
// resource lookup cannot find. Callers therefore get a non-empty path and need no check of their
// own.
std::string PlayHud::FreePlayIcon() {
    static const std::string fallback = "icons/play.png";
    Settings* settings = Settings::Instance();
    if (!settings || settings->freeplayIcon.empty()) return fallback;
    if (!engine::Resources::Find(settings->freeplayIcon)) {
        // The flag lives as long as the process, so a wrong name is logged once although LevelSign
        // and EndLevelPanel both ask for the icon.
        static bool warned = false;
        if (!warned) {
            warned = true;
            engine::Log::Warning("settings.json: freeplayIcon '" + settings->freeplayIcon +
                                 "' is not under the resource roots; showing " + fallback);
        }
        return fallback;
    }
    return settings->freeplayIcon;
}

// Stacks the sign's parts on one card by offsets from its centre: icon, theme, landmark, rule,
// chapter, level number. The fader is returned and also given to the sign, so the caller and the
// sign work on the same one.
LevelSignParts PlayHud::LevelSign(engine::GameObject* canvas) {
    LevelSignParts parts;
    engine::Image* card = UiKit::Plate(canvas, "Level Sign", glm::vec2(0.0f, 20.0f),
                                       glm::vec2(600.0f, 330.0f), UiKit::kCard);
    card->raycastTarget = false;
    engine::GameObject* root = &card->gameObject();
    parts.root = root;

    auto* sign = root->AddComponent<CurrentLevelSign>();
    // 165 is half of the card's 330 height, so the icon's centre lies on the top edge and half of
    // it stands out above the card. A change of the card's height has to move this offset too.
    sign->theme_icon =
        UiKit::Icon(root, "Theme Icon", FreePlayIcon(), glm::vec2(0.0f, 165.0f), 132.0f);
    sign->theme_text = OneLine(UiKit::Label(root, "Theme", glm::vec2(0.0f, 76.0f),
                                            glm::vec2(540.0f, 36.0f), 26, false, UiKit::kInkSoft));
    sign->object_text = OneLine(UiKit::Label(root, "Landmark", glm::vec2(0.0f, 28.0f),
                                             glm::vec2(540.0f, 60.0f), 46, true, UiKit::kInk));
    engine::GameObject* rule =
        &UiKit::Rect(root, "Rule", kCentre, glm::vec2(0.0f, -16.0f), glm::vec2(84.0f, 6.0f))
             ->gameObject();
    auto* ruleImage = rule->AddComponent<engine::Image>();
    ruleImage->color = UiKit::kGold;
    // A plain image would otherwise take taps; the card above has its raycast switched off for the
    // same reason, as the sign is for display.
    ruleImage->raycastTarget = false;
    sign->chapter_text =
        OneLine(UiKit::Label(root, "Chapter", glm::vec2(0.0f, -52.0f), glm::vec2(540.0f, 36.0f), 26,
                             false, UiKit::kInkSoft));
    sign->level_number_text =
        OneLine(UiKit::Label(root, "Level Number", glm::vec2(0.0f, -104.0f),
                             glm::vec2(540.0f, 64.0f), 54, true, UiKit::kInk));
    parts.fader = HiddenFader(root);
    sign->fader = parts.fader;
    parts.sign = sign;
    return parts;
}

// Hangs the card from the top edge of the screen, with the text placed from the card's own top.
// Both the title and the fader are returned, since the fader is not stored in the title component
// here.
LevelTitleParts PlayHud::LevelTitle(engine::GameObject* canvas) {
    LevelTitleParts parts;
    SoftPlate* card = UiKit::FlatPlate(canvas, "Level Title", glm::vec2(0.0f, kTitleTop),
                                       glm::vec2(360.0f, 116.0f), UiKit::kHudPlate, kTop);
    card->raycastTarget = false;
    engine::GameObject* root = &card->gameObject();
    parts.root = root;
    auto* title = root->AddComponent<CurrentLevelTittle>();
    // Narrow enough to clear the pause button on the narrowest phone; long quest names shrink.
    title->text =
        OneLine(UiKit::Label(root, "Text", glm::vec2(0.0f, -12.0f), glm::vec2(330.0f, 46.0f), 30,
                             true, engine::Color::kWhite, engine::TextAnchor::MiddleCenter, kTop));
    // Overrides the Overflow that OneLine has just set. Best fit needs a width to fit into, and
    // with Wrap the 330-unit box is that limit: the text starts at size 30 and may shrink to 18.
    title->text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    title->text->resizeTextForBestFit = true;
    title->text->resizeTextMinSize = 18;
    title->text->resizeTextMaxSize = 30;
    parts.title = title;
    parts.fader = HiddenFader(root);
    return parts;
}

// Builds a dot outside any world and passes ownership to the caller; DifferenceDots moves it into
// the counter, which copies need to outlive nothing else.
std::unique_ptr<engine::GameObject> PlayHud::DotTemplate() {
    std::unique_ptr<engine::GameObject> dot = engine::GameObject::CreateTemplate("Dot");
    auto* rt = dot->AddComponent<engine::RectTransform>();
    rt->sizeDelta = glm::vec2(kDotSize);
    auto* image = dot->AddComponent<engine::Image>();
    image->sprite = UiKit::Sprite("icons/ring.png");
    // The alpha is 0, so a fresh copy of the dot draws nothing until its colour is changed.
    image->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    image->raycastTarget = false;
    return dot;
}

DiferenceCounter* PlayHud::DifferenceDots(engine::GameObject* canvas) {
    auto* rt = UiKit::Rect(canvas, "Difference Counter", kTop, glm::vec2(0.0f, kDotsCentre),
                           glm::vec2(400.0f, kDotSize));
    // kDotsCentre names the middle of the row, so the pivot has to be the centre; with a top pivot
    // the dots would hang 15 units lower.
    rt->pivot = kCentre;
    auto* counter = rt->gameObject().AddComponent<DiferenceCounter>();
    counter->image = DotTemplate();
    counter->sep = 40.0f;
    counter->foundSprite = UiKit::Sprite("icons/disc.png");
    counter->foundColor = engine::Color(1.0f, 0.84f, 0.32f, 1.0f);
    counter->difCant = 0;  // no dots until an island opens
    return counter;
}

// Builds the panel from the outside in: sliding canvas, card, body, progress inset, button row.
// Next and Leave get just their click sound here, so the caller must subscribe the real actions. A
// null screenshotPanel is accepted.
EndLevelParts PlayHud::EndLevelPanel(engine::World& world, ShareIngame* screenshotPanel) {
    EndLevelParts parts;
    parts.panel = UiKit::SlidePanel(world, "End Level Canvas", 20);
    engine::GameObject* content = parts.panel.content;

    // Right of centre: the loop moves the island to the left half.
    constexpr glm::vec2 kCardSize{500.0f, 560.0f};
    engine::Image* card = UiKit::Plate(content, "Card", glm::vec2(-72.0f, -16.0f), kCardSize,
                                       UiKit::kCard, glm::vec2(1.0f, 0.5f));
    engine::GameObject* cardObject = &card->gameObject();
    // Upright, the island rises into the top half and the card stands under it.
    auto* place = cardObject->AddComponent<OrientationAnchor>();
    // Repeats the anchor and offset given to Plate above, so change the two together; otherwise
    // the card would jump when the orientation is applied.
    place->wide = {glm::vec2(1.0f, 0.5f), glm::vec2(1.0f, 0.5f), glm::vec2(-72.0f, -16.0f)};
    place->tall = {glm::vec2(0.5f, 0.0f), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 48.0f)};
    // The card's own space from its centre: a child rectangle over the whole card.
    engine::GameObject* body = &UiKit::Fill(cardObject, "Body")->gameObject();

    // The component sits on the panel's canvas object, not on the card, and reaches the texts
    // inside the card through its fields.
    auto* endLevel = parts.panel.canvas->AddComponent<EndLevelCanvas>();
    endLevel->slider = parts.panel.slider;
    endLevel->i_themeIcon =
        UiKit::Icon(body, "Theme Icon", FreePlayIcon(), glm::vec2(0.0f, 276.0f), 140.0f);
    OneLine(UiKit::LocalizedLabel(body, "Heading", "level_complete", glm::vec2(0.0f, 176.0f),
                                  glm::vec2(440.0f, 40.0f), 28, true,
                                  engine::Color(0.27f, 0.61f, 0.36f, 1.0f)));
    endLevel->t_themeTitle = OneLine(UiKit::Label(body, "Theme Title", glm::vec2(0.0f, 126.0f),
                                                  glm::vec2(440.0f, 58.0f), 40, true, UiKit::kInk));

    engine::Image* inset = UiKit::Plate(body, "Progress", glm::vec2(0.0f, -20.0f),
                                        glm::vec2(300.0f, 168.0f), UiKit::kCardInset);
    inset->raycastTarget = false;
    // The caption and the count are children of the inset, so their offsets count from its centre
    // and they follow when it is moved.
    engine::GameObject* insetObject = &inset->gameObject();
    OneLine(UiKit::LocalizedLabel(insetObject, "Caption", "level", glm::vec2(0.0f, 44.0f),
                                  glm::vec2(260.0f, 34.0f), 24, false, UiKit::kInkSoft));
    endLevel->t_chapterCount =
        OneLine(UiKit::Label(insetObject, "Count", glm::vec2(0.0f, -16.0f),
                             glm::vec2(260.0f, 80.0f), 64, true, UiKit::kInk));

    // The three buttons share this height and fit the 500-unit card: Leave covers -222 to -126,
    // Camera View -112 to 8, Next 22 to 222. That leaves gaps of 14 and a margin of 28 on each
    // side.
    constexpr float kRowY = -196.0f;
    parts.leave =
        UiKit::IconButton(body, "Leave", "icons/back.png", glm::vec2(-174.0f, kRowY), 96.0f);
    parts.cameraView = UiKit::PlateButton(body, "Camera View", UiKit::kBlue, "camera_view", "",
                                          glm::vec2(-52.0f, kRowY), glm::vec2(120.0f, 96.0f));
    parts.next = UiKit::PlateButton(body, "Next", UiKit::kGreen, "next", "icons/next.png",
                                    glm::vec2(122.0f, kRowY), glm::vec2(200.0f, 96.0f));
    for (engine::Button* b : {parts.leave, parts.cameraView, parts.next})
        ClickSound(b);

    endLevel->shareIngame = screenshotPanel;
    parts.cameraView->onClick.Subscribe(endLevel, &EndLevelCanvas::GoToCameraView);
    // Without an overlay the button is switched off, so a tap cannot reach GoToCameraView while
    // shareIngame is null.
    parts.cameraView->gameObject().SetActive(screenshotPanel != nullptr);
    parts.endLevel = endLevel;
    return parts;
}

}  // namespace twin
