// `MenuPanels`: builds the panels the menus share with their authored values: the settings
// panel with its toggles, the pause panel of the "Game" scene with its dimming, and the press
// feedback every menu button carries. Built objects belong to the world's scene.
#pragma once

#include <string>

namespace engine {
class Button;
class Camera;
class CanvasGroup;
class GameObject;
class World;
}  // namespace engine

namespace twin {

class CameraControl;
class OpenCloseMenuSlideAlpha;
class PauseMenu;
class SettingsButtons;
class SettingsMenu;

struct SettingsPanelParts {
    SettingsMenu* menu = nullptr;
    SettingsButtons* buttons = nullptr;
    engine::Button* close = nullptr;
};

class MenuPanels {
public:
    // Press and release sounds and a light vibration on the click.
    static void Feedback(engine::Button* button);
    // The closed settings panel on its own canvas; it works while the input gate is closed
    // (it is opened from the pause panel). Its card shrinks on screens narrower than the
    // tallest phones' when `screen` (a full-screen camera) is given.
    static SettingsPanelParts SettingsPanel(engine::World& world, engine::Camera* screen = nullptr);
    // The pause panel over the game: `gameCanvas` is the in-game panel it hides; the pause button
    // is wired to it.
    static PauseMenu* PausePanel(engine::World& world, OpenCloseMenuSlideAlpha* gameCanvas,
                                 engine::Button* pauseButton, CameraControl* camera,
                                 engine::Camera* screen = nullptr);
};

}  // namespace twin
