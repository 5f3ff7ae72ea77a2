/*
 * Reads the quest map's JSON into one node record per quest and keeps the registered map. Load
 * deals with the file, then Parse makes three passes: it reads the nodes, resolves the links
 * between them, and looks for quests that got no node. Links wait for the second pass because a
 * node may name one that is written further down. Faults in single entries go to the report and
 * cost only that entry, while null is returned only for a document that cannot be read as an
 * object.
 */
#include "game/generation/quest_map_data.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "engine/platform/resources.h"
#include "game/generation/challenge.h"
#include "game/generation/quest_list.h"

namespace twin {

namespace {

// A function-local static is built on first use, so the order in which source files initialise
// their globals does not matter.
std::shared_ptr<QuestMapData>& Registered() {
    static std::shared_ptr<QuestMapData> instance;
    return instance;
}

constexpr std::array<EnumName, 4> kStateNames{{
    {"locked", static_cast<int>(NodeState::locked)},
    {"unlocked_closed", static_cast<int>(NodeState::unlocked_closed)},
    {"unlocked_open", static_cast<int>(NodeState::unlocked_open)},
    {"completed", static_cast<int>(NodeState::completed)},
}};

constexpr int kMaxCost = 1000;

}  // namespace

QuestMapData* QuestMapData::Instance() {
    return Registered().get();
}

void QuestMapData::SetInstance(std::shared_ptr<QuestMapData> map) {
    Registered() = std::move(map);
}

// The result points into `nodes`, so adding or removing nodes can leave it dangling.
const QuestMapNodeData* QuestMapData::Find(std::string_view id) const {
    for (const QuestMapNodeData& n : nodes) {
        if (n.id == id) return &n;
    }
    return nullptr;
}

std::shared_ptr<QuestMapData> QuestMapData::Load(const std::string& file, const QuestList& quests,
                                                 AssetReport& report) {
    // Without a map the islands still play; only a map that is there and broken stops the game.
    if (!engine::Resources::Find(file)) {
        report.Add(AssetSeverity::Warning, file, "$",
                   "file not found; the quest map shows no quests");
        // Parse does not run here, so the quests are not also reported one by one as having no
        // node.
        return std::make_shared<QuestMapData>();
    }
    std::optional<nlohmann::json> doc = JsonReader::ParseFile(file, report);
    if (!doc) return nullptr;
    return Parse(*doc, file, quests, report);
}

std::shared_ptr<QuestMapData> QuestMapData::Parse(const nlohmann::json& doc,
                                                  const std::string& file, const QuestList& quests,
                                                  AssetReport& report) {
    JsonReader r(doc, file, report);
    if (!r.ExpectObject()) return nullptr;
    auto map = std::make_shared<QuestMapData>();
    // Links are checked once every node is known; each remembers where it was written.
    struct LinkAt {
        size_t node;
        std::string id;
        std::string path;
    };
    std::vector<LinkAt> links;
    if (std::optional<JsonReader> list = r.Member("nodes", true)) {
        for (JsonReader& element : list->Elements()) {
            JsonReader e = element.Entry("node left out");
            if (!e.ExpectObject()) continue;
            QuestMapNodeData n;
            // The duplicate test sees only nodes already accepted. A node that was left out
            // therefore does not block a later, correct one for the same quest.
            if (e.Required("challenge", n.id)) {
                n.challenge = quests.Find(n.id);
                if (n.id.empty()) {
                    e.FailAt("challenge", "must name a quest");
                } else if (!n.challenge) {
                    e.FailAt("challenge", "no quest called " + Quoted(n.id) + " in the quest list");
                } else if (map->Find(n.id)) {
                    e.FailAt("challenge", "another node already stands for " + Quoted(n.id));
                }
            }
            e.Required("position", n.position);
            e.Optional("cost", n.cost, Limits::Between(0, kMaxCost));
            e.OptionalEnum("state", n.state, kStateNames);
            std::vector<std::string> own;
            if (std::optional<JsonReader> l = e.Member("links", false)) {
                for (JsonReader& link : l->Elements()) {
                    const std::string at = link.path();
                    if (!link.json().is_string() || link.json().get<std::string>().empty()) {
                        link.Warn("must be the id of another node; link dropped");
                        continue;
                    }
                    own.push_back(link.json().get<std::string>());
                    // The size before the push is the index this node will get: with two nodes
                    // accepted so far, its links carry 2.
                    links.push_back({map->nodes.size(), own.back(), at});
                }
            }
            e.CheckUnknownFields();
            if (e.Failed()) {
                // The next accepted node will take this same index, so links left behind would
                // become its own. They are all at the tail, which is why popping from the back
                // finds them.
                while (!links.empty() && links.back().node == map->nodes.size())
                    links.pop_back();
                continue;
            }
            map->nodes.push_back(std::move(n));
        }
    }
    // `nodes` no longer grows, so the stored indices and the reference taken below stay valid.
    for (const LinkAt& l : links) {
        QuestMapNodeData& n = map->nodes[l.node];
        if (l.id == n.id) {
            report.Add(AssetSeverity::Warning, file, l.path,
                       "a node cannot link to itself; link dropped");
        } else if (!map->Find(l.id)) {
            report.Add(AssetSeverity::Warning, file, l.path,
                       "no node called " + Quoted(l.id) + "; link dropped");
        } else if (std::find(n.links.begin(), n.links.end(), l.id) == n.links.end()) {
            // A link repeated within one node is kept once, without a warning. Links are stored
            // one way: A naming B adds nothing to B.
            n.links.push_back(l.id);
        }
    }
    // This also names quests whose node was left out above.
    for (const auto& c : quests.challenges) {
        if (!map->Find(c->id))
            report.Add(AssetSeverity::Warning, file, "$.nodes",
                       "the quest " + Quoted(c->id) + " has no node; it is not on the map");
    }
    return map;
}

}  // namespace twin
