// `QuestList`: the quests (`Challenge` records) read from JSON, in map order, for the quest map
// to place. Owns the records; the registered instance is shared by the game.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/json_reader.h"

namespace twin {

class Challenge;
class Theme;
class WorldObjectManager;

class QuestList {
public:
    std::vector<std::shared_ptr<Challenge>> challenges;

    static QuestList* Instance();
    static void SetInstance(std::shared_ptr<QuestList> quests);

    // The quest with that id, or null.
    std::shared_ptr<Challenge> Find(std::string_view id) const;

    // Reads the quests; prizes resolve against the catalog and must be listed in exactly one
    // of `themes`. Bad quests are left out with a warning; null (with a fatal problem) when the
    // file cannot be used.
    static std::shared_ptr<QuestList> Load(const std::string& file,
                                           const WorldObjectManager& catalog,
                                           const std::vector<std::shared_ptr<Theme>>& themes,
                                           AssetReport& report);
};

}  // namespace twin
