/*
 * Assembles the playable scene and returns the manager that runs it. The island and the camera rig
 * come first, because the atmosphere, the tap marks, the hints and the manager all need references
 * into them. The HUD builders follow, and their returned parts are wired into the manager, which
 * is created inactive and switched on at the very end. One tuning object is passed through the
 * builders and closed just before that.
 */
#include "game/scenes/game_scene.h"

#include <optional>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/atmosphere/atmosphere_builder.h"
#include "game/audio/biome_music_track.h"
#include "game/audio/music_manager.h"
#include "game/camera/camera_control.h"
#include "game/camera/camera_rig_builder.h"
#include "game/generation/challenge.h"
#include "game/generation/island.h"
#include "game/generation/island_base.h"
#include "game/generation/island_factory.h"
#include "game/generation/island_motion_builder.h"
#include "game/play/current_level_sign.h"
#include "game/play/current_level_tittle.h"
#include "game/play/diference_counter.h"
#include "game/play/end_level_canvas.h"
#include "game/play/game_manager.h"
#include "game/play/hint_counter.h"
#include "game/play/play_hud.h"
#include "game/play/time_counter.h"
#include "game/scenes/game_hud.h"
#include "game/scenes/game_start.h"
#include "game/scenes/menu_panels.h"
#include "game/scenes/scene_tuning.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/ui_graphics_fader.h"
#include "game/ui/ui_kit.h"

