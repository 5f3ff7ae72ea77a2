// `QuestMapData`: the authored quest map read from JSON: one node per quest of the quest list,
// with its place on the map, its links, its key price and its authored starting state. Owns its
// records; the registered instance is what the "Map" scene lays out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "game/config/json_reader.h"
#include "game/generation/node_state.h"

namespace twin {

class Challenge;
class QuestList;

struct QuestMapNodeData {
    std::string id;  // the quest's id
    std::shared_ptr<Challenge> challenge;
    glm::vec2 position{0.0f};             // map x and z
    std::vector<std::string> links;       // ids of other nodes
    int cost = 10;                        // keys to open it
    NodeState state = NodeState::locked;  // authored starting state
};

class QuestMapData {
public:
    static constexpr const char* kFile = "quest_map.json";

    std::vector<QuestMapNodeData> nodes;

    static QuestMapData* Instance();
    static void SetInstance(std::shared_ptr<QuestMapData> map);
    const QuestMapNodeData* Find(std::string_view id) const;

    // Reads the map. A node naming no quest of `quests`, a second node for the same quest or a
    // bad field leaves that node out, a link to an unknown node is dropped, and a quest with no
    // node is named: all as warnings naming the file and the entry. A missing file gives an
    // empty map (a warning); null (fatal) when the file is there but cannot be parsed.
    static std::shared_ptr<QuestMapData> Load(const std::string& file, const QuestList& quests,
                                              AssetReport& report);
    static std::shared_ptr<QuestMapData> Parse(const nlohmann::json& doc, const std::string& file,
                                               const QuestList& quests, AssetReport& report);
};

}  // namespace twin
