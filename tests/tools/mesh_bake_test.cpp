// The baked meshes against the catalog that names them: every mesh exists and loads, the
// differences are big enough to find, parts sit where they attach, terrain patches lie flat,
// the island base keeps the shape and colour weights the generator relies on, and the baker is
// reproducible and refuses a catalog it cannot serve.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/platform/mesh_loader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kBaked = TWIN_BAKED_ASSETS;
const fs::path kSourceAssets = TWIN_SOURCE_ASSETS_DIR;

// With exceptions off, a missing or malformed file gives a discarded value instead of a throw.
// Callers notice when is_array is false or when at() throws on it.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A null mesh means the load failed, and the error then goes into the test's message.
struct Loaded {
    std::shared_ptr<engine::Mesh> mesh;
    std::string error;
};

// Loads each mesh once for the whole test program and remembers failures as well. The returned
// references stay valid while more meshes are added, because std::map does not move its entries.
const Loaded& Mesh(const std::string& relative) {
    static std::map<std::string, Loaded> cache;
    auto it = cache.find(relative);
    if (it != cache.end()) return it->second;
    Loaded l;
    l.mesh = engine::LoadObjMesh(kBaked / relative, l.error);
    return cache[relative] = l;
}

// An empty folder stays empty on purpose. A lone "/" would make the joined name an absolute path,
// and kBaked / name would then drop kBaked altogether.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

struct Part {
    std::string name, file;
    bool collider = false;
    glm::vec3 scale{1.0f};
};

struct Template {
    std::string name, file;
    bool diff = false, landmark = false, border = false, underground = false;
    bool boxCollider = false;
    float minScale = 1.0f;  // the smallest a copy can start
    std::vector<Part> parts;
};

// Reads the catalog on first use and keeps it for all tests. Collectibles are appended to the
// ordinary objects, so every check that walks the catalog covers them too. Keys read with at()
// must be present, those read with value() fall back to a default.
const std::vector<Template>& Catalog() {
    static const std::vector<Template> all = [] {
        std::vector<Template> out;
        const json doc = ReadJson(kSourceAssets / "world_objects.json");
        json templates = doc.at("allObjects");
        for (const json& o : doc.value("collectibles", json::array()))
            templates.push_back(o);
        for (const json& o : templates) {
            Template t;
            t.name = o.at("name");
            const std::string folder = WithSlash(o.at("meshFolder"));
            t.file = folder + o.at("mesh").get<std::string>() + ".obj";
            t.diff = o.value("allowDiff", false);
            t.landmark = o.value("isLandmark", false);
            t.border = o.value("border", false);
            t.underground = o.value("underground", false);
            t.boxCollider = o.at("collider").value("shape", "") == "box";
            // The random part is taken at its worst: an enforced scale of 1.2 with a random share
            // of 0.25 gives 1.2 * 0.75 = 0.9.
            t.minScale = o.value("scaleEnforce", 1.0f) * (1.0f - o.value("scaleRandom", 0.0f));
            for (const json& p : o.value("parts", json::array())) {
                Part part;
                part.name = p.at("name");
                // A part without a folder of its own is looked up in its object's folder.
                part.file = WithSlash(p.value("meshFolder", folder)) +
                            p.at("mesh").get<std::string>() + ".obj";
                part.collider = p.contains("collider");
                if (p.contains("scale")) part.scale = {p["scale"][0], p["scale"][1], p["scale"][2]};
                t.parts.push_back(part);
            }
            out.push_back(t);
        }
        return out;
    }();
    return all;
}

// A mesh that failed to load yields default bounds here. The failure itself is reported by the
// test that loads every mesh.
engine::Bounds BoundsOf(const std::string& file) {
    const Loaded& l = Mesh(file);
    return l.mesh ? l.mesh->bounds() : engine::Bounds();
}

