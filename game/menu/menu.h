// `Menu`: the controller of the "Menu" scene, the game's home screen. Builds the free-play
// challenge's next island in the background (the very island the game scene generates next),
// flies it in with its music, and runs the main panel: free play (locked until enough landmarks
// are completed), the quest map, the collection and the settings, for which the camera glides to
// a second pose. Refers to the scene objects it drives; owns the island copy under it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Button;
class Camera;
class Image;
class Text;
}  // namespace engine

namespace twin {

class IslandMenu;
class OpenCloseMenuSlideAlpha;
class SettingsMenu;
class Theme;

class Menu : public engine::ComponentOf<Menu> {
public:
    engine::Ref<IslandMenu> island_prefab;       // a template
    std::vector<std::shared_ptr<Theme>> themes;  // the first one names the island
    engine::Ref<engine::Text> level_number;
    engine::Ref<engine::Image> infinite_image;
    engine::Ref<engine::Button> infinite_button;
    engine::Color infinite_disabled_color{0.62f, 0.64f, 0.68f, 1.0f};
    std::string island_entering_audio;
    std::string levelString = "level";  // localisation key of the word before the number
    engine::Ref<SettingsMenu> settingsMenu;
    float openMenuDelay = 0.3f;  // real seconds from the press to the settings panel
    engine::Ref<OpenCloseMenuSlideAlpha> mainMenuSlider;
    float cameraMovementTime = 1.0f;  // game seconds
    engine::AnimationCurve cameraMovementCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<engine::Camera> cameraTargetPosition;  // disabled; only its pose is used

private:
    glm::vec3 m_cameraOriginalPosition{0.0f};
    glm::quat m_cameraOriginalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_cameraOriginalFOV = 60.0f;

public:
    engine::Ref<engine::Camera> mainCamera;

private:
    engine::RoutineHandle currentRoutine;
    float currentCameraProgress = 0;

public:
    // The question asked before the game ends (Escape at rest, or the desktop quit button).
    engine::Ref<OpenCloseMenuSlideAlpha> quitPanel;

    // The island copy once it is made; null before.
    IslandMenu* MenuIsland() const;
    bool IslandReady() const { return m_islandReady; }
    float CameraProgress() const { return currentCameraProgress; }
    // Free play opens once this many landmarks are completed over all lands.
    static bool FreePlayUnlocked(int completed, int condition) { return completed >= condition; }

    void OnPlay();
    void OnGoToMap();
    void OnGoToCollection();
    void OnSettingsMenuPressed();
    void UpdateLevelNumber(int level);
    void MoveCameraToTarget();
    void MoveCameraToOriginal();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine BuildIsland();
    engine::Routine OpenSettingsLater();
    engine::Routine CameraToTarget();
    engine::Routine CameraToOriginal();
    void ApplyCamera(float p);
    void HandleSettingsClosed();
    void OnBackKey();
    void RefreshLevelNumber();

    engine::Ref<IslandMenu> m_island;
    bool m_islandReady = false;
    bool m_freePlayLocked = false;
    engine::ScopedConnection m_language;
};

}  // namespace twin
