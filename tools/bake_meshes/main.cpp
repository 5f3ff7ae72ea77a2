// bake_meshes: builds every mesh the world-object catalog names, and the island base, as OBJ
// files with vertex colours under <out>/meshes/. Fails, naming them, when the catalog names a
// mesh no builder makes, so the catalog and the meshes cannot drift apart.
//   bake_meshes [--partial] [--shares] <world_objects.json> <out>
// --partial writes what the builders make and only lists the missing meshes (for previews
// while a new object is being modelled); the build never uses it. --shares prints every
// variant part's share of its object's silhouette; a part under the floor fails the bake.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/bake_meshes/mesh_set.h"
#include "tools/bake_meshes/obj_writer.h"
#include "tools/bake_meshes/silhouette.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kIslandFolder = "meshes/island/";
constexpr const char* kJourneyFolder = "meshes/journey/";

struct MeshRef {
    std::string folder;  // "meshes/snow/"
    std::string name;
    std::string owner;   // the template that names it, for messages
    std::string object;  // the template's name
    std::string part;    // the part's name; empty for the template's own mesh
};

// A variant part must make at least this share of its object's outline, on average over the
// turns, or show at least this much of itself in square units (a small share of a landmark is
// still a large thing), so that finding it is a matter of looking and not of pixel hunting.
constexpr float kMinVariantShare = 0.10f;
constexpr float kMinVariantArea = 0.12f;

bool IsVariantPart(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("diff") != std::string::npos;
}

bool IsTerrainPatch(const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, "_ter") == 0;
}

// Every variant part under the floor, as messages; with `print`, every share.
std::vector<std::string> CheckShares(const std::vector<MeshRef>& refs,
                                     const meshkit::MeshSet& world, bool print) {
    std::map<std::string, std::vector<const MeshRef*>> objects;
    for (const MeshRef& r : refs) objects[r.object].push_back(&r);
    std::vector<std::string> low;
    for (const auto& [object, parts] : objects) {
        meshkit::Model whole;
        for (const MeshRef* r : parts) {
            const meshkit::Model* m = world.Find(r->name);
            if (m && !IsTerrainPatch(r->part.empty() ? r->name : r->part)) whole.Add(*m);
        }
        for (const MeshRef* r : parts) {
            if (r->part.empty() || !IsVariantPart(r->part)) continue;
            const meshkit::Model* m = world.Find(r->name);
            if (!m) continue;
            const meshkit::Share share = meshkit::SilhouetteShare(whole, *m);
            if (print)
                std::printf("share\t%s\t%s\t%.3f\t%.3f\t%.3f\n", object.c_str(),
                            r->part.c_str(), share.mean, share.least, share.area);
            if (share.mean < kMinVariantShare && share.area < kMinVariantArea) {
                char line[256];
                std::snprintf(line, sizeof line,
                              "%s: the variant part \"%s\" makes %.1f%% of the object's outline "
                              "and shows %.3f square units, under the floors of %.0f%% and %.2f; "
                              "make it larger or move it where it breaks the silhouette",
                              object.c_str(), r->part.c_str(), 100.0 * share.mean, share.area,
                              100.0 * kMinVariantShare, kMinVariantArea);
                low.push_back(line);
            }
        }
    }
    return low;
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Only folders under meshes/ are the baker's to write.
bool SafeFolder(const std::string& folder) {
    return folder.rfind("meshes/", 0) == 0 && folder.find("..") == std::string::npos &&
           folder.find('\\') == std::string::npos;
}

bool ReadRefs(const std::string& file, std::vector<MeshRef>& refs, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("allObjects") ||
        !doc["allObjects"].is_array()) {
        error = file + ": not a catalog (an object with an \"allObjects\" array)";
        return false;
    }
    // The collectibles' meshes are baked like every other template's.
    nlohmann::json templates = doc["allObjects"];
    if (doc.contains("collectibles") && doc["collectibles"].is_array()) {
        for (const nlohmann::json& o : doc["collectibles"])
            templates.push_back(o);
    }
    for (const nlohmann::json& o : templates) {
        if (!o.is_object()) continue;
        const std::string owner = o.value("name", std::string("?"));
        const std::string folder = WithSlash(o.value("meshFolder", std::string()));
        if (o.contains("mesh") && o["mesh"].is_string())
            refs.push_back({folder, o["mesh"].get<std::string>(), owner, owner, ""});
        if (!o.contains("parts") || !o["parts"].is_array()) continue;
        for (const nlohmann::json& p : o["parts"]) {
            if (!p.is_object() || !p.contains("mesh") || !p["mesh"].is_string()) continue;
            std::string partFolder = folder;
            if (p.contains("meshFolder") && p["meshFolder"].is_string())
                partFolder = WithSlash(p["meshFolder"].get<std::string>());
            const std::string part = p.value("name", std::string("?"));
            refs.push_back({partFolder, p["mesh"].get<std::string>(), owner + "/" + part, owner,
                            part});
        }
    }
    return true;
}

