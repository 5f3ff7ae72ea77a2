/*
 * Runs the level loop as a chain of routines. Start launches GenerateIsland_C, which brings an
 * island in and opens the input; finds go through FindDiff, and the last one leads to WinIsland
 * and EndAnimation. OnNextLevel then plays NextLevelAnimation, which prepares another island or
 * loads another scene. Two flags guard the panels: canContinue is down during a side move, and
 * m_panelChoiceTaken lets only one of next, retry and leave through. Routines test scene
 * references again after waits, because objects can disappear in between.
 */
#include "game/play/game_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/atmosphere/particle_system_setters.h"
#include "game/audio/audio_player.h"
#include "game/audio/music_manager.h"
#include "game/camera/camera_control.h"
#include "game/camera/inverse_curve.h"
#include "game/data/input_toggler.h"
#include "game/generation/challenge.h"
#include "game/generation/currency.h"
#include "game/generation/island.h"
#include "game/generation/island_generator.h"
#include "game/generation/island_movement.h"
#include "game/generation/island_satellite_manager.h"
#include "game/generation/progression_manager.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/generation/world_object.h"
#include "game/meta/unlock_screen.h"
#include "game/play/current_level_sign.h"
#include "game/play/current_level_tittle.h"
#include "game/play/diference_counter.h"
#include "game/play/end_level_canvas.h"
#include "game/play/hint_counter.h"
#include "game/play/hint_effect.h"
#include "game/play/time_counter.h"
#include "game/services/wrap_ads.h"
#include "game/services/wrap_analytics.h"
#include "game/services/wrap_game_services.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/transition.h"
#include "game/ui/ui_graphics_fader.h"

