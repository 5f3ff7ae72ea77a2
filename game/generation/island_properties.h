// `IslandProperties`: the parameters of one level's island, made fresh by each
// `ProgressionManager::GenerateLevel` and owned by the caller.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "game/data/biome.h"

namespace twin {

class Theme;
class ThemedObject;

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
