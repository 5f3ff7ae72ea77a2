// `IslandProperties`: the parameters of one level's island, made fresh by each
// `ProgressionManager::GenerateLevel` and owned by the caller.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "game/data/biome.h"

namespace twin {

class Theme;
class ThemedObject;

// The largest island and difference count authored data may ask for: far above every shipped
// level, far below a radius whose island never finishes building.
inline constexpr float kMaxIslandRadius = 50;
inline constexpr int kMaxDifferences = 50;

struct IslandProperties {
    std::shared_ptr<Theme> theme;  // none for a quest without a prize
    float radius = 0;
    int suggested_dif_count = 0;
    Biome biome = Biome::none;          // exactly one flag
    engine::Ref<ThemedObject> special;  // the quest prize on a quest's last level
    int island_number = 0;
    float landmarkProbability = 0;
};

}  // namespace twin
