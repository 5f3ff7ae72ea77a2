// Meshes by folder and name: a pack entry stands in for its OBJ while the file matches it or is
// not there at all (the web build ships packs only); a changed OBJ wins; a damaged pack is
// named and what only it held is missing, never half read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/mesh_assets.h"
#include "engine/platform/mesh_loader.h"
#include "engine/platform/mesh_pack.h"
#include "engine/platform/resources.h"
#include "tests/support/temp_dir.h"

namespace {

const char* const kTriangle = "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 3 2\n";
const char* const kSquare = "v 0 0 0\nv 2 0 0\nv 0 0 1\nv 2 0 1\nf 1 3 2\nf 2 3 4\n";

class MeshAssetsTest : public ::testing::Test {
protected:
    twin_test::TempDir first{"mesh-assets"};
    twin_test::TempDir second{"mesh-assets"};
    std::vector<std::filesystem::path> savedRoots = engine::Resources::Roots();

    void SetUp() override { engine::Resources::SetRoots({first.Path(), second.Path()}); }
    void TearDown() override { engine::Resources::SetRoots(savedRoots); }

    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // A pack in `folder` whose entries hold a four-vertex mesh with a hull of one point,
    // stamped as the OBJ files there now are (or as nothing, for an absent one).
    static void Pack(const std::filesystem::path& folder, const std::vector<std::string>& stems) {
        Write(folder / "source.tmp", kSquare);
        std::vector<engine::PackedMesh> entries;
        for (const std::string& stem : stems) {
            engine::PackedMesh p;
            std::string error;
            p.stem = stem;
            p.mesh = engine::LoadObjMesh(folder / "source.tmp", error);
            ASSERT_TRUE(p.mesh) << error;
            p.hull = {{1, 2, 3}};
            engine::MeshPack::Stamp(folder / (stem + ".obj"), p.objSize, p.objTime);
            entries.push_back(std::move(p));
        }
        std::filesystem::remove(folder / "source.tmp");
        std::string error;
        ASSERT_TRUE(engine::MeshPack::Write(engine::MeshPack::PathIn(folder), entries, error))
            << error;
    }
};

TEST_F(MeshAssetsTest, APackEntryStandsInForAMatchingOrAbsentObjButNotForAChangedOne) {
    const std::filesystem::path props = first.Path() / "meshes/props";
    Write(props / "kept.obj", kTriangle);
    Write(props / "changed.obj", kTriangle);
    Write(props / "unpacked.obj", kTriangle);
    ASSERT_NO_FATAL_FAILURE(Pack(props, {"kept", "changed", "packed_only"}));
    Write(props / "changed.obj", std::string(kTriangle) + "v 9 9 9\n");

    EXPECT_EQ(engine::MeshAssets::Names("meshes/props/"),
              (std::vector<std::string>{"changed", "kept", "packed_only", "unpacked"}));
    struct Case {
        const char* name;
        size_t vertices;  // 6 from the pack's square, 3 from an OBJ's triangle
        bool hull;
    };
    for (Case c : {Case{"kept", 6, true}, Case{"packed_only", 6, true}, Case{"changed", 3, false},
                   Case{"unpacked", 3, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(engine::MeshAssets::Has("meshes/props/", c.name));
        std::string error;
        auto asset = engine::MeshAssets::Load("meshes/props/", c.name, error);
        ASSERT_TRUE(asset) << error;
        EXPECT_EQ(asset->mesh->vertices.size(), c.vertices);
        EXPECT_EQ(asset->hull.size(), c.hull ? 1u : 0u);
    }
    // One pack read serves every call: the same mesh comes back.
    std::string error;
    EXPECT_EQ(engine::MeshAssets::Load("meshes/props/", "kept", error)->mesh,
              engine::MeshAssets::Load("meshes/props/", "kept", error)->mesh);

    EXPECT_FALSE(engine::MeshAssets::Has("meshes/props/", "nothere"));
    EXPECT_FALSE(engine::MeshAssets::Load("meshes/props/", "nothere", error));
    EXPECT_NE(error.find("meshes/props/nothere.obj"), std::string::npos) << error;
}

TEST_F(MeshAssetsTest, TheFirstRootWithTheMeshWinsAPackOrAnObj) {
    // The first root packs "a" without its file; the second has the file, another mesh.
    ASSERT_NO_FATAL_FAILURE(Pack(first.Path() / "meshes/m", {"a"}));
    Write(second.Path() / "meshes/m/a.obj", kTriangle);
    Write(second.Path() / "meshes/m/b.obj", kTriangle);
    std::string error;
    EXPECT_EQ(engine::MeshAssets::Load("meshes/m/", "a", error)->mesh->vertices.size(), 6u);
    EXPECT_EQ(engine::MeshAssets::Load("meshes/m/", "b", error)->mesh->vertices.size(), 3u);
    EXPECT_EQ(engine::MeshAssets::Names("meshes/m/"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(MeshAssetsTest, ADamagedPackIsNamedAndWhatOnlyItHeldIsMissing) {
    const std::filesystem::path props = first.Path() / "meshes/props";
    Write(props / "with_file.obj", kTriangle);
    Write(engine::MeshPack::PathIn(props), "TWINMPK1\x05garbage");
    engine::LogCapture log;
    EXPECT_EQ(engine::MeshAssets::Names("meshes/props/"), std::vector<std::string>{"with_file"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             engine::MeshPack::PathIn(props).string() + ": field 'count'"));
    std::string error;
    EXPECT_FALSE(engine::MeshAssets::Has("meshes/props/", "packed_only"));
    EXPECT_FALSE(engine::MeshAssets::Load("meshes/props/", "packed_only", error));
    EXPECT_NE(error.find("meshes/props/packed_only.obj"), std::string::npos) << error;
    auto asset = engine::MeshAssets::Load("meshes/props/", "with_file", error);
    ASSERT_TRUE(asset) << error;
    EXPECT_EQ(asset->mesh->vertices.size(), 3u);
}

// A pack's index stays for the session, its meshes only while someone holds them: reading
// another folder lets go of the first one's, which decode again when asked for.
TEST_F(MeshAssetsTest, MeshesStayOnlyWhileHeldAndDecodeAgainWhenAskedFor) {
    ASSERT_NO_FATAL_FAILURE(Pack(first.Path() / "meshes/a", {"x"}));
    ASSERT_NO_FATAL_FAILURE(Pack(first.Path() / "meshes/b", {"y"}));
    std::optional<engine::Bounds> box = engine::MeshAssets::BoundsOf("meshes/a/", "x");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size(), glm::vec3(2, 0, 1));
    EXPECT_FALSE(engine::MeshAssets::BoundsOf("meshes/a/", "nothere"));

    std::string error;
    std::weak_ptr<engine::Mesh> x = engine::MeshAssets::Load("meshes/a/", "x", error)->mesh;
    EXPECT_FALSE(x.expired()) << "the last folder read stays decoded";
    std::shared_ptr<engine::Mesh> y = engine::MeshAssets::Load("meshes/b/", "y", error)->mesh;
    EXPECT_TRUE(x.expired()) << "reading another folder lets go of meshes nobody holds";
    auto again = engine::MeshAssets::Load("meshes/a/", "x", error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->mesh->vertices.size(), 6u);
    EXPECT_EQ(again->hull.size(), 1u);
    EXPECT_EQ(engine::MeshAssets::Load("meshes/b/", "y", error)->mesh, y)
        << "a mesh still held is shared";
}

}  // namespace
