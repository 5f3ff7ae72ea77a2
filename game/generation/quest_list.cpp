/*
 * Keeps the registered quest list and builds such lists from a JSON file. Load checks every quest
 * entry separately: a failed entry is skipped, a doubtful prize only draws a warning, and trouble
 * with the document as a whole gives null. Prizes are resolved against the catalog and the themes,
 * so both must be filled before Load runs. Load does not register its result; that takes a
 * separate call to SetInstance.
 */
#include "game/generation/quest_list.h"

#include <array>
#include <map>

#include <nlohmann/json.hpp>

#include "game/generation/challenge.h"
#include "game/generation/island_properties.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/generation/world_object_manager.h"

namespace twin {
namespace {

// The static inside the function is created on first use, so callers do not depend on the
// initialization order of other globals.
std::shared_ptr<QuestList>& Registered() {
    static std::shared_ptr<QuestList> instance;
    return instance;
}

constexpr std::array<EnumName, 3> kTimeLimitNames{{
    {"NoTimeLimit", static_cast<int>(Challenge::TimeLimitType::NoTimeLimit)},
    {"Ascending", static_cast<int>(Challenge::TimeLimitType::Ascending)},
    {"Descending", static_cast<int>(Challenge::TimeLimitType::Descending)},
}};

// An hour per island, and prizes far above any a quest pays, still sane on the counters.
constexpr int kMaxTimeLimit = 3600;
constexpr int kMaxPrize = 1000;

}  // namespace

// Null until a list is registered. The raw pointer does not keep the list alive, so do not hold it
// across a SetInstance call.
QuestList* QuestList::Instance() {
    return Registered().get();
}

void QuestList::SetInstance(std::shared_ptr<QuestList> quests) {
    Registered() = std::move(quests);
}

// A linear search that returns the first match, or null. Load also uses it on the half-built list
// to detect repeated ids.
std::shared_ptr<Challenge> QuestList::Find(std::string_view id) const {
    for (const auto& c : challenges) {
        if (c->id == id) return c;
    }
    return nullptr;
}

std::shared_ptr<QuestList> QuestList::Load(const std::string& file,
                                           const WorldObjectManager& catalog,
                                           const std::vector<std::shared_ptr<Theme>>& themes,
                                           AssetReport& report) {
    std::optional<nlohmann::json> doc = JsonReader::ParseFile(file, report);
    if (!doc) return nullptr;
    JsonReader r(*doc, file, report);
    if (!r.ExpectObject()) return nullptr;

    auto quests = std::make_shared<QuestList>();
    std::map<std::string, std::string> prizeOwner;  // themed object id -> quest id
    if (std::optional<JsonReader> list = r.Member("challenges", true)) {
        for (JsonReader& element : list->Elements()) {
            JsonReader e = element.Entry("quest left out");
            if (!e.ExpectObject()) continue;
            auto c = std::make_shared<Challenge>();
            // The checks inside run only when an id was read, so a missing id is not reported a
            // second time as empty.
            if (e.Required("id", c->id)) {
                if (c->id.empty()) {
                    e.FailAt("id", "must not be empty");
                } else if (c->id == "Freeplay") {
                    e.FailAt("id", "\"Freeplay\" is the free-play challenge's id");
                } else if (quests->Find(c->id)) {
                    // Only quests already accepted are in the list. If the first quest with an id
                    // was left out for another error, a later one with the same id can still get
                    // in.
                    e.FailAt("id", "another quest has the id " + Quoted(c->id));
                }
            }
            if (e.RequiredFlags("biome", c->biome, kBiomeNames) && c->biome == Biome::none) {
                e.FailAt("biome", "must name at least one biome");
            }
            e.OptionalRange("time_limit", c->time_limit, Limits::Between(0, kMaxTimeLimit));
            e.OptionalEnum("timeLimitType", c->timeLimitType, kTimeLimitNames);
            // Values below 1 are allowed: ProgressionManager then draws the interpolation factor
            // at random and has no last level to put the prize on.
            e.Optional("islands_count", c->islands_count, Limits::Between(-1, 1000));
            e.OptionalRange("radius", c->radius, Limits{0, kMaxIslandRadius, true, false});
            e.OptionalRange("diff_count", c->diff_count, Limits::Between(1, kMaxDifferences));
            e.OptionalRange("landmark_probability", c->landmark_probability, Limits::Between(0, 1));
            e.OptionalRange("humidity", c->humidity, Limits::Between(0, 1));
            e.OptionalRange("windiness", c->windiness, Limits::Between(0, 1));
            e.Optional("keysPrize", c->keysPrize, Limits::Between(0, kMaxPrize));
            e.Optional("keysPrizeSecondTime", c->keysPrizeSecondTime,
                       Limits::Between(0, kMaxPrize));
            e.Optional("hintPrize", c->hintPrize, Limits::Between(0, kMaxPrize));
            e.Optional("angle_modifier", c->angle_modifier, Limits::Between(-90, 90));

            // Declared outside the branch because the prize owner check further down uses it as
            // its key.
            std::string prize;
            if (e.Optional("to_prefab", prize) && !prize.empty()) {
                ThemedObject* object = catalog.FindThemedObject(prize);
                // Both lookups come before any verdict: the prize must exist in the catalog and be
                // listed by at least one theme. Matches keep the order of the themes vector, so
                // listedIn[0] is the earliest theme.
                std::vector<std::string> listedIn;
                for (const auto& theme : themes) {
                    if (theme->Lists(prize)) listedIn.push_back(theme->id);
                }
                if (!object) {
                    e.WarnAt("to_prefab",
                             "unknown themed object " + Quoted(prize) + "; the quest has no prize");
                } else if (listedIn.empty()) {
                    // Its islands would have no theme, and no collection could show it.
                    e.WarnAt("to_prefab", "prize " + Quoted(prize) +
                                              " is listed in no theme; the quest has no prize");
                } else {
                    // The message gives the full count but names only the first two themes; this
                    // test guarantees that listedIn[1] exists.
                    if (listedIn.size() > 1) {
                        e.WarnAt("to_prefab", "prize " + Quoted(prize) + " is listed in " +
                                                  std::to_string(listedIn.size()) + " themes (" +
                                                  listedIn[0] + ", " + listedIn[1] +
                                                  "); its islands use " + listedIn[0]);
                    }
                    // The only place that sets the prize, so a non-null to_prefab further down
                    // means it is known and has a theme.
                    c->to_prefab = object;
                }
            }
            e.CheckUnknownFields();
            // Tested after all fields have been read, so one load reports every problem of a quest
            // instead of stopping at the first.
            if (e.Failed()) continue;
            if (c->to_prefab) {
                // try_emplace keeps the first owner: if quests A, B and C share a prize, the
                // warnings for B and C both name A. This runs after the failure test so that a
                // left-out quest never counts as an owner. The later quests still keep the prize.
                auto [it, fresh] = prizeOwner.try_emplace(prize, c->id);
                if (!fresh) {
                    e.WarnAt("to_prefab", "prize " + Quoted(prize) +
                                              " is also the prize of quest " + Quoted(it->second));
                }
            }
            // The move empties c, so this must stay the last use of it in the loop.
            quests->challenges.push_back(std::move(c));
        }
    }
    r.CheckUnknownFields();
    // Null means the document was unusable. An empty challenges array still gives a valid list
    // without quests.
    if (r.Failed()) return nullptr;
    return quests;
}

}  // namespace twin
