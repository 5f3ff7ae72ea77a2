// islandgen: the level inspector for designers and for checking reproducibility. Loads the real
// assets (with a throwaway in-memory store, so no player's saves are touched) and prints seeded
// draws, level seeds, challenge records, level parameters and whole generated islands, as JSON
// where it is structured, and measures how visible each difference is on screen.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/app_identity.h"
#include "engine/platform/pref_store.h"
#include "game/config/app_identity.h"
#include "game/config/json_reader.h"
#include "game/data/biome.h"
#include "game/generation/challenge.h"
#include "game/generation/game_data.h"
#include "game/generation/island.h"
#include "game/generation/island_base.h"
#include "game/generation/island_color_palette.h"
#include "game/generation/island_factory.h"
#include "game/generation/island_generation_params.h"
#include "game/generation/island_generator.h"
#include "game/generation/progression_manager.h"
#include "game/generation/quest_list.h"
#include "game/generation/random_manager.h"
#include "game/generation/settings.h"
#include "game/generation/subtractive_random.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/generation/world_object.h"
#include "tools/islandgen/visibility.h"

namespace {

// Runs one command named on the command line: main passes the remaining words to a handler, which
// checks them, loads the game data if it needs it, and prints its result to stdout. Errors go to
// stderr, so stdout can be piped or compared between runs. Bad arguments and unusable game data
// both end with kUsageError, while a generation that does not finish ends with 1. JsonLine builds
// the JSON text piece by piece, and the island command joins several such pieces into one
// document. The identity and the preference store are set before any handler runs, because even
// reporting a mistake may load the game data.
constexpr int kUsageError = 2;

const char* const kUsage =
    "usage: islandgen random SEED COUNT\n"
    "       islandgen seed ID LEVEL\n"
    "       islandgen challenge ID\n"
    "       islandgen params\n"
    "       islandgen level ID LEVEL [--count K]\n"
    "       islandgen island ID LEVEL\n";

// The text of the visibility command is kept with that command, so the two halves are joined here
// and every caller prints the full list.
std::string Usage() {
    return std::string(kUsage) + islandgen::kVisibilityUsage;
}

// One JSON object on one line, members in the order they are added.
class JsonLine {
public:
    // Puts `rawValue` in unchanged, so it must already be valid JSON; only the key is escaped. The
    // first member opens the brace and later ones start with a comma, so Int("a", 1) then
    // Bool("b", true) leaves {"a":1,"b":true without its end. Repeated keys are not detected.
    JsonLine& Add(std::string_view key, std::string_view rawValue) {
        m_text += (m_text.empty() ? "{" : ",") + nlohmann::json(std::string(key)).dump() + ":" +
                  std::string(rawValue);
        return *this;
    }
    JsonLine& Int(std::string_view key, long long v) { return Add(key, std::to_string(v)); }
    JsonLine& Float(std::string_view key, float v) { return Add(key, twin::FloatText(v)); }
    // The JSON library quotes and escapes the text; its dump throws on bytes that are not valid
    // UTF-8.
    JsonLine& String(std::string_view key, const std::string& v) {
        return Add(key, nlohmann::json(v).dump());
    }
    // A null pointer becomes a bare null, which a reader can tell from an empty string.
    JsonLine& StringOrNull(std::string_view key, const std::string* v) {
        return Add(key, v ? nlohmann::json(*v).dump() : "null");
    }
    // Takes any type with `x` and `y`. The Text overloads pick the format from the member type, so
    // an int pair prints as whole numbers and a float pair goes through FloatText.
    template <class Vec>
    JsonLine& Pair(std::string_view key, const Vec& v) {
        return Add(key, "[" + Text(v.x) + "," + Text(v.y) + "]");
    }
    JsonLine& Bool(std::string_view key, bool v) { return Add(key, v ? "true" : "false"); }
    JsonLine& Vec3(std::string_view key, const glm::vec3& v) {
        return Add(key, "[" + Text(v.x) + "," + Text(v.y) + "," + Text(v.z) + "]");
    }
    // Written as x, y, z, w, whereas the glm constructor takes w first: the identity quat{1, 0, 0,
    // 0} prints with its 1 in last place.
    JsonLine& Quat(std::string_view key, const glm::quat& q) {
        return Add(key,
                   "[" + Text(q.x) + "," + Text(q.y) + "," + Text(q.z) + "," + Text(q.w) + "]");
    }
    // Adds the closing brace to a copy, so the object can still be extended afterwards; with no
    // members the result is {}.
    std::string Done() const { return m_text.empty() ? "{}" : m_text + "}"; }

private:
    static std::string Text(float v) { return twin::FloatText(v); }
    static std::string Text(int v) { return std::to_string(v); }
    std::string m_text;
};

// Accepts the text only if all of it is one decimal integer that fits an int and is at least
// `min`. from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused; "12x" is
// refused because parsing stops before the end, and empty or too large text because it sets an
// error.
std::optional<int> ParseInt(std::string_view text, int min) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min) return std::nullopt;
    return value;
}

