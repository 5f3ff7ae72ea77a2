// `ProgressionManager`: turns a challenge and a level index into that level's island parameters,
// reseeding `RandomManager` from the two on the way, so the same pair always gives the same
// island. Stateless.
#pragma once

#include <string_view>

#include "game/generation/island_properties.h"

namespace twin {

class Challenge;

class ProgressionManager {
public:
    // At the challenge's persisted Current_level.
    static IslandProperties GenerateLevel(const Challenge& current_challenge);
    static IslandProperties GenerateLevel(const Challenge& current_challenge, int current_level);

    // The seed of a level: the first four bytes of the MD5 of the id's UTF-8 bytes, read as a
    // little-endian signed integer, plus the level, wrapping in 32 bits.
    static int LevelSeed(std::string_view id, int level);
};

}  // namespace twin
