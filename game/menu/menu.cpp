/*
 * Runs the home screen: one routine builds the background island while button handlers switch
 * panels, glide the camera or change scene. Start blocks input until the transition has uncovered
 * the screen and records the camera pose that the glides blend from. The settings panel drives two
 * returns: the start of its closing sends the camera back, and its close callback reopens the main
 * panel. Both glides share one progress value and one routine handle, so either can take over from
 * the other midway.
 */
#include "game/menu/menu.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/mesh_collider.h"
#include "engine/platform/localization.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/atmosphere/wind_manager.h"
#include "game/audio/audio_player.h"
#include "game/audio/music_manager.h"
#include "game/data/input_toggler.h"
#include "game/generation/challenge.h"
#include "game/generation/island.h"
#include "game/generation/island_generator.h"
#include "game/generation/island_movement.h"
#include "game/generation/island_satellite_manager.h"
#include "game/generation/progression_manager.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/menu/island_menu.h"
#include "game/menu/settings_menu.h"
#include "game/meta/collection_screen.h"
#include "game/services/wrap_analytics.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/transition.h"

namespace twin {

namespace {

// Scene position of the game: free play is entered by position, as it is left by position 0.
constexpr int kGameScene = 1;

}  // namespace

IslandMenu* Menu::MenuIsland() const {
    return m_island.Get();
}

void Menu::Start() {
    // Cleared before the build routine starts, because that routine registers the menu island with
    // the same manager.
    if (WindManager* wind = world().FindObjectOfType<WindManager>(true)) wind->ClearIslands();
    InputToggler::Allow_input(false);
    StartRoutine(BuildIsland());
    if (OpenCloseMenuSlideAlpha* panel = mainMenuSlider.Get()) panel->Open(false);
    if (Transition* t = Transition::Instance()) {
        t->UnCover([] { InputToggler::Allow_input(true); });
    } else {
        // With no transition there is no callback to give input back, so it is allowed at once.
        InputToggler::Allow_input(true);
    }
    if (engine::Camera* cam = mainCamera.Get()) {
        // These three values are progress 0 of the glide; ApplyCamera blends from them towards the
        // target camera.
        m_cameraOriginalPosition = cam->transform().localPosition();
        m_cameraOriginalRotation = cam->transform().localRotation();
        m_cameraOriginalFOV = cam->fieldOfView;
    }
    if (SettingsMenu* settings = settingsMenu.Get()) {
        // Hooked to the start of the closing, so the camera travels back while the settings panel
        // is still sliding out.
        if (OpenCloseMenuSlideAlpha* slider = settings->mySlider.Get())
            slider->OnCloseStart.Subscribe(this, &Menu::MoveCameraToOriginal);
    }
    if (engine::Camera* target = cameraTargetPosition.Get()) target->SetEnabled(false);
    WrapAnalytics::LogEvent(Settings::FTUEString("ViewMenu"));
}

// The callback captures this object, so the connection is held just while the component is
// enabled; OnDisable drops it.
void Menu::OnEnable() {
    m_language =
        engine::Localization::OnLanguageChanged().Subscribe([this] { RefreshLevelNumber(); });
}

void Menu::OnDisable() {
    m_language.Reset();
}

// Start subscribed this object to the slider's event, so it has to be taken off before it goes
// away.
void Menu::OnDestroy() {
    if (SettingsMenu* settings = settingsMenu.Get()) {
        if (OpenCloseMenuSlideAlpha* slider = settings->mySlider.Get())
            slider->OnCloseStart.Unsubscribe(this, &Menu::MoveCameraToOriginal);
    }
}

// Makes the copy, generates its island over several frames if need be, then dresses it and lets it
// fly in. A missing template, settings or generator ends the routine early, and m_islandReady
// stays false.
engine::Routine Menu::BuildIsland() {
    IslandMenu* prefab = island_prefab.Get();
    Settings* settings = Settings::Instance();
    if (!prefab || !settings) {
        engine::Log::Error("Menu: no island template or no settings; the menu shows no island");
        co_return;
    }
    engine::GameObject* copy = world().Instantiate(prefab->gameObject(), &gameObject());
    // Kept 50 units aside while it is being generated; it is moved to the origin once the
    // generator has finished.
    copy->transform().SetPosition(glm::vec3(-50.0f, 0.0f, 0.0f));
    auto* menuIsland = copy->GetComponent<IslandMenu>();
    // Set before generation, so MenuIsland() can return the copy well before IslandReady() becomes
    // true.
    m_island = menuIsland;
    IslandGenerator* generator = menuIsland ? menuIsland->island.Get() : nullptr;
    if (!generator) {
        engine::Log::Error("Menu: the island template has no island generator");
        co_return;
    }
    if (WindManager* wind = world().FindObjectOfType<WindManager>(true))
        wind->AddIsland(&generator->gameObject());

    std::shared_ptr<Challenge> freePlay = settings->freeplayChallenge();
    const IslandProperties properties = ProgressionManager::GenerateLevel(*freePlay);
    // Current_level() counts from zero, so level 0 is shown as 1. Done before the wait, so the
    // label and the lock do not depend on generation finishing.
    UpdateLevelNumber(freePlay->Current_level() + 1);
    co_await generator->GenerateIsland(properties);
    if (!generator) co_return;

    if (MusicManager* music = MusicManager::Instance()) music->SetBiome(properties.biome);
    AudioPlayer::PlayAudio(island_entering_audio);
    // Nothing on the menu island is there to be tapped.
    for (engine::MeshCollider* collider :
         gameObject().GetComponentsInChildren<engine::MeshCollider>(true))
        collider->SetEnabled(false);

    copy->transform().SetPosition(glm::vec3(0.0f));
    engine::GameObject& islandObject = generator->gameObject();
    // Its movement placed it on the world's axis while the copy stood aside: back under the copy.
    const float height = islandObject.transform().position().y;
    // The horizontal position is zeroed and the height kept: an island at (50, 2, 0) ends at (0,
    // 2, 0).
    islandObject.transform().SetPosition(glm::vec3(0.0f, height, 0.0f));
    if (menuIsland->title_text && !themes.empty() && themes.front()) {
        engine::Text* title = menuIsland->title_text.Get();
        // The id is also the title's localisation key, so it follows the language.
        if (auto* localized = title->GetComponent<engine::LocalizedText>()) {
            localized->SetKey(themes.front()->id);
        } else {
            title->text = themes.front()->id;
        }
    }
    // Reaches the objects under the island at this moment, so it comes after generation. The sky
    // is attached further down and is not part of this pass.
    menuIsland->SetLayer(1);

    if (auto* movement = islandObject.GetComponent<IslandMovement>()) movement->GoIn();
    menuIsland->allow_user_control = true;
    // Starts the idle turning without a touch; IslandMenu itself raises this flag just after a
    // touch has begun outside the UI.
    menuIsland->rotY_apply_boost = true;
    if (auto* satellites = copy->GetComponentInChildren<IslandSatelliteManager>(true)) {
        // Pivot and container are set before AddSatellites, so the manager already has this island
        // when it is asked to add them.
        satellites->pivot_y = &islandObject;
        satellites->container = &islandObject;
        satellites->AddSatellites(properties.biome);
    }
    if (DayNightCycle* sky = DayNightCycle::Instance())
        sky->transform().SetParent(&islandObject.transform());
    // Set last, so readiness means that the routine has gone through all its steps.
    m_islandReady = true;
}

// Adds up the completed landmarks of all themes and either shows the level or locks free play.
// With a condition of 3 and 1 completed, the label asks for 2 more and the button is disabled.
// Without settings the count is 0 against 3, which also locks.
void Menu::UpdateLevelNumber(int level) {
    Settings* settings = Settings::Instance();
    int count = 0;
    if (settings) {
        for (const auto& theme : settings->themes) {
            if (theme) count += theme->GetCompletedCount();
        }
    }
    const int condition = settings ? settings->infinite_unlocked_condition : 3;
    engine::Text* label = level_number.Get();
    if (!FreePlayUnlocked(count, condition)) {
        if (label) {
            label->text =
                engine::Localization::Format(engine::Localization::Get("infinite_condition"),
                                             {std::to_string(condition - count)});
        }
        // Nothing in this class clears the lock again, so it lasts as long as this Menu does.
        m_freePlayLocked = true;
        if (engine::Button* button = infinite_button.Get()) button->interactable = false;
        if (engine::Image* image = infinite_image.Get()) image->color = infinite_disabled_color;
        return;
    }
    if (label) label->text = engine::Localization::Get(levelString) + " " + std::to_string(level);
}

// Reads the level afresh on a language change, so no number has to be remembered; the locked text
// is rebuilt by the same path.
void Menu::RefreshLevelNumber() {
    Settings* settings = Settings::Instance();
    if (settings) UpdateLevelNumber(settings->freeplayChallenge()->Current_level() + 1);
}

void Menu::OnPlay() {
    if (m_freePlayLocked) return;
    // The chosen challenge is shared state, so it is set before the scene change for the next
    // scene to find.
    if (Settings* settings = Settings::Instance())
        Challenge::currentChallenge() = settings->freeplayChallenge();
    Transition::GoToScene(kGameScene);
}

void Menu::OnGoToMap() {
    Transition::GoToScene("Map");
}

void Menu::OnGoToCollection() {
    // Its back button then returns here rather than to the map.
    CollectionScreen::fromScreen() = CollectionFromScreen::Menu;
    Transition::GoToScene("Collection");
}

// Three things overlap: the main panel closes, the camera starts its glide and the settings wait.
// With the defaults the settings open 0.3 s into a glide of 1 s.
void Menu::OnSettingsMenuPressed() {
    if (OpenCloseMenuSlideAlpha* panel = mainMenuSlider.Get()) panel->Close();
    StartRoutine(OpenSettingsLater());
    MoveCameraToTarget();
}

engine::Routine Menu::OpenSettingsLater() {
    co_await engine::WaitForRealSeconds(openMenuDelay);
    if (SettingsMenu* settings = settingsMenu.Get()) {
        // The callback is kept by the settings menu, so it holds a Ref and checks it rather than
        // relying on a bare pointer to this object.
        engine::Ref<Menu> self(this);
        settings->nextCloseCallback = [self] {
            if (Menu* menu = self.Get()) menu->HandleSettingsClosed();
        };
        settings->Open();
    }
}

void Menu::HandleSettingsClosed() {
    if (OpenCloseMenuSlideAlpha* panel = mainMenuSlider.Get()) panel->Open();
}

void Menu::MoveCameraToTarget() {
    // The running glide is stopped first, otherwise two routines would write the camera and the
    // progress in the same frames.
    StopRoutine(currentRoutine);
    currentRoutine = StartRoutine(CameraToTarget());
}

void Menu::MoveCameraToOriginal() {
    StopRoutine(currentRoutine);
    currentRoutine = StartRoutine(CameraToOriginal());
}

engine::Routine Menu::CameraToTarget() {
    // Taken up where the glide stands, so a reversal continues from there.
    const float d = cameraMovementTime;
    co_await engine::Tween({.duration = d, .elapsed = currentCameraProgress}, [this, d](float x) {
        // Progress is stored in seconds from 0 to d, not as a fraction, so that it can serve as
        // the elapsed time of the next glide.
        currentCameraProgress = std::min(x * d, d);
        ApplyCamera(x);
    });
    // Pins the exact end values, whatever the last tween step was.
    currentCameraProgress = d;
    ApplyCamera(1.0f);
}

// Runs the same path backwards. If the outward glide stopped at 0.4 of 1 s, this one starts with
// 0.6 elapsed, and 1 - 0.6 puts the camera at 0.4 again, so there is no jump.
engine::Routine Menu::CameraToOriginal() {
    const float d = cameraMovementTime;
    co_await engine::Tween({.duration = d, .elapsed = d - currentCameraProgress},
                           [this, d](float x) {
                               currentCameraProgress = std::max(d - x * d, 0.0f);
                               ApplyCamera(1.0f - x);
                           });
    currentCameraProgress = 0;
    ApplyCamera(0.0f);
}

// Blends the camera between its recorded pose and the target's, in local space, so movement of a
// parent object still counts. Does nothing if either camera is missing.
void Menu::ApplyCamera(float p) {
    engine::Camera* cam = mainCamera.Get();
    engine::Camera* target = cameraTargetPosition.Get();
    if (!cam || !target) return;
    const float a = cameraMovementCurve.Evaluate(std::clamp(p, 0.0f, 1.0f));
    // Position and rotation use the clamped value, as glm::lerp for quaternions expects a factor
    // from 0 to 1. The field of view uses the raw one, so a curve that overshoots shows there:
    // from 60 to 50 with a = 1.1 gives 49.
    const float c = std::clamp(a, 0.0f, 1.0f);
    cam->transform().SetLocalPosition(
        glm::mix(m_cameraOriginalPosition, target->transform().localPosition(), c));
    // A linear blend of two unit quaternions is shorter than one, so it is normalised before use
    // as a rotation.
    cam->transform().SetLocalRotation(glm::normalize(
        glm::lerp(m_cameraOriginalRotation, target->transform().localRotation(), c)));
    cam->fieldOfView = m_cameraOriginalFOV + (target->fieldOfView - m_cameraOriginalFOV) * a;
}

void Menu::Update() {
    if (engine::Input::Current().KeyPressedThisFrame(engine::Key::Escape)) OnBackKey();
}

// Escape closes the topmost thing first: the settings, then the quit question. With neither open
// it raises that question, provided the main panel is open and input is allowed, so not while the
// scene is being uncovered.
void Menu::OnBackKey() {
    SettingsMenu* settings = settingsMenu.Get();
    if (settings && settings->IsOpen()) {
        settings->Close();
        return;
    }
    OpenCloseMenuSlideAlpha* quit = quitPanel.Get();
    if (quit && quit->IsOpen()) {
        quit->Close();
        return;
    }
    OpenCloseMenuSlideAlpha* panel = mainMenuSlider.Get();
    // Never straight out of the game: the question comes first.
    if (quit && panel && panel->IsOpen() && InputToggler::Allow_input()) quit->Open();
}

}  // namespace twin