// Set only after a successful load, so a failed one is tried again at the next call.
bool g_loaded = false;

bool EnsureData() {
    if (g_loaded) return true;
    std::string error;
    if (!twin::LoadGameData(error)) {
        std::fprintf(stderr, "islandgen: the game data cannot be used:\n%s\n", error.c_str());
        return false;
    }
    g_loaded = true;
    return true;
}

// "Freeplay" is listed by hand because FindChallenge takes it from the settings, not from the
// quest list. Without a quest list it is the only id returned.
std::vector<std::string> KnownIds() {
    std::vector<std::string> ids{"Freeplay"};
    if (twin::QuestList* quests = twin::QuestList::Instance()) {
        for (const auto& c : quests->challenges) {
            ids.push_back(c->id);
        }
    }
    return ids;
}

// Returns the exit code so that a handler can write `return Fail(...)`. It loads the game data
// just to list the ids, so a mistyped command pays for a load too; if that load fails, its own
// error follows the usage text and the list is left out. Handlers whose EnsureData failed return
// kUsageError directly, which keeps the load error from being printed twice.
int Fail(const std::string& message) {
    std::fprintf(stderr, "islandgen: %s\n%s", message.c_str(), Usage().c_str());
    if (EnsureData()) {
        std::string ids;
        for (const std::string& id : KnownIds()) {
            ids += (ids.empty() ? "" : ", ") + id;
        }
        std::fprintf(stderr, "known challenge ids: %s\n", ids.c_str());
    }
    return kUsageError;
}

// Call it only after EnsureData has succeeded, since both instances are used without a check.
// Callers treat a null result as an unknown id.
std::shared_ptr<twin::Challenge> FindChallenge(const std::string& id) {
    if (id == "Freeplay") return twin::Settings::Instance()->freeplayChallenge();
    return twin::QuestList::Instance()->Find(id);
}

// Gives an empty string when there is no theme; callers then pass null to StringOrNull, so the
// output says null and not "".
std::string ThemeId(const std::shared_ptr<twin::Theme>& theme) {
    return theme ? theme->id : "";
}

// Needs no game data, so it works even when the assets cannot be loaded. Negative seeds are
// allowed down to INT32_MIN, and a COUNT of 0 prints nothing and succeeds.
int Random(const std::vector<std::string_view>& args) {
    if (args.size() != 2) return Fail("random takes SEED and COUNT");
    std::optional<int> seed = ParseInt(args[0], INT32_MIN);
    if (!seed) return Fail("'" + std::string(args[0]) + "' is not a valid SEED (a 32-bit integer)");
    std::optional<int> count = ParseInt(args[1], 0);
    if (!count) {
        return Fail("'" + std::string(args[1]) + "' is not a valid COUNT (a whole number from 0)");
    }
    twin::SubtractiveRandom random(*seed);
    for (int i = 0; i < *count; ++i) {
        std::printf("%d\n", random.Next());
    }
    return 0;
}

// Prints the seed alone, without generating the level. The id is checked before the level, so with
// both wrong only the id is reported.
int Seed(const std::vector<std::string_view>& args) {
    if (args.size() != 2) return Fail("seed takes ID and LEVEL");
    if (!EnsureData()) return kUsageError;
    std::shared_ptr<twin::Challenge> c = FindChallenge(std::string(args[0]));
    if (!c) return Fail("unknown challenge id '" + std::string(args[0]) + "'");
    std::optional<int> level = ParseInt(args[1], 0);
    if (!level) {
        return Fail("'" + std::string(args[1]) + "' is not a valid LEVEL (a whole number from 0)");
    }
    std::printf("%d\n", twin::ProgressionManager::LevelSeed(c->id, *level));
    return 0;
}