namespace twin {

namespace {

// Needs the finished island and the finished rig, so it runs after both builders.
void AddAtmosphere(engine::World& world, const IslandParts& island, const CameraRigParts& rig) {
    AtmosphereRig sky;
    sky.yawPivot = rig.root;
    // The rig may come without a control, and the sky then gets no pitch pivot.
    sky.pitchPivot = rig.control ? rig.control->pivotX.Get() : nullptr;
    sky.views = {rig.cam_01, rig.cam_02, rig.cam_center};
    sky.island = island.island;
    // The lambda captures nothing and looks up the challenge each time it is called, so it gives
    // the values current at that moment. With no challenge it returns an empty optional instead of
    // made-up ranges.
    sky.ranges = []() -> std::optional<WeatherRanges> {
        const Challenge* c = Challenge::currentChallenge().get();
        if (!c) return std::nullopt;
        return WeatherRanges{c->humidity, c->windiness};
    };
    AtmosphereBuilder::Build(world, sky);
}

void AddMusic(engine::World& world) {
    // A manager kept from an earlier scene wins; this one then removes itself.
    engine::GameObject* music = world.CreateGameObject("Music");
    // The object is inactive while the component is added and its tracks are loaded, so the
    // manager does not wake up with an empty list.
    music->SetActive(false);
    music->AddComponent<MusicManager>()->biomeMusicTracks = BiomeMusicTrack::Load();
    music->SetActive(true);
}

}  // namespace

// Builds everything inside `world`, which owns the objects; the returned pointer does not keep the
// manager alive.
GameManager* BuildGameScene(engine::World& world) {
    // Comes first so that a current challenge is there for what follows, such as the weather
    // ranges, which are read from it.
    EnsureCurrentChallenge();
    SceneTuning tuning("game");
    UiKit::TransitionCover(world);
    AddMusic(world);
    // Made before the HUD, because the hint button and the found burst both put their templates
    // into it. It sits on an object of the world, so the templates last as long as that object.
    auto* store = world.CreateGameObject("Templates")->AddComponent<TemplateStore>();

    IslandParts island = IslandFactory::Build(world);
    CameraRigParts rig = CameraRigBuilder::Build(world);
    // The island's base is optional and is passed as null when there is none, but the root is
    // dereferenced and must exist.
    IslandMotionBuilder::Add(*island.root, island.base ? &island.base->gameObject() : nullptr,
                             rig.root);
    AddAtmosphere(world, island, rig);

    // The in-game panel: the pause menu slides it away while the game is paused.
    SlidePanelParts hudPanel = UiKit::SlidePanel(world, "Play Canvas", 10);
    hudPanel.slider->Open(false);
    engine::GameObject* hud = hudPanel.content;
    GameHud::TapMarks(hud, island.island, rig.cam_01, rig.cam_02);
    engine::CanvasGroup* corners = GameHud::BottomCorners(hud, rig.cam_01, rig.cam_02, tuning);
    DiferenceCounter* dots = PlayHud::DifferenceDots(hud);
    LevelTitleParts title = PlayHud::LevelTitle(hud);
    UIGraphicsFader* pause = GameHud::PauseButton(hud, tuning);
    TimeCounter* timer = GameHud::Timer(hud, tuning);
    HintCounter* hints = GameHud::HintButton(hud, *store, tuning);
    // HintButton leaves these two references unset, and they have to be in place before the first
    // hint is used.
    hints->island = island.island;
    hints->camera_control = rig.control;
    LevelSignParts sign = PlayHud::LevelSign(hud);
    EndLevelParts endLevel = PlayHud::EndLevelPanel(world);
    TimeUpParts timeUp = GameHud::TimeUpPanel(world);
    GameHud::SaveNoticePlate(hud, tuning);

    // Last, so that everything it looks up before its first frame is in place.
    engine::GameObject* loop = world.CreateGameObject("GameManager");
    // Stays inactive until all the fields and subscriptions below are set. A new field of the
    // manager has to be filled before the object is switched on.
    loop->SetActive(false);
    auto* gm = loop->AddComponent<GameManager>();
    gm->diff_counter = dots;
    gm->current_level_sign = sign.sign;
    TuningPart& level = tuning.Part("level_loop");
    level.Read("min_time_showing_level", gm->min_time_showing_level, Limits::AtLeast(0));
    // Read without a range, unlike the times around it, which may not be negative.
    level.Read("level_sign_superposition", gm->level_sign_superposition);
    level.Read("skippingIslandFindSeparation", gm->skippingIslandFindSeparation,
               Limits::AtLeast(0));
    gm->pause_button = pause;
    gm->currentLevelTitle = title.title;
    gm->found_audio = "found_diff";
    gm->vibrateOnFound = Vibration::Type::Success;
    DifferenceMaterials materials = GameHud::Materials();
    gm->diff_material = materials.seen;
    gm->diff_material2 = materials.other;
    gm->wo_material = materials.plain;
    gm->hint_counter = hints;
    gm->time_counter = timer;
    gm->timeUpPopUp = timeUp.panel;
    gm->endLevelPopUp = endLevel.endLevel;
    level.Read("islandToSideTime", gm->islandToSideTime, Limits::AtLeast(0));
    level.Read("islandToSideCurve", gm->islandToSideCurve);
    // Negative: the centre camera shifts right, so the island stands in the free left part
    // beside the panel.
    level.Read("islandToSideValue", gm->islandToSideValue);
    gm->bottomCorners = corners;
    gm->screenSplit = rig.screenSplit;
    // The overlay's flash peaks half-way through the merge and is gone when the views meet.
    level.Read("splitShowTime", gm->splitShowTime, Limits::AtLeast(0));
    level.Read("splitShowCurve", gm->splitShowCurve);
    // The store owns the burst and the manager only refers to it, so the template must not be
    // dropped from the store while the level runs.
    gm->ps = store->Keep(GameHud::FoundBurstTemplate(tuning));

    // The subscriptions go to a manager that is still inactive, which is fine because they only
    // register the methods. Both leave buttons share OnLeave, so a change there affects the
    // end-level and the time-up panel alike.
    endLevel.next->onClick.Subscribe(gm, &GameManager::OnNextLevel);
    endLevel.leave->onClick.Subscribe(gm, &GameManager::OnLeave);
    timeUp.retry->onClick.Subscribe(gm, &GameManager::GoToRetry);
    timeUp.leave->onClick.Subscribe(gm, &GameManager::OnLeave);
    // Receives the HUD's slider so that pausing can move the controls away. The button is found
    // through the fader, which sits on the same object.
    MenuPanels::PausePanel(world, hudPanel.slider,
                           pause ? pause->GetComponent<engine::Button>() : nullptr, rig.control,
                           rig.cam_center);
    // All reads from the tuning, here and in the HUD builders, come before this call, and a new
    // one belongs above it too.
    tuning.Finish();
    // From here on the manager is live, with its references, materials and button handlers in
    // place.
    loop->SetActive(true);
    return gm;
}

}  // namespace twin
