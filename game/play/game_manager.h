// `GameManager`: runs the "Game" scene: one continuous play of the current challenge, island
// after island. Prepares each island (sign, generation, music, fly-in), opens play, reacts to
// every found difference, and on the last one advances and saves the level, pays quest rewards
// and plays the end sequence; then generates the next island or leaves for the unlock screen or
// the map. Also handles the timer's time-out, leaving and retrying. One per scene (`Instance`);
// everything it drives is a scene object it refers to, never owns.
#pragma once

#include <memory>
#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/generation/island_properties.h"
#include "game/play/vibration.h"

namespace engine {
class CanvasGroup;
class Image;
class Material;
}  // namespace engine

namespace twin {

class CameraControl;
class Challenge;
class CurrentLevelSign;
class CurrentLevelTittle;
class DiferenceCounter;
class EndLevelCanvas;
class HintCounter;
class Island;
class IslandGenerator;
class IslandMovement;
class IslandSatelliteManager;
class OpenCloseMenuSlideAlpha;
class TimeCounter;
class UIGraphicsFader;
class WorldObject;

using GameManagerEv = engine::Event<>;

class GameManager : public engine::ComponentOf<GameManager> {
private:
    engine::Ref<Island> island;
    engine::Ref<IslandMovement> island_movement;
    engine::Ref<IslandGenerator> island_generator;
    engine::Ref<IslandSatelliteManager> island_satellite;
    engine::Ref<CameraControl> camera_control;

public:
    engine::Ref<DiferenceCounter> diff_counter;
    engine::Ref<CurrentLevelSign> current_level_sign;  // required
    float min_time_showing_level = 2;       // real seconds from preparing to fading the sign
    bool level_sign_superposition = false;  // true: the island flies in under the sign
    float skippingIslandFindSeparation = 0.3f;

    static GameManager* Instance() { return Registered().Get(); }

private:
    IslandProperties current_island_properties;

public:
    engine::Ref<UIGraphicsFader> pause_button;          // the fader on the pause button
    engine::Ref<CurrentLevelTittle> currentLevelTitle;  // with a fader on its object
    std::string found_audio;
    Vibration::Type vibrateOnFound = Vibration::Type::Success;
    std::shared_ptr<engine::Material> diff_material;   // where the difference was seen
    std::shared_ptr<engine::Material> diff_material2;  // in the other view
    std::shared_ptr<engine::Material> wo_material;     // every found object at the level's end
    engine::Ref<HintCounter> hint_counter;
    engine::Ref<TimeCounter> time_counter;
    engine::Ref<OpenCloseMenuSlideAlpha> timeUpPopUp;
    engine::Ref<EndLevelCanvas> endLevelPopUp;
    float islandToSideTime = 0;                // game seconds of a full centre-side move
    engine::AnimationCurve islandToSideCurve;  // rising from 0 (centre) to 1 (side)
    float islandToSideValue = 0;               // camCenterOffset fully at the side
    engine::Ref<engine::CanvasGroup> bottomCorners;
    static GameManagerEv OnIslandIn;
    static GameManagerEv OnIslandComplete;
    engine::Ref<engine::Image> screenSplit;  // shown while the views merge
    float splitShowTime = 0;
    engine::AnimationCurve splitShowCurve;

private:
    bool secondTimeChallenge = false;

public:
    // A template with a ParticleSystemSetters, copied at every find to burst from the object.
    engine::Ref<engine::GameObject> ps;

private:
    float currentSideValue = 0;
    engine::RoutineHandle currentSideCoroutine;
    bool canContinue = false;

public:
    int DifferencesLeft() const;
    bool UserControlAllowed() const;
    static Challenge* challenge();
    // The record the loop plays on (the generated island's lists); null before Start.
    Island* IslandRecord() const;
    const IslandProperties& CurrentIslandProperties() const { return current_island_properties; }
    bool CanContinue() const { return canContinue; }

    void FindDiff(WorldObject* dif);
    void OnNextLevel();
    void OnLeave();
    void GoToRetry();
    void GoToUnlock();
    void GoToMap();
    void GoToMainMenu();
    void SkipWithAdd();
    void IslandToSide(bool side);
    void MoveIslandToSide() { IslandToSide(true); }
    void MoveIslandToCenter() { IslandToSide(false); }
    void Go();
    void TestCurve();
    static float InverseCurve(const engine::AnimationCurve& c, float value,
                              float precision = 1e-6f);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine GenerateIsland_C();
    engine::Routine FindDiff2(engine::Ref<WorldObject> dif);
    void WinIsland();
    engine::Routine EndAnimation();
    engine::Routine ShowSplit();
    engine::Routine IslandToSide_C(bool side);
    engine::Routine NextLevelAnimation();
    engine::Routine ShowCorners();
    engine::Routine InterstitialPause(std::shared_ptr<double> deadline);
    engine::Routine ShowInterstitialAndRetry();
    engine::Routine ShowInterstitialAndLeave();
    engine::Routine SkippingWithAddCoroutine();
    void HandleTimeEnd();
    void HandleDiffTapped(WorldObject* dif);
    void CloseInput();
    void ClearSpace();
    // The level title's fader, when the title has one.
    void ShowLevelTitle(bool show);
    // Loads the scene once the transition has covered the screen, or at once without one.
    void CoverThenLoad(const std::string& scene);

    // The current world's single instance.
    static engine::Ref<GameManager>& Registered();
    // Next, retry or leave was accepted: a second press (or another button of the same panel)
    // must not start a second sequence. Open again when the next island is prepared.
    bool m_panelChoiceTaken = false;
};

}  // namespace twin
