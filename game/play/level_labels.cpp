/*
 * Answers from the challenge's own data: a negative island count marks endless play, and the
 * landmark's id doubles as the key of its localised name.
 */
#include "game/play/level_labels.h"

#include "engine/platform/localization.h"
#include "game/generation/challenge.h"
#include "game/generation/themed_object.h"

namespace twin {

bool LevelLabels::IsFreePlay(const Challenge& challenge) {
    return challenge.IsFreePlay() || challenge.islands_count < 0;
}

std::string LevelLabels::LandmarkName(const Challenge& challenge) {
    if (const ThemedObject* landmark = challenge.to_prefab.Get()) {
        return engine::Localization::Get(landmark->id);
    }
    return engine::Localization::Get("level");
}

}  // namespace twin