// The quest map's node positions and the roads between them (map x and z); empty, with a
// note, when the file is not there or not a map.
struct QuestMap {
    std::vector<glm::vec2> nodes;
    std::vector<std::pair<glm::vec2, glm::vec2>> roads;
};

QuestMap ReadQuestMap(const fs::path& mapFile) {
    QuestMap map;
    std::ifstream in(mapFile);
    nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array()) {
        std::printf(
            "bake_meshes: note: no quest map at %s; the map's scenery is placed "
            "without it\n",
            mapFile.string().c_str());
        return map;
    }
    std::map<std::string, glm::vec2> at;
    for (const nlohmann::json& n : doc["nodes"]) {
        if (!n.is_object() || !n.contains("position") || !n["position"].is_array() ||
            n["position"].size() != 2 || !n["position"][0].is_number() ||
            !n["position"][1].is_number())
            continue;
        const glm::vec2 p(n["position"][0].get<float>(), n["position"][1].get<float>());
        map.nodes.push_back(p);
        if (n.contains("challenge") && n["challenge"].is_string())
            at[n["challenge"].get<std::string>()] = p;
    }
    for (const nlohmann::json& n : doc["nodes"]) {
        if (!n.is_object() || !n.contains("challenge") || !n["challenge"].is_string() ||
            !n.contains("links") || !n["links"].is_array())
            continue;
        auto from = at.find(n["challenge"].get<std::string>());
        for (const nlohmann::json& l : n["links"]) {
            if (!l.is_string() || from == at.end()) continue;
            if (auto to = at.find(l.get<std::string>()); to != at.end())
                map.roads.emplace_back(from->second, to->second);
        }
    }
    return map;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool partial = false, shares = false;
    while (!args.empty() && (args[0] == "--partial" || args[0] == "--shares")) {
        (args[0] == "--partial" ? partial : shares) = true;
        args.erase(args.begin());
    }
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "usage: bake_meshes [--partial] [--shares] <world_objects.json> <out>\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::string catalog = args[0];
    const fs::path out = args[1];

    std::vector<MeshRef> refs;
    std::string error;
    if (!ReadRefs(catalog, refs, error)) {
        std::fprintf(stderr, "bake_meshes: %s\n", error.c_str());
        return 1;
    }

    meshkit::MeshSet world;
    meshkit::BuildSnowMeshes(world);
    meshkit::BuildDesertMeshes(world);
    meshkit::BuildForestMeshes(world);
    meshkit::BuildCommonMeshes(world);
    meshkit::BuildKingsMeshes(world);
    meshkit::BuildEmperorsMeshes(world);
    meshkit::BuildPharaohsMeshes(world);
    meshkit::MeshSet island;
    meshkit::BuildIslandMeshes(island);
    meshkit::MeshSet journey;
    {
        // The quest map beside the catalog tells where the scenery must leave room.
        QuestMap map = ReadQuestMap(fs::path(catalog).parent_path() / "quest_map.json");
        meshkit::BuildJourneyMeshes(journey, map.nodes, map.roads);
    }

    bool failed = false;
    for (const std::string& name : world.Duplicates()) {
        std::fprintf(stderr, "bake_meshes: two builders make a mesh called \"%s\"\n", name.c_str());
        failed = true;
    }
    // Every file to write: relative path -> mesh.
    std::map<std::string, const meshkit::Model*> files;
    std::set<std::string> used;
    for (const MeshRef& ref : refs) {
        if (!SafeFolder(ref.folder)) {
            std::fprintf(stderr,
                         "bake_meshes: %s: %s names the mesh folder \"%s\", which is not under "
                         "meshes/\n",
                         catalog.c_str(), ref.owner.c_str(), ref.folder.c_str());
            failed = true;
            continue;
        }
        const meshkit::Model* model = world.Find(ref.name);
        if (!model || model->Empty()) {
            std::fprintf(stderr,
                         "bake_meshes: %s: %s names the mesh \"%s\" (in %s), but no builder makes "
                         "it; add one to tools/bake_meshes/\n",
                         catalog.c_str(), ref.owner.c_str(), ref.name.c_str(), ref.folder.c_str());
            failed = failed || !partial;
            continue;
        }
        files[ref.folder + ref.name + ".obj"] = model;
        used.insert(ref.name);
    }
    for (const auto& [name, model] : island.All())
        files[std::string(kIslandFolder) + name + ".obj"] = &model;
    for (const auto& [name, model] : journey.All())
        files[std::string(kJourneyFolder) + name + ".obj"] = &model;
    for (const std::string& message : CheckShares(refs, world, shares)) {
        std::fprintf(stderr, "bake_meshes: %s: %s\n", catalog.c_str(), message.c_str());
        failed = failed || !partial;
    }
    if (failed) return 1;

    std::vector<std::string> unused;
    for (const auto& [name, model] : world.All())
        if (!used.contains(name)) unused.push_back(name);

    size_t bytes = 0;
    for (const auto& [relative, model] : files) {
        const std::string text =
            meshkit::ObjWriter::Text(fs::path(relative).stem().string(), *model);
        const fs::path target = out / relative;
        // Unchanged files keep their dates, so nothing downstream rebuilds for nothing.
        std::ifstream existing(target, std::ios::binary);
        std::string old((std::istreambuf_iterator<char>(existing)),
                        std::istreambuf_iterator<char>());
        if (old != text && !meshkit::ObjWriter::Save(target, text, error)) {
            std::fprintf(stderr, "bake_meshes: %s\n", error.c_str());
            return 1;
        }
        bytes += text.size();
    }
    // Meshes the catalog no longer names must not linger where the game finds them.
    std::error_code ec;
    if (fs::is_directory(out / "meshes", ec)) {
        std::vector<fs::path> stale;
        for (const auto& entry : fs::recursive_directory_iterator(out / "meshes", ec)) {
            if (!entry.is_regular_file()) continue;
            const fs::path& p = entry.path();
            const std::string relative = fs::relative(p, out).generic_string();
            if ((p.extension() == ".obj" || p.extension() == ".part") && !files.contains(relative))
                stale.push_back(p);
        }
        for (const fs::path& p : stale)
            fs::remove(p, ec);
    }

    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    std::printf("bake_meshes: %zu meshes, %.1f KB, in %.0f ms\n", files.size(), bytes / 1024.0, ms);
    if (!unused.empty()) {
        std::string names;
        for (const std::string& n : unused)
            names += (names.empty() ? "" : ", ") + n;
        std::printf("bake_meshes: note: %zu meshes are built but named by no template: %s\n",
                    unused.size(), names.c_str());
    }
    return 0;
}