namespace twin {

// Awake, Start and OnDestroy compare themselves with this entry to tell the registered manager
// from a duplicate.
engine::Ref<GameManager>& GameManager::Registered() {
    return engine::WorldInstance<GameManager>();
}
GameManagerEv GameManager::OnIslandIn;
GameManagerEv GameManager::OnIslandComplete;

namespace {

constexpr const char* kDebugStart = "<color=blue>Debug: <color=green>START</color></color>";

float RealTime() {
    return static_cast<float>(engine::CurrentWorld().time().realtimeSinceStartup);
}

bool IsTimed(const Challenge& c) {
    return c.timeLimitType == Challenge::TimeLimitType::Ascending ||
           c.timeLimitType == Challenge::TimeLimitType::Descending;
}

// The whole part of 100 x completed / total in single precision, truncated toward zero.
int Percent(int completed, int total) {
    if (total <= 0) return 0;
    // 1 of 3 gives 33 and 199 of 200 gives 99, so the 100 tier is not reached by rounding up. An
    // empty total counts as 0.
    return static_cast<int>(100.0f * static_cast<float>(completed) / static_cast<float>(total));
}

// Saved counters and prizes are both 32-bit and either may sit at its ceiling: no wrap-around.
int SaturatingAdd(int a, int b) {
    // The sum is formed in 64 bits, where two 32-bit values cannot overflow: INT32_MAX plus 5 is
    // clamped back to INT32_MAX.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

// Scene start.

void GameManager::Awake() {
    // A duplicate leaves before it subscribes; otherwise each tap and time-out would be handled
    // twice.
    if (Registered() && Registered().Get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Registered() = this;
    // Removing first leaves a single subscription even if one was already there.
    TimeCounter::OnTimeEnd.Unsubscribe(this, &GameManager::HandleTimeEnd);
    TimeCounter::OnTimeEnd.Subscribe(this, &GameManager::HandleTimeEnd);
    WorldObject::OnDiffTapped.Subscribe(this, &GameManager::HandleDiffTapped);
}

void GameManager::OnDestroy() {
    // A duplicate being destroyed must not clear the registration of the manager that is still
    // running.
    if (Registered().Get() != this) return;
    TimeCounter::OnTimeEnd.Unsubscribe(this, &GameManager::HandleTimeEnd);
    WorldObject::OnDiffTapped.Unsubscribe(this, &GameManager::HandleDiffTapped);
    Registered().Reset();
}

void GameManager::Start() {
    // A duplicate that still reaches Start must not begin a second level loop.
    if (Registered().Get() != this) return;
    engine::Log::Debug(kDebugStart);
    island = world().FindObjectOfType<Island>(true);
    island_movement = world().FindObjectOfType<IslandMovement>(true);
    island_generator = world().FindObjectOfType<IslandGenerator>(true);
    camera_control = world().FindObjectOfType<CameraControl>(true);
    island_satellite = world().FindObjectOfType<IslandSatelliteManager>(true);
    Challenge* c = challenge();
    if (!c) {
        engine::Log::Error("GameManager: no current challenge; the level loop cannot start");
        return;
    }
    // Read once, before any win in this scene, so the prize depends on whether the quest was
    // already complete when the scene started and not on what WinIsland changes later.
    secondTimeChallenge = c->IsCompleted();
    WrapAnalytics::LogEvent(
        Settings::FTUEString(c->IsFreePlay() ? "FreeplayStarted" : "QuestLevelStarted"));
    if (endLevelPopUp) endLevelPopUp->OnIslandToSide.Subscribe(this, &GameManager::IslandToSide);
    StartRoutine(GenerateIsland_C());
    if (pause_button) pause_button->Show(false);
    ShowLevelTitle(false);
    // The gate stays shut until GenerateIsland_C opens it, once the island and the title are in
    // place.
    InputToggler::Allow_input(false);
    if (endLevelPopUp) {
        // Opening and closing without animation fills the panel and leaves it closed for the first
        // real opening. Close raises EndLevelCanvas::OnClose here too.
        endLevelPopUp->Open(Challenge::currentChallenge(), false);
        endLevelPopUp->Close(false);
    }
    if (Transition* t = Transition::Instance()) t->UnCover();
}

// Properties.

int GameManager::DifferencesLeft() const {
    // A find leaves this list before its reveal, so the count reaches 0 as soon as the last
    // difference is accepted.
    return island ? static_cast<int>(island->differences.size()) : 0;
}

bool GameManager::UserControlAllowed() const {
    return camera_control ? camera_control->allow_user_control : false;
}

Island* GameManager::IslandRecord() const {
    return island.Get();
}

Challenge* GameManager::challenge() {
    return Challenge::currentChallenge().get();
}

void GameManager::CloseInput() {
    InputToggler::Allow_input(false);
}

void GameManager::ClearSpace() {
    if (DayNightCycle* sky = DayNightCycle::Instance()) sky->space = false;
}

void GameManager::ShowLevelTitle(bool show) {
    if (!currentLevelTitle) return;
    if (auto* fader = currentLevelTitle->GetComponent<UIGraphicsFader>()) fader->Show(show);
}

void GameManager::CoverThenLoad(const std::string& scene) {
    if (Transition* t = Transition::Instance()) {
        // The action owns a copy of the scene name and looks the world up afresh, so it needs
        // nothing from this manager when the cover completes.
        t->Cover([scene] { engine::CurrentWorld().LoadScene(scene); });
    } else {
        world().LoadScene(scene);
    }
}

// Preparing an island.

engine::Routine GameManager::GenerateIsland_C() {
    Challenge* c = challenge();
    if (!c || !island || !island_generator || !camera_control || !island_movement ||
        !current_level_sign) {
        engine::Log::Error(
            "GameManager: the scene lacks the island, its generator or movement, the camera rig or "
            "the level sign; the level loop stops");
        co_return;
    }
    island->found.clear();
    current_level_sign->UpdateSign(Challenge::currentChallenge());
    camera_control->allow_user_control = false;
    // The moment is fixed before generation, so generating counts towards the minimum. With a
    // minimum of 2 seconds, a generation of 1.5 leaves a wait of 0.5, and one of 3 leaves none.
    const float signHideTime = RealTime() + min_time_showing_level;
    current_level_sign->FadeIn();
    current_island_properties = ProgressionManager::GenerateLevel(*c);
    camera_control->ShowIsland(false);
    co_await island_generator->GenerateIsland(current_island_properties);

    if (MusicManager* music = MusicManager::Instance())
        music->SetBiome(current_island_properties.biome);

    // Without superposition the sign has to be gone before the island comes in. With it, the sign
    // stays over the arrival and fades only after input has opened.
    if (!level_sign_superposition) {
        if (RealTime() < signHideTime)
            co_await engine::WaitForRealSeconds(signHideTime - RealTime());
        current_level_sign->FadeOut();
        float speed = current_level_sign->fader ? current_level_sign->fader->fadeSpeed : 1.2f;
        // One full fade lasts 1 / speed seconds, about 0.83 at the fallback of 1.2. A speed of
        // zero or less skips the wait instead of dividing by it.
        co_await engine::WaitForRealSeconds(speed > 0 ? 1.0f / speed : 0.0f);
    }

    if (island_satellite) island_satellite->AddSatellites(current_island_properties.biome);
    if (camera_control) camera_control->ShowIsland(true);
    co_await island_movement->OnIn();

    OnIslandIn.Invoke();
    if (c->angle_modifier != 0 && camera_control) {
        co_await camera_control->ChangeAngleModifier(c->angle_modifier);
    }

    if (diff_counter) {
        // The row is built from difCant, so the count has to be set before Generate, and only
        // after generation has filled the differences.
        diff_counter->difCant = static_cast<int>(island->differences.size());
        diff_counter->Generate();
    }
    if (currentLevelTitle) currentLevelTitle->UpdateText();
    ShowLevelTitle(true);
    co_await engine::WaitForSeconds(0.5f);

    // Input and camera control open only after the entry, the angle change and the title. The
    // timer starts last, so preparation costs the player no time.
    InputToggler::Allow_input(true);
    if (pause_button) pause_button->Show(true);
    if (hint_counter) hint_counter->StartRoutine(hint_counter->ShowC());
    if (level_sign_superposition) current_level_sign->FadeOut();
    if (camera_control) camera_control->allow_user_control = true;
    if (IsTimed(*c) && time_counter) {
        // The same fraction level setup uses for the island: 1 / count + level, not level / count.
        float f =
            1.0f / static_cast<float>(c->islands_count) + static_cast<float>(c->Current_level());
        // With 4 islands, index 0 gives 0.25 and index 1 gives 1.25, which is cut to 1. For limits
        // of 60 to 100 the first island therefore gets 70 seconds and each later one 100.
        f = std::clamp(f, 0.0f, 1.0f);
        float limit = static_cast<float>(c->time_limit.x) +
                      static_cast<float>(c->time_limit.y - c->time_limit.x) * f;
        time_counter->StartTimer(static_cast<float>(engine::RoundToEven(limit)));
    }
}

// Finding a difference.

void GameManager::HandleDiffTapped(WorldObject* dif) {
    FindDiff(dif);
}

// Taps and the reward solve share this entry. The hint counter and analytics hear of it at once,
// while FindDiff2 decides whether the find counts.
void GameManager::FindDiff(WorldObject* dif) {
    if (!dif) return;
    if (hint_counter) hint_counter->FindDiff(dif);
    WrapAnalytics::LogEvent(Settings::FTUEString("FindDiff"));
    StartRoutine(FindDiff2(dif));
}

engine::Routine GameManager::FindDiff2(engine::Ref<WorldObject> dif) {
    if (!island || !dif) co_return;
    auto& diffs = island->differences;
    auto it = std::find(diffs.begin(), diffs.end(), dif);
    // Only a difference still to find counts; the reward solve and a tap never race it twice.
    if (it == diffs.end()) co_return;
    // The difference changes lists before the wait below, so a second tap on it during the reveal
    // delay finds nothing to erase.
    diffs.erase(it);
    island->found.push_back(dif);
    if (ps) {
        // Under the difference, so the burst goes with the island when it is cleared.
        engine::GameObject* burst = world().Instantiate(*ps, &dif->gameObject());
        // A zero local position puts the burst at the origin of the difference it is parented to.
        burst->transform().SetLocalPosition(glm::vec3(0.0f));
        if (auto* setters = burst->GetComponent<ParticleSystemSetters>()) {
            setters->MeshRenderer(dif->GetComponentInChildren<engine::MeshRenderer>(true));
        }
    }
    // Decided before the wait, so only the find that emptied the list carries the win. If the last
    // two are tapped 0.1 seconds apart, the first still holds false when its reveal runs, and
    // WinIsland is called once.
    const bool wins = diffs.empty();
    if (wins) {
        CloseInput();
        // The last find was made in time: the clock must not run out during the reveal.
        if (time_counter) time_counter->Hide(true);
    }
    co_await engine::WaitForSeconds(0.25f);

    // The object may have been destroyed during the wait.
    if (!dif) co_return;
    dif->Show(diff_material, diff_material2);
    AudioPlayer::PlayAudio(found_audio);
    Vibration::Vibrate(vibrateOnFound);
    if (diff_counter) diff_counter->FindDiff();
    WrapGameServices::UnlockAchievement("Eureka");
    if (wins) {
        // The level has to advance before EndAnimation opens the panel, which prints it as the
        // number of islands completed.
        WinIsland();
        StartRoutine(EndAnimation());
    }
}

void GameManager::WinIsland() {
    Challenge* c = challenge();
    if (!c) return;
    // Advancing first turns the index into a count of islands won. With 5 islands, winning index 4
    // makes it 5 and pays the quest prizes below; indexes 0 to 3 pay none.
    c->Current_level(c->Current_level() + 1);
    Settings* settings = Settings::Instance();
    const int maxHints = settings ? settings->max_hint_amount : 5;
    if (!c->IsFreePlay() && c->Current_level() >= c->islands_count) {
        std::shared_ptr<Theme> theme = c->to_prefab ? c->to_prefab->GetTheme() : nullptr;
        // Marked before the completion counts further down are read.
        if (c->to_prefab) c->to_prefab->IsUnlocked(true);
        Currency::Keys(SaturatingAdd(Currency::Keys(),
                                     secondTimeChallenge ? c->keysPrizeSecondTime : c->keysPrize));
        // With 4 hints held, a prize of 3 and a maximum of 5, the player ends with 5.
        Currency::Hints(std::clamp(SaturatingAdd(Currency::Hints(), c->hintPrize), 0, maxHints));
        WrapGameServices::UnlockAchievement("Junior Explorer");
        if (settings) {
            int completed = 0;
            int total = 0;
            for (const auto& t : settings->themes) {
                // Empty entries in the theme list are passed over and add to neither sum.
                if (!t) continue;
                completed += t->GetCompletedCount();
                total += static_cast<int>(t->ObjectsList.size());
            }
            const int p = Percent(completed, total);
            // The tiers are tested separately, so a win at 100 percent asks for all three
            // achievements. The calls are repeated on later quest wins.
            if (p >= 50) WrapGameServices::UnlockAchievement("Tireless Explorer");
            if (p >= 100) {
                WrapGameServices::UnlockAchievement("Master Explorer");
                WrapGameServices::UnlockAchievement("Conquerer");
            }
            if (theme) {
                const int q = Percent(theme->GetCompletedCount(),
                                      static_cast<int>(theme->ObjectsList.size()));
                const std::pair<const std::shared_ptr<Theme>*, const char*> lands[] = {
                    {&settings->LandOfKings, "Land of Kings"},
                    {&settings->LandOfEmperors, "Land of Emperors"},
                    {&settings->LandOfPharaohs, "Land of Pharaohs"}};
                for (const auto& [land, name] : lands) {
                    // Lands are matched by identity with this quest's theme. At 60 percent the
                    // land's 10% and 50% achievements are both asked for; below 10 there is none.
                    if (*land != theme || q < 10) continue;
                    WrapGameServices::UnlockAchievement(std::string(name) + " 10%");
                    if (q >= 50) WrapGameServices::UnlockAchievement(std::string(name) + " 50%");
                    if (q >= 100) WrapGameServices::UnlockAchievement(std::string(name) + " 100%");
                }
            }
        }
    }
    if (c->IsFreePlay()) {
        // Free play has no final island, so its hints are added after each one, under the same
        // ceiling as quest prizes.
        Currency::Hints(std::clamp(
            SaturatingAdd(Currency::Hints(), settings ? settings->hintPerEndlessLevel : 0), 0,
            maxHints));
        if (settings) {
            const std::string& board = settings->LeaderboardName;
            // A board name that is empty or only white space means that no score is sent.
            if (board.find_first_not_of(" \t\r\n") != std::string::npos) {
                // The level has already advanced, so winning the island at index 6 reports 7.
                WrapGameServices::ReportScore(c->Current_level(), board);
            }
        }
    }
    if (IsTimed(*c)) WrapGameServices::UnlockAchievement("In the blink of an eye");
}

// End of an island.

engine::Routine GameManager::EndAnimation() {
    Challenge* c = challenge();
    WrapAnalytics::LogEvent(Settings::FTUEString("FinishedLevel"));
    CloseInput();
    if (time_counter) time_counter->Hide(true);
    if (c && c->angle_modifier != 0 && camera_control) {
        // The extra angle given when the island came in is taken back before the split view
        // closes.
        co_await camera_control->ChangeAngleModifier(0);
    }

    if (pause_button) pause_button->Show(false);
    ShowLevelTitle(false);
    if (camera_control) camera_control->allow_user_control = false;
    // Started on the counter itself, so the routine belongs to that component and not to this
    // manager.
    if (hint_counter) hint_counter->StartRoutine(hint_counter->HideC());
    co_await engine::WaitForSeconds(0.5f);

    if (screenSplit) {
        screenSplit->gameObject().SetActive(true);
        // Not awaited: the split line fades in while the camera closes.
        StartRoutine(ShowSplit());
    }
    if (camera_control) co_await camera_control->Close();

    engine::Ref<GameManager> self(this);
    if (Transition* t = Transition::Instance()) {
        // The switch to one camera, the hidden corners and the restored materials all happen
        // inside the cover's action, so the player does not see them jump. The action holds a
        // reference that it tests, because the manager may be gone by the time it runs.
        t->Cover(
            [self] {
                GameManager* gm = self.Get();
                if (!gm) return;
                if (gm->camera_control) gm->camera_control->SetSingleCamera(true);
                if (gm->bottomCorners) gm->bottomCorners->alpha = 0;
                if (gm->screenSplit) gm->screenSplit->gameObject().SetActive(false);
                if (gm->island) {
                    for (auto& wo : gm->island->found) {
                        if (wo) wo->SetMaterial(gm->wo_material);
                    }
                }
            },
            engine::Color::kWhite);
    }
    // Nothing here checks that the action has run, so this wait must be kept at least as long as
    // the cover takes.
    co_await engine::WaitForSeconds(0.5f);

    if (Transition* t = Transition::Instance()) t->UnCover();
    if (camera_control) camera_control->rotY_apply_boost = true;
    // The turning boost lasts for this wait only; control returns to the player after it.
    co_await engine::WaitForSeconds(0.75f);

    if (camera_control) {
        camera_control->rotY_apply_boost = false;
        camera_control->allow_user_control = true;
    }
    InputToggler::Allow_input(true);
    if (endLevelPopUp) endLevelPopUp->Open(Challenge::currentChallenge(), true);
    OnIslandComplete.Invoke();
    // The side move raises canContinue when it ends, and until then OnNextLevel refuses a press.
    co_await IslandToSide_C(true);
}

engine::Routine GameManager::ShowSplit() {
    if (!screenSplit) co_return;
    engine::Color color = screenSplit->color;
    color.a = splitShowCurve.Evaluate(0);
    // The curve's first value is written before the tween, so no frame shows the line with its old
    // alpha.
    screenSplit->color = color;
    // The callback refers to the local colour, which stays alive because this routine is suspended
    // until the tween ends. The image is tested on each step, as it can be destroyed meanwhile.
    co_await engine::Tween({.duration = splitShowTime}, splitShowCurve, [&](float a) {
        if (!screenSplit) return;
        color.a = a;
        screenSplit->color = color;
    });
    if (!screenSplit) co_return;
    color.a = splitShowCurve.Evaluate(1);
    screenSplit->color = color;
}

// The side move.

void GameManager::IslandToSide(bool side) {
    // Two moves at once would both write the camera offset. currentSideValue survives the stop,
    // and the new move picks up from it.
    StopRoutine(currentSideCoroutine);
    currentSideCoroutine = StartRoutine(IslandToSide_C(side));
}

engine::Routine GameManager::IslandToSide_C(bool side) {
    // If this move is stopped midway the flag stays down until the replacement has finished.
    canContinue = false;
    const float d = islandToSideTime;
    const float u = InverseCurve(islandToSideCurve, currentSideValue);
    const float from = side ? 0.0f : islandToSideValue;
    const float to = side ? islandToSideValue : 0.0f;
    // The elapsed time is chosen so that a reversed move starts where the last one stopped. With a
    // linear curve and a stop at 0.4, u is 0.4 and the way back begins at 0.6 of its duration,
    // where the offset is again 0.4 of islandToSideValue.
    co_await engine::Tween({.duration = d, .elapsed = side ? d * u : d * (1 - u)}, [&](float x) {
        if (camera_control) {
            camera_control->camCenterOffset(
                from + (to - from) * std::clamp(islandToSideCurve.Evaluate(x), 0.0f, 1.0f));
        }
        // On the way back the curve is read from its end, so the value always means how far the
        // island is to the side and can be inverted by the next move.
        currentSideValue = side ? islandToSideCurve.Evaluate(x) : islandToSideCurve.Evaluate(1 - x);
    });
    canContinue = true;
}

float GameManager::InverseCurve(const engine::AnimationCurve& c, float value, float precision) {
    // The namespace has to be spelled out; the bare name would find this member and call it
    // without end.
    return twin::InverseCurve(c, value, precision);
}

void GameManager::TestCurve() {
    // A round trip to judge by eye: ten random values are inverted and evaluated again, so the
    // first and last number of each line can be compared.
    for (int i = 0; i < 10; ++i) {
        const float v = engine::Random::Value();
        const float u = InverseCurve(islandToSideCurve, v);
        const float w = islandToSideCurve.Evaluate(u);
        engine::Log::Debug("<color=blue>Debug: <color=green>value = " + std::to_string(v) +
                          " => inverse value" + std::to_string(u) +
                          " => normal value = " + std::to_string(w) + "</color></color>");
    }
}

// Next island.

void GameManager::OnNextLevel() {
    // Refused while the island is moving, and once next, retry or leave has been chosen.
    if (!canContinue || m_panelChoiceTaken) return;
    m_panelChoiceTaken = true;
    // Dropped at once, so a second press in the same frame starts nothing.
    canContinue = false;
    StartRoutine(NextLevelAnimation());
}

engine::Routine GameManager::NextLevelAnimation() {
    CloseInput();
    if (endLevelPopUp) endLevelPopUp->Close(true);
    if (camera_control) {
        camera_control->allow_user_control = false;
        camera_control->rotY_apply_boost = true;
    }
    // This move raises canContinue again when it ends; from there m_panelChoiceTaken alone keeps a
    // second press out.
    co_await IslandToSide_C(false);
    co_await engine::WaitForSeconds(0.5f);

    if (island_movement) co_await island_movement->OnOut();

    // From here on the views are reset for the next island, which is why it waits until the old
    // one has moved out.
    if (island_satellite) island_satellite->ClearSatellites();
    if (camera_control) {
        camera_control->rotY_apply_boost = false;
        camera_control->OpenImmediate();
    }
    StartRoutine(ShowCorners());
    if (camera_control) {
        camera_control->camCenterOffset(0);
        camera_control->SetSingleCamera(false);
    }

    Challenge* c = challenge();
    // With 5 islands the quest ends at level 5. A negative count never ends it, so another island
    // follows each time.
    if (c && c->islands_count >= 0 && c->Current_level() >= c->islands_count) {
        if (current_island_properties.special) {
            // The reward is left with UnlockScreen before the load, because the next scene cannot
            // ask this manager for it.
            UnlockScreen::objectToShow() = current_island_properties.special;
            UnlockScreen::rewardToGive() =
                secondTimeChallenge ? c->keysPrizeSecondTime : c->keysPrize;
            UnlockScreen::hintsToGive() = secondTimeChallenge ? 0 : c->hintPrize;
            GoToUnlock();
        } else {
            GoToMap();
        }
    } else {
        // The next island's panels offer their own choice.
        m_panelChoiceTaken = false;
        StartRoutine(GenerateIsland_C());
    }
}

engine::Routine GameManager::ShowCorners() {
    co_await engine::Tween({.duration = 1.0f}, [this](float t) {
        // The polynomial eases in and out: 0.25 gives about 0.16 and 0.5 gives 0.5. From 1 on the
        // result is pinned, so the corners end fully opaque.
        const float e = t >= 1 ? 1.0f : 3 * t * t - 2 * t * t * t;
        if (bottomCorners) bottomCorners->alpha = e;
    });
}

// Time-out.

void GameManager::HandleTimeEnd() {
    // Too late to matter: the last difference was found in time, or the player is leaving.
    if (!island || island->differences.empty() || m_panelChoiceTaken) return;
    if (camera_control) camera_control->allow_user_control = false;
    CloseInput();
    if (timeUpPopUp) timeUpPopUp->Open();
    if (time_counter) time_counter->Hide(true);
}

// Leaving and retrying.

void GameManager::GoToUnlock() {
    CloseInput();
    ClearSpace();
    CoverThenLoad("Unlock");
}

void GameManager::GoToMap() {
    world().LoadScene("Map");
}

void GameManager::GoToMainMenu() {
    world().LoadScene(0);
}

void GameManager::GoToRetry() {
    // The time-up panel works while the gate is closed: only its first press counts.
    if (m_panelChoiceTaken) return;
    m_panelChoiceTaken = true;
    CloseInput();
    ClearSpace();
    StartRoutine(ShowInterstitialAndRetry());
}

void GameManager::OnLeave() {
    if (m_panelChoiceTaken) return;
    m_panelChoiceTaken = true;
    CloseInput();
    ClearSpace();
    StartRoutine(ShowInterstitialAndLeave());
}

// Waits until the cover is complete or five real seconds have passed, whichever comes first.
// Started at 100, the deadline is 105; the cover's action sets it to 0, which ends the loop at its
// next check. Without a Transition the full five seconds pass.
engine::Routine GameManager::InterstitialPause(std::shared_ptr<double> deadline) {
    // Shared with the cover's completion action, which may outlive this routine; 0 once covered.
    *deadline = RealTime() + 5.0;
    if (Transition* t = Transition::Instance()) t->Cover([deadline] { *deadline = 0; });
    while (RealTime() < *deadline)
        co_await engine::NextFrame();
}

engine::Routine GameManager::ShowInterstitialAndRetry() {
    auto deadline = std::make_shared<double>();
    co_await InterstitialPause(deadline);
    // A new cover starts from clear, which would show the old scene again for half a second.
    const bool covered = *deadline == 0;
    if (covered) {
        world().LoadScene("Game");
    } else {
        // Reached when the time ran out before the cover was done, or when there is no Transition,
        // in which case CoverThenLoad loads directly.
        CoverThenLoad("Game");
    }
}

engine::Routine GameManager::ShowInterstitialAndLeave() {
    // The deadline is not looked at afterwards: the scene is loaded whether or not the cover
    // finished.
    co_await InterstitialPause(std::make_shared<double>());
    Challenge* c = challenge();
    // Without a challenge the player goes to the map, as after a quest.
    if (c && c->IsFreePlay()) {
        world().LoadScene(0);
    } else {
        GoToMap();
    }
}

// Reward solve.

void GameManager::SkipWithAdd() {
    engine::Ref<GameManager> self(this);
    WrapAds::ShowRewardedAd([self] {
        // The reward may arrive after the scene has changed, so the manager is tested before a
        // routine is started on it.
        if (self && self->IsActiveAndEnabled())
            self->StartRoutine(self->SkippingWithAddCoroutine());
    });
}

engine::Routine GameManager::SkippingWithAddCoroutine() {
    // The ad can end while an animation holds the gate shut, so the solve waits for it to open
    // before taking control away from the player.
    while (!InputToggler::Allow_input())
        co_await engine::NextFrame();
    if (camera_control) camera_control->allow_user_control = false;
    CloseInput();
    while (island && !island->differences.empty()) {
        // The front entry is removed by FindDiff2, so each pass meets a new one. The last goes
        // through the same win path as a tap, and nothing more is needed here to end the island.
        FindDiff(island->differences.front().Get());
        co_await engine::WaitForSeconds(skippingIslandFindSeparation);
    }
}

void GameManager::Go() {
    StartRoutine(GenerateIsland_C());
}

}  // namespace twin
