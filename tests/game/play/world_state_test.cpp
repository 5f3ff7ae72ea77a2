// Everything a world leaves in the game's facades ends with it: the next world starts as the
// application does, with no reset by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/audio/audio_player.h"
#include "game/audio/mute_on_pause.h"
#include "game/data/input_toggler.h"
#include "game/generation/challenge.h"
#include "game/generation/random_manager.h"
#include "game/generation/themed_object.h"
#include "game/generation/world_object.h"
#include "game/meta/unlock_screen.h"
#include "game/play/queue_runner.h"

namespace {

using twin::Challenge;

// Hears every tapped difference while its object lives.
class TapListener : public engine::ComponentOf<TapListener> {
public:
    // Has to be set before the event first fires, as Heard writes through it unchecked.
    int* heard = nullptr;
    void Awake() override { twin::WorldObject::OnDiffTapped.Subscribe(this, &TapListener::Heard); }
    void Heard(twin::WorldObject*) { ++*heard; }
};

// One piece of state to leave behind. The fresh check is called only after the first world is gone
// and the next one exists, so it tests what a new world sees.
struct Leftover {
    const char* what;
    std::function<void(engine::World&)> leave;  // done in the first world
    std::function<bool()> fresh;                // holds in the next one
};

TEST(WorldState, NothingAWorldLeavesInTheFacadesReachesTheNextWorld) {
    // Made before both worlds and kept to the end, because its component's pointer is stored in
    // the facades during the first world and its challenge is read again in the second.
    auto landmarkTemplate = engine::GameObject::CreateTemplate("castle");
    auto* landmark = landmarkTemplate->AddComponent<twin::ThemedObject>();
    int heard = 0;
    const Leftover leftovers[] = {
        {"the challenge in play",
         [](engine::World&) { Challenge::currentChallenge() = std::make_shared<Challenge>(); },
         [] { return !Challenge::currentChallenge(); }},
        {"the unlock hand-over",
         [&](engine::World&) {
             twin::UnlockScreen::objectToShow() = landmark;
             twin::UnlockScreen::rewardToGive() = 3;
             twin::UnlockScreen::hintsToGive() = 2;
         },
         [] {
             return !twin::UnlockScreen::objectToShow() &&
                    twin::UnlockScreen::rewardToGive() == 0 &&
                    twin::UnlockScreen::hintsToGive() == 0;
         }},
        {"the closed input gate", [](engine::World&) { twin::InputToggler::Allow_input(false); },
         [] { return twin::InputToggler::Allow_input(); }},
        {"work queued with no runner",
         [](engine::World&) {
             // No runner was made in this world, so the action is left waiting in the list; the
             // capture holds whatever the log receives meanwhile.
             engine::LogCapture quiet;
             twin::QueueRunner::AddToQueue([] {});
         },
         [] { return twin::QueueRunner::items().empty() && !twin::QueueRunner::instance(); }},
        {"mute requests", [](engine::World&) { twin::MuteOnPause::MuteSources(2); },
         [] {
             return twin::MuteOnPause::MuteSources() == 0 &&
                    engine::AudioDevice::MasterVolume() == 1.0f;
         }},
        {"the quest map's prizes",
         [&](engine::World&) {
             twin::ThemedObject::themedObjectDict()[landmark] = std::make_shared<Challenge>();
         },
         [&] {
             return twin::ThemedObject::themedObjectDict().empty() && !landmark->myChallenge();
         }},
        {"the seeded random source",
         [](engine::World&) {
             // Seeding and one draw move both the flag and the count off their defaults, so
             // neither check below can pass by chance.
             twin::RandomManager::StartRandomSeeded(9);
             twin::RandomManager::Next();
         },
         [] { return !twin::RandomManager::Seeded() && twin::RandomManager::DrawCount() == 0; }},
        {"a group volume", [](engine::World&) { twin::AudioPlayer::SFX_Volume(0.25f); },
         [] { return twin::AudioPlayer::SFX_Volume() == 1.0f; }},
        // Events stay static: a subscription ends with the object that made it.
        {"a listener of a static event",
         [&](engine::World& w) {
             w.CreateGameObject("listener")->AddComponent<TapListener>()->heard = &heard;
         },
         [&] {
             // Compared with the count so far, not with zero: the event in the first world has
             // already raised it to 1.
             const int before = heard;
             twin::WorldObject::OnDiffTapped.Invoke(nullptr);
             return heard == before;
         }},
    };

    auto first = std::make_unique<engine::World>();
    for (const Leftover& l : leftovers)
        l.leave(*first);
    // Proves that the subscription was live; without it the last leftover would look fresh even if
    // nothing had ever listened. Heard ignores its argument, so null will do.
    twin::WorldObject::OnDiffTapped.Invoke(nullptr);
    ASSERT_EQ(heard, 1) << "the listener heard the event in its own world";
    // The first world has to be destroyed before the next is built, since it is the end of a world
    // that clears the facades.
    first.reset();

    engine::World next;
    for (const Leftover& l : leftovers)
        EXPECT_TRUE(l.fresh()) << l.what;
}

}  // namespace
