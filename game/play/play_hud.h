// `PlayHud`: builds the play screen's level displays for the "Game" scene: the level sign, the
// title with the difference dots under it, and the end-of-level panel, with their authored
// layout, colours and timings. Built objects belong to the world's scene; the scene wires the
// returned buttons to the level loop.
#pragma once

#include <memory>
#include <string>

#include "game/ui/ui_kit.h"

namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine

namespace twin {

class CurrentLevelSign;
class CurrentLevelTittle;
class DiferenceCounter;
class EndLevelCanvas;
class OpenCloseMenuSlideAlpha;
class ShareIngame;
class UIGraphicsFader;

struct LevelSignParts {
    engine::GameObject* root = nullptr;
    CurrentLevelSign* sign = nullptr;
    UIGraphicsFader* fader = nullptr;
};

struct LevelTitleParts {
    engine::GameObject* root = nullptr;
    CurrentLevelTittle* title = nullptr;
    UIGraphicsFader* fader = nullptr;  // the level loop fades the title with it
};

struct EndLevelParts {
    SlidePanelParts panel;
    EndLevelCanvas* endLevel = nullptr;
    engine::Button* next = nullptr;        // the loop's next-level action
    engine::Button* leave = nullptr;       // the loop's leave action
    engine::Button* cameraView = nullptr;  // inactive without a screenshot overlay
};

class PlayHud {
public:
    // The canvas of the play screen's displays; the input gate switches it.
    static engine::GameObject* Canvas(engine::World& world);
    // Hidden at first; the loop fades it in while an island is prepared.
    static LevelSignParts LevelSign(engine::GameObject* canvas);
    // The title card at the top of the screen, hidden at first.
    static LevelTitleParts LevelTitle(engine::GameObject* canvas);
    // The dots, centred under the title; the counter owns its dot template.
    static DiferenceCounter* DifferenceDots(engine::GameObject* canvas);
    // One dot: a small open white ring; found, it fills with gold.
    static std::unique_ptr<engine::GameObject> DotTemplate();
    // The closed end-of-level panel on its own canvas, beside where the island moves. The
    // camera view is offered only with a screenshot overlay to show.
    static EndLevelParts EndLevelPanel(engine::World& world,
                                       ShareIngame* screenshotPanel = nullptr);
    // The icon shown for free play: the settings' icon when it exists.
    static std::string FreePlayIcon();
};

}  // namespace twin