// Whether something of this size shows as more than a speck: at least 0.3 across its longest
// side and as much area, seen flat, as a 0.3 square.
::testing::AssertionResult Findable(const glm::vec3& size) {
    std::array<float, 3> s = {size.x, size.y, size.z};
    // After sorting, s[2] is the longest side and s[1] the next, and the thinnest is ignored so
    // that flat things can pass. A size of 0.5 x 0.2 x 0.01 covers 0.1 and passes, while 0.5 x 0.1
    // x 0.1 covers 0.05 and fails.
    std::sort(s.begin(), s.end());
    if (s[2] >= 0.3f && s[2] * s[1] >= 0.09f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "only " << s[2] << " x " << s[1] << " across";
}

TEST(BakedMeshes, EveryMeshTheCatalogNamesIsBakedAndLoadsWithColours) {
    // The other catalog tests only loop over the entries and would pass with nothing to check, so
    // an empty catalog has to fail here.
    ASSERT_FALSE(Catalog().empty());
    for (const Template& t : Catalog()) {
        std::vector<std::string> files = {t.file};
        for (const Part& p : t.parts)
            files.push_back(p.file);
        for (const std::string& f : files) {
            const Loaded& l = Mesh(f);
            ASSERT_TRUE(l.mesh) << t.name << ": " << l.error;
            EXPECT_EQ(l.mesh->colors.size(), l.mesh->vertices.size())
                << f << " has no vertex colours";
            for (const engine::Color& c : l.mesh->colors) {
                // The three channels are summed, so a dark but tinted corner passes and only a
                // nearly black one fails.
                ASSERT_GT(c.r + c.g + c.b, 0.05f) << f << " has a black corner";
            }
        }
    }
}

// Judges everything at its smallest. An object counts when the catalog allows it as a difference,
// a part when its name contains "diff" in any letter case, whatever its object allows.
TEST(BakedMeshes, DifferencesAreBigEnoughToFind) {
    for (const Template& t : Catalog()) {
        if (t.diff) {
            EXPECT_TRUE(Findable(BoundsOf(t.file).size() * t.minScale)) << t.name;
        }
        for (const Part& p : t.parts) {
            if (Lower(p.name).find("diff") == std::string::npos) continue;
            // The scales multiply: a part 0.5 long with its own scale of 0.8, on an object that
            // can shrink to 0.9, is measured as 0.36.
            EXPECT_TRUE(Findable(BoundsOf(p.file).size() * p.scale * t.minScale)) << p.name;
        }
    }
}

TEST(BakedMeshes, PartsAreModelledWhereTheyAttach) {
    // Parts share their object's space: a part modelled round its own origin would float off.
    for (const Template& t : Catalog()) {
        const engine::Bounds root = BoundsOf(t.file);
        // The object's box is widened by 0.15 on every side, so a part may stop just short of the
        // surface and still count as attached.
        const glm::vec3 lo = root.min() - glm::vec3(0.15f), hi = root.max() + glm::vec3(0.15f);
        for (const Part& p : t.parts) {
            const engine::Bounds b = BoundsOf(p.file);
            // Two boxes meet only if their ranges overlap on all three axes. This compares boxes,
            // not surfaces, so a part over a hollow in the object passes as well.
            const bool touches = b.max().x >= lo.x && b.min().x <= hi.x && b.max().y >= lo.y &&
                                 b.min().y <= hi.y && b.max().z >= lo.z && b.min().z <= hi.z;
            EXPECT_TRUE(touches) << p.name << " does not reach " << t.name;
        }
    }
}

TEST(BakedMeshes, TerrainPatchesLieFlatOnTheGroundAndNothingElseIsTakenForOne) {
    for (const Template& t : Catalog()) {
        for (const Part& p : t.parts) {
            const std::string lower = Lower(p.name);
            // The match is anywhere in the lowered name, so a part called "x_terrace" would be
            // held to the same rules as a terrain patch.
            if (lower.find("_ter") == std::string::npos) continue;
            // The generator tints every "_ter" child as ground: a variant part must not be one.
            EXPECT_EQ(lower.find("diff"), std::string::npos)
                << p.name << " would be painted as ground";
            EXPECT_FALSE(p.collider) << p.name;
            const engine::Bounds b = BoundsOf(p.file);
            EXPECT_LE(b.max().y, 0.2f) << p.name;
            EXPECT_GE(b.min().y, -0.15f) << p.name;
        }
    }
}

TEST(BakedMeshes, ObjectsStandOnTheirPivotAtTheirRolesSize) {
    for (const Template& t : Catalog()) {
        // Border and underground objects are left out, as the height and size limits below are for
        // things that stand on the island's ground.
        if (t.border || t.underground) continue;
        const engine::Bounds b = BoundsOf(t.file);
        // Settling puts the pivot on the ground: the model may sink a little, never hover.
        EXPECT_LE(b.min().y, 0.05f) << t.name << " hovers";
        EXPECT_GE(b.min().y, -0.6f) << t.name << " is buried";
        if (t.boxCollider) continue;  // its footprint is the authored box
        // Combines both horizontal extents: 0.9 and 1.2 give 1.5. That value is the lower limit
        // for a landmark and the upper limit for everything else, so the two roles meet there
        // without a gap.
        const float radius = std::hypot(b.extents.x, b.extents.z);
        if (t.landmark) {
            EXPECT_GE(radius, 1.5f) << t.name;
            EXPECT_LE(radius, 4.0f) << t.name;
            EXPECT_GE(b.size().y, 3.0f) << t.name;
            EXPECT_LE(b.size().y, 7.5f) << t.name;
        } else {
            EXPECT_GE(radius, 0.3f) << t.name;
            EXPECT_LE(radius, 1.5f) << t.name;
            EXPECT_LE(b.size().y, 3.2f) << t.name;
        }
    }
}

// Sorts the corners of the top by their distance from the vertical axis: those at 6 form the rim,
// the rest are inner ones. The rim is then matched with the rock band, and each biome's bottom is
// checked against the same plane and radius.
TEST(IslandBase, TopRisesInsideARimOnItsPlaneAndTheRockStaysUnderIt) {
    const Loaded& top = Mesh("meshes/island/top.obj");
    const Loaded& middle = Mesh("meshes/island/middle.obj");
    ASSERT_TRUE(top.mesh) << top.error;
    ASSERT_TRUE(middle.mesh) << middle.error;
    // Corners are kept as whole hundredths, so 5.196 becomes 520. Tiny float differences then
    // vanish, and a corner listed several times in the mesh counts once.
    std::set<std::pair<long, long>> rim;
    int inner = 0;
    for (const glm::vec3& v : top.mesh->vertices) {
        const float r = std::hypot(v.x, v.z);
        EXPECT_LE(r, 6.0f + 1e-3f);
        if (r > 6.0f - 1e-3f) {
            // The height is compared exactly, because the band's corners are picked below by the
            // same exact zero.
            EXPECT_EQ(v.y, 0.0f) << "rim corner at " << v.x << ", " << v.z;
            rim.insert({std::lround(v.x * 100), std::lround(v.z * 100)});
        } else {
            EXPECT_GT(v.y, 0.0f) << "inner corner at " << v.x << ", " << v.z;
            ++inner;
        }
    }
    EXPECT_GE(inner, 100) << "too coarse for the relief to show";
    // The band hangs from the very same rim corners, so no gap opens under the ground.
    std::set<std::pair<long, long>> bandTop;
    for (const glm::vec3& v : middle.mesh->vertices)
        if (v.y == 0.0f) bandTop.insert({std::lround(v.x * 100), std::lround(v.z * 100)});
    // Equality works both ways: a rim corner the band lacks fails, and so does a band corner at
    // height zero that is not on the rim.
    EXPECT_EQ(bandTop, rim);
    for (const char* biome : {"snow", "desert", "forest"}) {
        const Loaded& bottom = Mesh(std::string("meshes/island/bottom_") + biome + ".obj");
        ASSERT_TRUE(bottom.mesh) << bottom.error;
        const engine::Bounds b = bottom.mesh->bounds();
        EXPECT_LE(b.max().y, 0.0f) << biome << " pokes through the ground";
        EXPECT_LE(std::max(b.max().x, b.max().z), 6.0f) << biome << " is wider than the island";
        EXPECT_LT(b.min().y, -3.0f) << biome << " is too shallow to hold underground objects";
    }
}

TEST(IslandBase, RockColoursAreWeightsTheGeneratorCanRead) {
    // Green weighs base_top, red base_middle, blue base_bottom: never black, and blue never
    // mixed with red, where the blend of the three would be ambiguous.
    for (const char* name : {"middle", "bottom_snow", "bottom_desert", "bottom_forest"}) {
        const Loaded& l = Mesh(std::string("meshes/island/") + name + ".obj");
        ASSERT_TRUE(l.mesh) << l.error;
        ASSERT_EQ(l.mesh->colors.size(), l.mesh->vertices.size()) << name;
        for (const engine::Color& c : l.mesh->colors) {
            // The sum keeps a corner from carrying almost no weight at all, which would leave the
            // blend nothing to go by.
            ASSERT_GT(c.r + c.g + c.b, 0.5f) << name;
            // Green may mix with either of the others: (0.4, 0.6, 0) passes, while (0.1, 0, 0.9)
            // fails for having red and blue together.
            ASSERT_FALSE(c.b > 0.0f && c.r > 0.0f)
                << name << ": " << c.r << ", " << c.g << ", " << c.b;
        }
    }
}

TEST(IslandPalettes, EachBiomeHasSeveralDistinctReadablePalettes) {
    const json doc = ReadJson(kSourceAssets / "island_palettes.json");
    // This also catches a file that is missing or does not parse, since the discarded value is not
    // an array.
    ASSERT_TRUE(doc.is_array());
    std::map<std::string, std::set<std::string>> byBiome;
    std::set<std::string> names;
    for (const json& p : doc) {
        const std::string name = p.value("name", "");
        EXPECT_TRUE(names.insert(name).second) << "two palettes called " << name;
        // The five colour texts are joined into one key, so a palette is a repeat only if all five
        // agree with another of the same biome.
        std::string colours;
        for (const char* field :
             {"tapa_top", "tapa_bottom", "base_top", "base_middle", "base_bottom"}) {
            ASSERT_TRUE(p.contains(field) && p[field].is_string()) << name << "." << field;
            EXPECT_TRUE(engine::Color::FromHex(p[field].get<std::string>()))
                << name << "." << field;
            colours += p[field].get<std::string>();
        }
        EXPECT_GT(p.value("noiseSize", 0.0f), 0.0f) << name;
        const std::string biome = p.value("bioma", "");
        // The biome is checked before it is used as a key, so a misspelt one stops the test
        // instead of quietly opening a group that the final count never looks at.
        ASSERT_TRUE(biome == "snow" || biome == "desert" || biome == "forest") << name;
        EXPECT_TRUE(byBiome[biome].insert(colours).second) << name << " repeats another palette";
    }
    for (const char* biome : {"snow", "desert", "forest"})
        EXPECT_GE(byBiome[biome].size(), 3u) << biome;
}

// Runs the baker; its exit status and what it said on stderr.
std::pair<int, std::string> Bake(const fs::path& catalog, const fs::path& out) {
    // The message file lies beside the output folder, not in it, so listing the baked files does
    // not pick it up. The parent folder must already exist, because the shell opens this file
    // before the baker starts.
    const fs::path err = out.string() + ".err";
    const std::string command = std::string(TWIN_BAKE_MESHES) + " '" + catalog.string() + "' '" +
                                out.string() + "' >/dev/null 2>'" + err.string() + "'";
    // std::system returns a wait status, which is decoded below. A baker ended by a signal gives
    // -1 and so fails a check for 0.
    const int raw = std::system(command.c_str());
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

// Makes an empty folder for one test. The process id in the name keeps test programs running side
// by side apart, and clearing it first removes leftovers of an earlier process with the same id.
fs::path Scratch(const std::string& name) {
    fs::path dir =
        fs::path(testing::TempDir()) / ("mesh_bake_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Maps each file's path below the root to its bytes. Relative paths with forward slashes make two
// trees in different places comparable. The root must exist, or the iterator throws.
std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        out[fs::relative(e.path(), root).generic_string()] = text.str();
    }
    return out;
}

TEST(MeshBaker, TwoBakesAreTheSameByteForByte) {
    const fs::path a = Scratch("a"), b = Scratch("b");
    auto [statusA, errA] = Bake(kSourceAssets / "world_objects.json", a / "out");
    auto [statusB, errB] = Bake(kSourceAssets / "world_objects.json", b / "out");
    ASSERT_EQ(statusA, 0) << errA;
    ASSERT_EQ(statusB, 0) << errB;
    const auto filesA = Files(a / "out"), filesB = Files(b / "out");
    // Without this, two bakes that wrote nothing would count as identical.
    EXPECT_GT(filesA.size(), 100u);
    // With equal counts, finding every name of the first bake in the second proves that both hold
    // the same set of files.
    ASSERT_EQ(filesA.size(), filesB.size());
    for (const auto& [name, bytes] : filesA) {
        auto it = filesB.find(name);
        ASSERT_NE(it, filesB.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name << " differs between bakes";
    }
    // And the build's own bake is that one too.
    for (const auto& [name, bytes] : filesA) {
        // A file the build lacks reads as empty text and so shows up as a difference. Extra files
        // in the build are not looked for here.
        std::ifstream in(kBaked / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(text.str() == bytes) << name << " in the build differs from a fresh bake";
    }
    // Reached only if no assertion stopped the test, so after such a failure the folders remain to
    // be looked at.
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(MeshBaker, RefusesACatalogNamingAMeshNoBuilderMakesAndRemovesStaleFiles) {
    const fs::path dir = Scratch("refuse");
    json doc = ReadJson(kSourceAssets / "world_objects.json");
    // The unknown mesh is added to a copy of the real catalog, so the rest of the catalog gives
    // the baker no other reason to refuse.
    doc["allObjects"][0]["parts"].push_back({{"name", "x_diff_ghost"}, {"mesh", "ghost_hat"}});
    // The unnamed stream closes at the end of this statement, so the catalog is completely on disk
    // before the baker reads it.
    std::ofstream(dir / "catalog.json") << doc.dump();
    auto [status, err] = Bake(dir / "catalog.json", dir / "out");
    EXPECT_NE(status, 0);
    EXPECT_NE(err.find("\"ghost_hat\""), std::string::npos) << err;
    EXPECT_NE(err.find("no builder"), std::string::npos) << err;

    // A mesh the catalog stopped naming does not linger where the game would find it.
    fs::create_directories(dir / "out2/meshes/snow");
    std::ofstream(dir / "out2/meshes/snow/retired.obj") << "o retired\n";
    auto [ok, okErr] = Bake(kSourceAssets / "world_objects.json", dir / "out2");
    EXPECT_EQ(ok, 0) << okErr;
    EXPECT_FALSE(fs::exists(dir / "out2/meshes/snow/retired.obj"));
    // A mesh still in use must be there as well, so emptying the folder and writing nothing would
    // not pass.
    EXPECT_TRUE(fs::exists(dir / "out2/meshes/island/top.obj"));
    fs::remove_all(dir);
}

}  // namespace
