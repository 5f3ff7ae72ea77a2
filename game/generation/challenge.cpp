/*
 * Keeps each challenge's level counter in the prefs store, keyed by its id, and the challenge in
 * play in the current world's state. Reads and writes both hold the level within its limits.
 * Completion has no flag of its own: it follows from the prize being unlocked.
 */
#include "game/generation/challenge.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/pref_store.h"
#include "game/generation/settings.h"
#include "game/generation/themed_object.h"

namespace twin {

namespace {

struct ChallengeState {
    std::shared_ptr<Challenge> currentChallenge;
};

}  // namespace

std::shared_ptr<Challenge>& Challenge::currentChallenge() {
    return engine::WorldState<ChallengeState>().currentChallenge;
}

ChallengeLevelEv Challenge::OnCurrentLevelChange;

bool Challenge::IsFreePlay() const {
    Settings* settings = Settings::Instance();
    return settings && settings->freeplayChallenge().get() == this;
}

int Challenge::Current_level() const {
    return std::min(engine::PrefStore::Current().GetInt(LevelKey(), 0, 0, INT_MAX), kMaxLevel);
}

void Challenge::Current_level(int value) {
    value = std::clamp(value, 0, kMaxLevel);
    engine::PrefStore::Current().SetInt(LevelKey(), value);
    engine::Log::Debug("<color=blue>CAMBIANDO NIVEL DE CHALLENGE: <color=green>" +
                       std::to_string(value) + "</color></color>");
    // Raised after the store is written and with the clamped value: writing -3 stores 0 and
    // announces 0.
    OnCurrentLevelChange.Invoke(id, value);
}

bool Challenge::IsCompleted() const {
    return to_prefab && to_prefab->IsUnlocked();
}

}  // namespace twin