int ChallengeRecord(const std::vector<std::string_view>& args) {
    if (args.size() != 1) return Fail("challenge takes ID");
    if (!EnsureData()) return kUsageError;
    std::shared_ptr<twin::Challenge> c = FindChallenge(std::string(args[0]));
    if (!c) return Fail("unknown challenge id '" + std::string(args[0]) + "'");
    // Borrowed from the challenge, which `c` keeps alive until the line is printed.
    const std::string* prize = c->to_prefab ? &c->to_prefab->id : nullptr;
    JsonLine line;
    line.String("id", c->id)
        .Int("biome", static_cast<int>(c->biome))
        .Int("islands_count", c->islands_count)
        .Pair("radius", c->radius)
        .Pair("diff_count", c->diff_count)
        .Pair("landmark_probability", c->landmark_probability)
        .StringOrNull("prize", prize);
    std::printf("%s\n", line.Done().c_str());
    return 0;
}

// Prints the loaded generation limits on one line, with the number of themes in the settings added
// at the end.
int Params(const std::vector<std::string_view>& args) {
    if (!args.empty()) return Fail("params takes no arguments");
    if (!EnsureData()) return kUsageError;
    const twin::IslandGenerationParams& p = *twin::IslandGenerationParams::Instance();
    JsonLine line;
    line.Int("maxLevel", p.maxLevel)
        .Int("levelOffset", p.levelOffset)
        .Float("min_min_island_radius", p.min_min_island_radius)
        .Float("min_max_island_radius", p.min_max_island_radius)
        .Float("max_min_island_radius", p.max_min_island_radius)
        .Float("max_max_island_radius", p.max_max_island_radius)
        .Float("min_landmark_probability", p.min_landmark_probability)
        .Float("max_landmark_probability", p.max_landmark_probability)
        .Int("min_differences_count", p.min_differences_count)
        .Int("max_differences_count", p.max_differences_count)
        .Int("themes", static_cast<long long>(twin::Settings::Instance()->themes.size()));
    std::printf("%s\n", line.Done().c_str());
    return 0;
}

// Takes its arguments by value because the option and its value are erased from them: both "ID 5
// --count 3" and "--count 3 ID 5" leave ID and 5. Only the first --count is read; a second stays
// in the list and fails the size check.
int Level(std::vector<std::string_view> args) {
    int count = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--count") continue;
        if (i + 1 >= args.size()) return Fail("--count needs a value");
        std::optional<int> k = ParseInt(args[i + 1], 1);
        if (!k) {
            return Fail("'" + std::string(args[i + 1]) +
                        "' is not a valid K (a whole number from 1)");
        }
        count = *k;
        args.erase(args.begin() + i, args.begin() + i + 2);
        break;
    }
    if (args.size() != 2) return Fail("level takes ID and LEVEL, and optionally --count K");
    if (!EnsureData()) return kUsageError;
    std::shared_ptr<twin::Challenge> c = FindChallenge(std::string(args[0]));
    if (!c) return Fail("unknown challenge id '" + std::string(args[0]) + "'");
    std::optional<int> first = ParseInt(args[1], 0);
    // Keeps the last level, first + count - 1, inside an int. As `count` is at least 1 the
    // subtraction cannot overflow: with a count of 3 the highest first level is 2147483645, which
    // ends at 2147483647.
    if (!first || *first > INT32_MAX - (count - 1)) {
        return Fail("'" + std::string(args[1]) + "' is not a valid LEVEL (a whole number from 0)");
    }
    for (int i = 0; i < count; ++i) {
        const int level = *first + i;
        twin::IslandProperties ip = twin::ProgressionManager::GenerateLevel(*c, level);
        // Drawn straight after the level so that it shows where the shared random stream stands.
        // Two builds can agree on every property and still differ here if one used more draws, so
        // put no other draw between these two lines.
        const int next = twin::RandomManager::Next();
        // A named local, because the line below is given its address and not a copy.
        std::string theme = ThemeId(ip.theme);
        const std::string* special = ip.special ? &ip.special->id : nullptr;
        JsonLine line;
        line.String("challenge", c->id)
            .Int("level", level)
            .StringOrNull("theme", ip.theme ? &theme : nullptr)
            .Float("radius", ip.radius)
            .Int("suggested_dif_count", ip.suggested_dif_count)
            .String("biome", twin::BiomeName(ip.biome))
            .StringOrNull("special", special)
            .Float("landmarkProbability", ip.landmarkProbability)
            .Int("next", next);
        std::printf("%s\n", line.Done().c_str());
    }
    return 0;
}

// One placed copy as the placement decided it: kept ones are reported again once settled.
struct Placement {
    // A reference that can turn empty, so it is tested before use. The name and transform are
    // stored as values, which lets a record be printed after its object is gone.
    engine::Ref<twin::WorldObject> copy;
    std::string name;
    bool kept = false;
    // The running total of draws when the decision was made, not the draws of this copy: entries
    // of 40 and 47 mean 7 draws between the two decisions.
    long long draws = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
};

