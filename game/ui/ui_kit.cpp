/*
 * Builds UI objects in code, from single rectangles up to a sliding panel and the scene cover. The
 * small builders stack: `Rect` and `Fill` place a child, `Plate`, `Icon` and `Label` put a graphic
 * on it, and `PlateButton` joins those into a control. Pictures come through `Sprite`, whose
 * texture cache is the one state kept between calls. The builders return plain pointers to objects
 * that stay in the world or under their parent. Where a component acts on waking or opening, its
 * fields are filled in first.
 */
#include "game/ui/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/soft_disc.h"
#include "game/ui/transition.h"

namespace twin {

namespace {

// The icons are 128 px with a 6 px margin and a 30 px corner radius.
constexpr float kPlateMargin = 6.0f;
constexpr float kPlateRadius = 30.0f;
// Margin plus radius is 36 texels; the 4 beyond that keep the stretched middle clear of the curve.
constexpr float kPlateBorder = 40.0f;
// Sliced plates' texels per canvas unit: corners of about 24 units, the set's radius at the
// size buttons are drawn.
constexpr float kPlateTexelsPerUnit = 1.6f;
// Exactly margin plus radius, 6 + 30, so the borders end where the curve does.
constexpr float kDiscBorder = 36.0f;
constexpr float kIconPixels = 128.0f;

}  // namespace

// Null when the texture cannot be loaded. A failure is not remembered, so the next call tries the
// file again. The map has no lock: call this from one thread.
std::shared_ptr<engine::Sprite> UiKit::Sprite(std::string_view path, glm::vec4 border) {
    // Weak: a texture lives while some image shows it, and is read again after that.
    static std::map<std::string, std::weak_ptr<engine::Texture>, std::less<>> cache;
    // std::less<> lets the view be looked up without building a string.
    auto it = cache.find(path);
    std::shared_ptr<engine::Texture> texture = it != cache.end() ? it->second.lock() : nullptr;
    if (!texture) {
        texture = engine::Texture::Load(path);
        if (!texture) return nullptr;
        // Also replaces an entry whose texture has died.
        cache[std::string(path)] = texture;
    }
    // The border belongs to the sprite, not to the cached texture, so `PlateSprite` and
    // `DiscSprite` share one plate.png while slicing it at 40 and 36 texels.
    return engine::Sprite::Create(std::move(texture), border);
}

std::shared_ptr<engine::Sprite> UiKit::PlateSprite() {
    return Sprite("icons/plate.png", glm::vec4(kPlateBorder));
}

std::shared_ptr<engine::Sprite> UiKit::DiscSprite() {
    return Sprite("icons/plate.png", glm::vec4(kDiscBorder));
}

engine::GameObject* UiKit::ScreenCanvas(engine::World& world, const std::string& name,
                                        int sortingOrder, bool takesTaps,
                                        bool exemptFromInputGate) {
    engine::GameObject* root = world.CreateGameObject(name);
    if (exemptFromInputGate) root->SetTag("NoDisableInput");
    root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = kReferenceResolution;
    scaler->matchWidthOrHeight = kMatchWidthOrHeight;
    // Without a ray caster the canvas is drawn but takes no taps, whatever its graphics'
    // raycastTarget says.
    if (takesTaps) root->AddComponent<engine::GraphicRaycaster>();
    return root;
}

engine::RectTransform* UiKit::Rect(engine::GameObject* parent, const std::string& name,
                                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    engine::GameObject* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<engine::RectTransform>();
    // One point serves as both anchors and pivot, so `position` is the offset between matching
    // points of parent and child. With anchor (1, 0) and position (-20, 30), the child's lower
    // right corner stands 20 left of the parent's and 30 above it. Since the anchors coincide,
    // sizeDelta is the plain size.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

engine::RectTransform* UiKit::Fill(engine::GameObject* parent, const std::string& name,
                                   float margin) {
    engine::GameObject* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->Stretch();
    // On stretched anchors sizeDelta is relative to the parent: a margin of 10 makes the child 20
    // units smaller each way.
    rt->sizeDelta = glm::vec2(-2.0f * margin);
    return rt;
}

engine::Image* UiKit::Plate(engine::GameObject* parent, const std::string& name, glm::vec2 position,
                            glm::vec2 size, const engine::Color& color, glm::vec2 anchor) {
    engine::GameObject* o = &Rect(parent, name, anchor, position, size)->gameObject();
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = PlateSprite();
    image->type = engine::Image::Type::Sliced;
    // More texels per unit means smaller corners: at 1.6 the 40-texel border takes 25 units.
    image->pixelsPerUnitMultiplier = kPlateTexelsPerUnit;
    image->color = color;
    return image;
}

SoftPlate* UiKit::FlatPlate(engine::GameObject* parent, const std::string& name, glm::vec2 position,
                            glm::vec2 size, const engine::Color& color, glm::vec2 anchor) {
    engine::GameObject* o = &Rect(parent, name, anchor, position, size)->gameObject();
    auto* plate = o->AddComponent<SoftPlate>();
    // The sliced plate's shape: its margin and corner at the same scale, its edge's one-texel
    // blend as the fade.
    plate->inset = kPlateMargin / kPlateTexelsPerUnit;
    // 30 / 1.6 = 18.75 units, with an inset of 6 / 1.6 = 3.75, so a flat plate covers the same
    // area as a `Plate` of equal size.
    plate->corner = kPlateRadius / kPlateTexelsPerUnit;
    plate->feather = 1.0f;
    plate->color = color;
    return plate;
}

engine::Image* UiKit::Icon(engine::GameObject* parent, const std::string& name,
                           std::string_view path, glm::vec2 position, float size,
                           glm::vec2 anchor) {
    engine::GameObject* o = &Rect(parent, name, anchor, position, glm::vec2(size))->gameObject();
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = Sprite(path);
    image->preserveAspect = true;
    // An icon is decoration: a tap on it must reach the control behind.
    image->raycastTarget = false;
    return image;
}

engine::Text* UiKit::Label(engine::GameObject* parent, const std::string& name, glm::vec2 position,
                           glm::vec2 size, int fontSize, bool bold, const engine::Color& color,
                           engine::TextAnchor alignment, glm::vec2 anchor) {
    engine::GameObject* o = &Rect(parent, name, anchor, position, size)->gameObject();
    auto* text = o->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    text->color = color;
    text->alignment = alignment;
    // Long translations shrink rather than spill out of their box.
    text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    text->resizeTextForBestFit = true;
    // Size 30 may shrink to 15, size 16 to 10. A fontSize under 10 would put the minimum above the
    // maximum.
    text->resizeTextMinSize = std::max(10, fontSize / 2);
    text->resizeTextMaxSize = fontSize;
    return text;
}

engine::Text* UiKit::LocalizedLabel(engine::GameObject* parent, const std::string& name,
                                    const std::string& key, glm::vec2 position, glm::vec2 size,
                                    int fontSize, bool bold, const engine::Color& color,
                                    glm::vec2 anchor) {
    engine::Text* text = Label(parent, name, position, size, fontSize, bold, color,
                               engine::TextAnchor::MiddleCenter, anchor);
    text->gameObject().AddComponent<engine::LocalizedText>()->SetKey(key);
    return text;
}

engine::Button* UiKit::IconButton(engine::GameObject* parent, const std::string& name,
                                  std::string_view iconPath, glm::vec2 position, float size,
                                  glm::vec2 anchor) {
    // The picture grows along with the tap area, so a size below the minimum is drawn larger than
    // asked.
    size = std::max(size, kMinTapTarget);
    engine::GameObject* o = &Rect(parent, name, anchor, position, glm::vec2(size))->gameObject();
    // `Icon` does not serve here: it turns raycastTarget off, and this image has to catch the
    // button's taps.
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = Sprite(iconPath);
    image->preserveAspect = true;
    return o->AddComponent<engine::Button>();
}

engine::Button* UiKit::PlateButton(engine::GameObject* parent, const std::string& name,
                                   const engine::Color& color, const std::string& labelKey,
                                   std::string_view iconPath, glm::vec2 position, glm::vec2 size,
                                   glm::vec2 anchor) {
    // Raised before anything else, because the plate's scale, the icon, the label box and the font
    // are all derived from the final height.
    size = glm::max(size, glm::vec2(kMinTapTarget));
    engine::Image* plate = Plate(parent, name, position, size, color, anchor);
    // Drawn at the icons' own scale, so its corners match the icon set's.
    plate->pixelsPerUnitMultiplier = kIconPixels / size.y;
    engine::GameObject* o = &plate->gameObject();
    const bool withIcon = !iconPath.empty();
    // The icon sits inside the right end as a slightly darker key on the plate.
    const float iconSize = withIcon ? std::round(size.y * 0.74f) : 0.0f;
    // The same gap is left above, below and to the right of the icon.
    const float inset = withIcon ? (size.y - iconSize) * 0.5f : 0.0f;
    // A final size of 400 by 100 with an icon gives iconSize 74 and inset 13, so the label gets
    // 400 - 74 - 13 - 20 = 293 by 76 and moves 87 / 2 - 4 = 39.5 to the left, clear of the icon.
    // Without an icon it is 372 wide and not shifted.
    glm::vec2 labelSize(size.x - iconSize - inset - (withIcon ? 20.0f : 28.0f), size.y - 24.0f);
    float labelX = withIcon ? -(iconSize + inset) * 0.5f + 4.0f : 0.0f;
    engine::Text* label =
        LocalizedLabel(o, "Label", labelKey, glm::vec2(labelX, 2.0f), labelSize,
                       static_cast<int>(size.y * 0.36f), true, engine::Color::kWhite);
    // Undoes the wrapping set by `Label`, so a caption stays on one line.
    label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    if (withIcon) {
        // Anchor and pivot are the middle of the right edge, so -inset measures from the plate's
        // right end to the icon's.
        engine::Image* icon =
            Icon(o, "Icon", iconPath, glm::vec2(-inset, 1.0f), iconSize, glm::vec2(1.0f, 0.5f));
        icon->color = engine::Color(0.93f, 0.93f, 0.93f, 1.0f);
    }
    return o->AddComponent<engine::Button>();
}

// Builds canvas, container and content, one inside the other, and leaves the panel closed.
// Controls belong under `content`, the part that slides.
SlidePanelParts UiKit::SlidePanel(engine::World& world, const std::string& name, int sortingOrder,
                                  bool exemptFromInputGate) {
    SlidePanelParts parts;
    parts.canvas = ScreenCanvas(world, name, sortingOrder, true, exemptFromInputGate);
    auto* group = parts.canvas->AddComponent<engine::CanvasGroup>();
    parts.container = &Fill(parts.canvas, "Container")->gameObject();
    auto* content = Fill(parts.container, "Panel");
    parts.content = &content->gameObject();

    // On the canvas, not the container: the container is inactive while closed, and the slider
    // must stay active to run its opening routine.
    auto* slider = parts.canvas->AddComponent<OpenCloseMenuSlideAlpha>();
    slider->canvasScaler = parts.canvas->GetComponent<engine::CanvasScaler>();
    slider->canvasGroup = group;
    slider->allContainer = parts.container;
    slider->mainPanel = content;
    slider->animationTime = 0.45f;
    // Full opacity comes at progress 0.6, before the position peaks at 1.035 at 0.7, so the
    // overshoot is seen on an opaque panel.
    slider->alphaCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 0.6f, 1.0f);
    // Drops in, overshoots a little and settles; closing lifts it slightly before it leaves.
    slider->positionCurve = engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 2.4f}, {0.7f, 1.035f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    parts.slider = slider;

    // The closed state, which the panel never sets by itself.
    group->alpha = slider->alphaCurve.Evaluate(0.0f);
    group->blocksRaycasts = false;
    // One reference height up is the slide's far end, where an opening starts.
    content->anchoredPosition = glm::vec2(0.0f, kReferenceResolution.y);
    content->transform().SetLocalPosition(glm::vec3(0.0f, kReferenceResolution.y, 0.0f));
    parts.container->SetActive(false);
    return parts;
}

Transition* UiKit::TransitionCover(engine::World& world) {
    engine::GameObject* root = world.CreateGameObject("Transition");
    // Filled in while inactive: the component decides about itself when it wakes.
    root->SetActive(false);
    // Puts the cover above canvases with a sorting order under 1000.
    root->AddComponent<engine::Canvas>()->sortingOrder = 1000;
    // No ray caster: the cover is drawn over everything and never takes a tap.
    auto* image = Fill(root, "Cover")->gameObject().AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->color = kCover;
    auto* transition = root->AddComponent<Transition>();
    transition->cover = image;
    transition->transitionColor = kCover;
    transition->durationClose = 0.5f;
    transition->durationOpen = 1.0f;
    // Waking runs `Transition::Awake`, which reads the cover and its colour, so both must be set
    // by now.
    root->SetActive(true);
    // Not the local `transition`: if the world already keeps one, the new object destroys itself
    // on waking and the caller gets the kept instance, with its own settings.
    return Transition::Instance();
}

}  // namespace twin
