// `LevelLabels`: the texts shared by the level sign, the level title and the end-of-level
// panel: which challenges read as free play, the landmark's name and the level as the player
// counts it. Stateless; texts come from the localisation table.
#pragma once

#include <string>

namespace twin {

class Challenge;

class LevelLabels {
public:
    // The settings' free-play record, or any endless challenge.
    static bool IsFreePlay(const Challenge& challenge);
    // The localised name of the quest's landmark; the localised "level" without one.
    static std::string LandmarkName(const Challenge& challenge);
    // Levels are counted from 0 and shown from 1.
    static std::string Shown(int levelIndex) { return std::to_string(levelIndex + 1LL); }
    // "n/count": islands done (or being played) out of the quest's islands.
    static std::string OutOf(int shown, int islandsCount) {
        return std::to_string(shown) + "/" + std::to_string(islandsCount);
    }
};

}  // namespace twin