// Returns the colour already quoted, so pass it to Add; String would quote it a second time.
std::string Hex(const engine::Color& c) {
    return nlohmann::json(c.ToHex(true)).dump();
}

// Placements are named by their index in the list: object names repeat.
int PlacementIndex(const std::vector<Placement>& placements, const twin::WorldObject* root) {
    // Compares identity, not names. A root that was never recorded gives -1, and that value
    // appears in the output as its placement.
    for (size_t i = 0; i < placements.size(); ++i) {
        if (placements[i].copy.Get() == root) return static_cast<int>(i);
    }
    return -1;
}

// Generates one island in a world without a screen, then prints it as a single JSON document
// spread over several lines. Everything is collected first and printed last.
int IslandCommand(const std::vector<std::string_view>& args) {
    if (args.size() != 2) return Fail("island takes ID and LEVEL");
    if (!EnsureData()) return kUsageError;
    std::shared_ptr<twin::Challenge> c = FindChallenge(std::string(args[0]));
    if (!c) return Fail("unknown challenge id '" + std::string(args[0]) + "'");
    std::optional<int> level = ParseInt(args[1], 0);
    if (!level) {
        return Fail("'" + std::string(args[1]) + "' is not a valid LEVEL (a whole number from 0)");
    }

    // Presentation randomness too (which view shows a difference, hops), so runs repeat.
    engine::Random::SeedForTests(1);
    engine::World world;
    engine::PhysicsWorld::Install(world);
    twin::IslandParts parts = twin::IslandFactory::Build(world);

    std::vector<Placement> placements;
    // Subscribed before the routine starts so that no decision is missed. The callback holds
    // `placements` by reference and appends in decision order, and that order is the index used by
    // the differences and hidden parts below.
    parts.generator->onPlacementDecided.Subscribe([&](twin::WorldObject* copy, bool kept) {
        const engine::Transform& t = copy->transform();
        placements.push_back({copy, copy->gameObject().name(), kept,
                              twin::RandomManager::DrawCount(), t.localPosition(),
                              t.localRotation(), t.localScale()});
    });

    const twin::IslandProperties ip = twin::ProgressionManager::GenerateLevel(*c, *level);
    engine::RoutineHandle run = parts.generator->StartRoutine(parts.generator->GenerateIsland(ip));
    // Waits are frames and physics steps: one fixed step per frame, as fast as it goes.
    constexpr int kMaxFrames = 100000;
    int frames = 0;
    // The frame limit turns a routine that never finishes into an error instead of a hang.
    while (run.Running() && frames < kMaxFrames) {
        world.Frame(world.time().fixedDeltaTime);
        ++frames;
    }
    // Asks the routine again instead of comparing `frames`, since it may finish on the very last
    // allowed frame, which is a success.
    if (run.Running()) {
        std::fprintf(stderr, "islandgen: the generation did not end within %d frames\n",
                     kMaxFrames);
        return 1;
    }

    const twin::Island& island = *parts.island;
    std::vector<std::string> out;
    std::string theme = ThemeId(ip.theme);
    const std::string* special = ip.special ? &ip.special->id : nullptr;
    JsonLine head;
    head.String("challenge", c->id)
        .Int("level", *level)
        .Int("seed", twin::ProgressionManager::LevelSeed(c->id, *level))
        .StringOrNull("theme", ip.theme ? &theme : nullptr)
        .Float("radius", ip.radius)
        .Int("suggested_dif_count", ip.suggested_dif_count)
        .String("biome", twin::BiomeName(ip.biome))
        .StringOrNull("special", special)
        .Float("landmarkProbability", ip.landmarkProbability);
    std::string headText = head.Done();
    // Reopens the finished header so that more members can follow: {"a":1} has 7 characters,
    // substr(1, 5) keeps "a":1, and the result is {"a":1, with the brace still open. The header
    // must have at least one member, or the comma would follow the brace directly.
    out.push_back("{" + headText.substr(1, headText.size() - 2) + ",");

    if (const twin::IslandColorPalette* p = island.palette.get()) {
        JsonLine palette;
        palette.String("name", p->name)
            .Add("tapa_top", Hex(p->tapa_top))
            .Add("tapa_bottom", Hex(p->tapa_bottom))
            .Add("base_top", Hex(p->base_top))
            .Add("base_middle", Hex(p->base_middle))
            .Add("base_bottom", Hex(p->base_bottom))
            .Float("noiseSize", p->noiseSize)
            .String("bioma", twin::BiomeName(p->bioma));
        out.push_back("\"palette\":" + palette.Done() + ",");
    } else {
        // The key is written even without a palette, so readers find the same members in every
        // document.
        out.push_back("\"palette\":null,");
    }
    out.push_back("\"noise_offset\":" + twin::FloatText(parts.base->noise_offset) + ",");

    out.push_back("\"placements\":[");
    for (size_t i = 0; i < placements.size(); ++i) {
        Placement& p = placements[i];
        // Kept copies are shown where they came to rest.
        if (p.kept && p.copy) {
            const engine::Transform& t = p.copy->transform();
            p.position = t.localPosition();
            p.rotation = t.localRotation();
            p.scale = t.localScale();
        }
        JsonLine line;
        line.String("template", p.name)
            .Bool("kept", p.kept)
            .Vec3("position", p.position)
            .Quat("rotation", p.rotation)
            .Vec3("scale", p.scale)
            .Int("draws", p.draws);
        // JSON allows no comma after the last element, so each entry asks whether another follows;
        // the lists below do the same.
        out.push_back(line.Done() + (i + 1 < placements.size() ? "," : ""));
    }
    out.push_back("],");

    out.push_back("\"differences\":[");
    for (size_t i = 0; i < island.differences.size(); ++i) {
        const twin::WorldObject* diff = island.differences[i].Get();
        JsonLine line;
        // Three cases: an object that no longer exists gives a null object and no placement; one
        // whose direct parent is also a WorldObject is reported as a part of that parent, with the
        // parent's index; anything else is a whole object with a null part.
        if (!diff) {
            line.Add("object", "null");
        } else if (const engine::GameObject* parent = diff->gameObject().parent();
                   parent && parent->GetComponent<twin::WorldObject>()) {
            line.Int("placement",
                     PlacementIndex(placements, parent->GetComponent<twin::WorldObject>()))
                .String("object", parent->name())
                .String("part", diff->gameObject().name());
        } else {
            line.Int("placement", PlacementIndex(placements, diff))
                .String("object", diff->gameObject().name())
                .Add("part", "null");
        }
        out.push_back(line.Done() + (i + 1 < island.differences.size() ? "," : ""));
    }
    out.push_back("],");

    // Gathered before printing because the filter decides how many there are, and the comma rule
    // needs the final count.
    std::vector<std::string> hidden;
    for (const auto& wo : island.objects) {
        if (!wo) continue;
        for (const auto& part : wo->diffChildrenList) {
            // Only difference parts that are switched off are listed; empty references are passed
            // over.
            if (!part || part->gameObject().activeSelf()) continue;
            JsonLine line;
            line.Int("placement", PlacementIndex(placements, wo.Get()))
                .String("object", wo->gameObject().name())
                .String("part", part->gameObject().name());
            hidden.push_back(line.Done());
        }
    }
    out.push_back("\"hidden\":[");
    for (size_t i = 0; i < hidden.size(); ++i)
        out.push_back(hidden[i] + (i + 1 < hidden.size() ? "," : ""));
    out.push_back("],");

    JsonLine bounds;
    bounds.Vec3("center", island.bounds.center).Vec3("extents", island.bounds.extents);
    out.push_back("\"bounds\":" + bounds.Done() + ",");
    // Closes the object opened by the header. The draw total is read after generation has ended,
    // so comparing it between runs also reveals draws made after the last placement.
    out.push_back("\"draws\":" + std::to_string(twin::RandomManager::DrawCount()) +
                  ",\"frames\":" + std::to_string(frames) + "}");
    for (const std::string& line : out)
        std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::SetAppIdentity(twin::GameIdentity());
    engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
    // Must come before `args` is built: with fewer than two arguments, argv + 2 would lie beyond
    // the end of the range. With exactly two the list is simply empty.
    if (argc < 2) return Fail("no command given");
    const std::string_view command = argv[1];
    std::vector<std::string_view> args(argv + 2, argv + argc);
    if (command == "random") return Random(args);
    if (command == "seed") return Seed(args);
    if (command == "challenge") return ChallengeRecord(args);
    if (command == "params") return Params(args);
    if (command == "level") return Level(args);
    if (command == "island") return IslandCommand(args);
    // The data is loaded here, so Visibility starts only once it is available.
    if (command == "visibility") return EnsureData() ? islandgen::Visibility(args) : kUsageError;
    // Help that was asked for goes to stdout with exit code 0 and loads nothing; the same text
    // after a mistake goes to stderr through Fail.
    if (command == "--help" || command == "help") {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    return Fail("unknown command '" + std::string(command) + "'");
}
