// `UiKit`: the look shared by every screen (palette, reference resolution, plates, icons,
// labels, buttons) and the builders of the reusable hierarchies: screen canvases, sliding
// panels and the transition cover. Built objects belong to the world's scene; sprites are
// shared through a cache of the baked icons.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/ui/text_layout.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class World;
struct Sprite;
}  // namespace engine

namespace twin {

class OpenCloseMenuSlideAlpha;
class SoftPlate;
class Transition;

// A sliding panel: the canvas root holds the panel component; content goes under `content`.
struct SlidePanelParts {
    engine::GameObject* canvas = nullptr;
    OpenCloseMenuSlideAlpha* slider = nullptr;
    engine::GameObject* container = nullptr;  // allContainer, inactive while closed
    engine::GameObject* content = nullptr;    // mainPanel: full screen, slides as one
};

class UiKit {
public:
    // Layouts are authored for a landscape phone; the scale follows width and height alike.
    static constexpr glm::vec2 kReferenceResolution{1280.0f, 720.0f};
    static constexpr float kMatchWidthOrHeight = 0.5f;
    // Canvas units that cover 44 points on the smallest supported phone, with room to spare.
    static constexpr float kMinTapTarget = 88.0f;

    static constexpr engine::Color kInk{0.20f, 0.24f, 0.33f, 1.0f};
    static constexpr engine::Color kInkSoft{0.47f, 0.52f, 0.62f, 1.0f};
    static constexpr engine::Color kCard{1.0f, 0.985f, 0.96f, 1.0f};
    static constexpr engine::Color kCardInset{0.92f, 0.94f, 0.97f, 1.0f};
    static constexpr engine::Color kHudPlate{0.09f, 0.13f, 0.22f, 0.5f};
    static constexpr engine::Color kGreen{0.365f, 0.733f, 0.455f, 1.0f};
    static constexpr engine::Color kBlue{0.494f, 0.612f, 0.769f, 1.0f};
    static constexpr engine::Color kGold{0.91f, 0.72f, 0.29f, 1.0f};
    static constexpr engine::Color kCover{0.13f, 0.18f, 0.29f, 1.0f};

    // A baked picture by resource path, textures shared while in use; null (logged) if missing.
    static std::shared_ptr<engine::Sprite> Sprite(std::string_view path,
                                                  glm::vec4 border = glm::vec4(0.0f));
    // The rounded plate, nine-sliced.
    static std::shared_ptr<engine::Sprite> PlateSprite();
    // The plate sliced at its corner radius: small plates drawn with it are round.
    static std::shared_ptr<engine::Sprite> DiscSprite();

    // A root canvas scaled for kReferenceResolution. `takesTaps` adds the ray caster the input
    // gate switches; `exemptFromInputGate` tags it "NoDisableInput".
    static engine::GameObject* ScreenCanvas(engine::World& world, const std::string& name,
                                            int sortingOrder, bool takesTaps = true,
                                            bool exemptFromInputGate = false);

    // A rectangle placed by one anchor point (fractions of the parent), pivot on that point.
    static engine::RectTransform* Rect(engine::GameObject* parent, const std::string& name,
                                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // A rectangle filling its parent, inset by `margin` on every side.
    static engine::RectTransform* Fill(engine::GameObject* parent, const std::string& name,
                                       float margin = 0.0f);
    static engine::Image* Plate(engine::GameObject* parent, const std::string& name,
                                glm::vec2 position, glm::vec2 size, const engine::Color& color,
                                glm::vec2 anchor = glm::vec2(0.5f));
    // The plate's outline in one plain colour, drawn as geometry: for the translucent HUD
    // plates over play, where the plate's lip does not show and a software rasteriser would
    // spend a sliced texture's reads on every pixel.
    static SoftPlate* FlatPlate(engine::GameObject* parent, const std::string& name,
                                glm::vec2 position, glm::vec2 size, const engine::Color& color,
                                glm::vec2 anchor = glm::vec2(0.5f));
    static engine::Image* Icon(engine::GameObject* parent, const std::string& name,
                               std::string_view path, glm::vec2 position, float size,
                               glm::vec2 anchor = glm::vec2(0.5f));
    static engine::Text* Label(engine::GameObject* parent, const std::string& name,
                               glm::vec2 position, glm::vec2 size, int fontSize, bool bold,
                               const engine::Color& color,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                               glm::vec2 anchor = glm::vec2(0.5f));
    // A label bound to a localisation key: it follows the player's language.
    static engine::Text* LocalizedLabel(engine::GameObject* parent, const std::string& name,
                                        const std::string& key, glm::vec2 position, glm::vec2 size,
                                        int fontSize, bool bold, const engine::Color& color,
                                        glm::vec2 anchor = glm::vec2(0.5f));
    // A button showing one baked icon (the icons carry their own plate).
    static engine::Button* IconButton(engine::GameObject* parent, const std::string& name,
                                      std::string_view iconPath, glm::vec2 position, float size,
                                      glm::vec2 anchor = glm::vec2(0.5f));
    // A coloured plate button with a localised label and, optionally, an icon at its right end.
    static engine::Button* PlateButton(engine::GameObject* parent, const std::string& name,
                                       const engine::Color& color, const std::string& labelKey,
                                       std::string_view iconPath, glm::vec2 position,
                                       glm::vec2 size, glm::vec2 anchor = glm::vec2(0.5f));

    // A closed sliding panel on its own canvas. Panels that must work while the input gate is
    // closed pass `exemptFromInputGate`.
    static SlidePanelParts SlidePanel(engine::World& world, const std::string& name,
                                      int sortingOrder, bool exemptFromInputGate = false);
    // The screen transition on its own top-most canvas; the instance that is kept (an earlier
    // one if it exists).
    static Transition* TransitionCover(engine::World& world);
};

}  // namespace twin
