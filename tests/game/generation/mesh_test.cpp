/*
 * Checks how OBJ text becomes a mesh, and how the parts of placed props share loaded meshes
 * through an index that counts references by folder and mesh name. The first group writes one
 * scratch file and parses it directly. The second builds a prop template with two parts, places
 * copies of it in a world and follows the counts as copies load, release or are destroyed. Asking
 * for one mesh registers its whole folder, so the counts of unrequested neighbours matter too. The
 * later tests put a pack beside the OBJ files and tell from vertex counts which source was read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/platform/mesh_loader.h"
#include "engine/platform/mesh_pack.h"
#include "engine/render/mesh_filter.h"
#include "game/generation/mesh_loader_object.h"
#include "game/generation/world_object.h"
#include "tests/game/generation/generation_fixture.h"

using twin::MeshLoaderObject;

namespace {

// Two triangles of a unit square on the ground, each vertex with a colour.
const char* const kColouredSquare =
    "v 0 0 0 1 0 0\n"
    "v 2 0 0 0 1 0\n"
    "v 0 0 1 0 0 1\n"
    "v 2 0 1 1 1 1\n"
    "f 1 3 2\n"
    "f 2 3 4\n";

class ObjFiles : public ::testing::Test {
protected:
    gen_test::ScratchDir dir{"obj"};
    // A null result means failure, with the reason left in error. Each call overwrites the same
    // m.obj, which is why the mesh name and the error texts can be checked against a fixed "m".
    std::shared_ptr<engine::Mesh> Load(const std::string& text, std::string& error) {
        dir.Write("m.obj", text);
        return engine::LoadObjMesh(dir.Path() / "m.obj", error);
    }
};

TEST_F(ObjFiles, FaceCornersStayApartWithColoursAndFlatNormals) {
    std::string error;
    auto mesh = Load(kColouredSquare, error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->name, "m");
    ASSERT_EQ(mesh->vertices.size(), 6u);  // no sharing between the two faces
    EXPECT_EQ(mesh->triangles, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    // Corners follow the order of the face line, not of the vertex lines: "f 1 3 2" puts the
    // file's third vertex, the blue one at (0, 0, 1), at index 1.
    EXPECT_EQ(mesh->vertices[1], glm::vec3(0, 0, 1));
    ASSERT_EQ(mesh->colors.size(), 6u);
    EXPECT_EQ(mesh->colors[1].b, 1.0f);
    EXPECT_EQ(mesh->colors[1].r, 0.0f);
    // The file gives no normals, so they come from the winding. For the first face, (0, 0, 1)
    // cross (2, 0, 0) is (0, 2, 0), which normalises to straight up; listing the corners as 1 2 3
    // would point it down.
    for (const glm::vec3& n : mesh->normals)
        EXPECT_EQ(n, glm::vec3(0, 1, 0));
    EXPECT_EQ(mesh->bounds().min(), glm::vec3(0, 0, 0));
    EXPECT_EQ(mesh->bounds().max(), glm::vec3(2, 0, 1));
}

TEST_F(ObjFiles, PolygonsTriangulateAndGivenNormalsAndUvsAreKept) {
    std::string error;
    auto mesh = Load(
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "vn 0 0 2\n"
        "f 1/1/1 2/2/1 3/3/1 4/4/1\n",
        error);
    ASSERT_TRUE(mesh) << error;
    // A quad is cut into two triangles, and as corners are not shared its four points become six
    // vertices, two of them repeated.
    EXPECT_EQ(mesh->triangles.size(), 6u);
    EXPECT_EQ(mesh->vertices.size(), 6u);
    EXPECT_TRUE(mesh->colors.empty());                // no colours given: white
    EXPECT_EQ(mesh->normals[0], glm::vec3(0, 0, 1));  // normalised
    // Each corner keeps its own texture coordinate (here equal to its position).
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        EXPECT_EQ(mesh->uv[i], glm::vec2(mesh->vertices[i].x, mesh->vertices[i].y)) << i;
    }
}

TEST_F(ObjFiles, ColoursOnlySomeVerticesHaveAreDropped) {
    std::string error;
    // The second vertex has no colour. One gap is enough to drop the colours of the whole mesh, so
    // the colour array is either empty or as long as the vertex array.
    auto mesh = Load("v 0 0 0 1 0 0\nv 1 0 0\nv 0 0 1 0 0 1\nf 1 2 3\n", error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_TRUE(mesh->colors.empty());
}

TEST_F(ObjFiles, BrokenFilesGiveAnErrorNamingTheFile) {
    // The first text has a face that refers to vertex 9 of 3; the other two hold no face at all,
    // and a file without triangles counts as a failure, not as an empty mesh.
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 9\n", "uses vertex"},
        {"this is not a mesh\n", "no triangles"},
        {"", "no triangles"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Load(c.text, error)) << c.text;
        EXPECT_NE(error.find("m.obj"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    std::string error;
    // A file that cannot be opened is reported the same way as a broken one: null result, file
    // name in the error.
    EXPECT_FALSE(engine::LoadObjMesh(dir.Path() / "absent.obj", error));
    EXPECT_NE(error.find("absent.obj"), std::string::npos) << error;
}

// A prop whose root shows mesh "a" (also its collider) and whose variant part shows "b" from
// another folder; a's folder also holds "c", which nobody asks for.
class SharedMeshes : public gen_test::ScratchTest {
protected:
    engine::World world;
    // The template is kept outside the world and holds no reference itself. A test that needs
    // another setup changes it before placing a copy, since copies take their paths from it.
    std::unique_ptr<engine::GameObject> prop = engine::GameObject::CreateTemplate("prop");

    void SetUp() override {
        ScratchTest::SetUp();
        // The index is static and outlives a test; an entry left by an earlier one would shift the
        // counts expected here.
        MeshLoaderObject::index().clear();
        dir.Write("meshes/props/a.obj", kColouredSquare);
        dir.Write("meshes/parts/b.obj", kColouredSquare);
        dir.Write("meshes/props/c.obj", kColouredSquare);
        // This component on the root drives the loading for the whole prop: one LoadMeshFilters
        // call reaches the root's part and the child's.
        prop->AddComponent<twin::WorldObject>();
        AddPart(*prop, "meshes/props/", "a");
        AddPart(*prop->CreateChild("prop_diff"), "meshes/parts/", "b");
    }
    void TearDown() override {
        // The world is emptied before the index, so that no copy outlives the entries it counts
        // in. The base fixture goes last, in the reverse order of SetUp.
        world.Clear();
        MeshLoaderObject::index().clear();
        ScratchTest::TearDown();
    }
    static void AddPart(engine::GameObject& part, const std::string& folder,
                        const std::string& mesh) {
        part.AddComponent<engine::MeshFilter>();
        part.AddComponent<engine::MeshCollider>()->convex = true;
        auto* loader = part.AddComponent<MeshLoaderObject>();
        // The index key is folder plus mesh name, so "meshes/props/" and "a" give
        // "meshes/props/a". The folder must end in a slash and the name has no extension.
        loader->meshPath = mesh;
        loader->meshPathParent = folder;
    }
    twin::WorldObject* PlaceLoaded() {
        // Instantiating takes no reference; the count rises only with the explicit load that
        // follows.
        auto* wo = world.Instantiate(*prop)->GetComponent<twin::WorldObject>();
        wo->LoadMeshFilters();
        return wo;
    }
    static int Count(const char* key) { return MeshLoaderObject::ReferenceCount(key); }
};

TEST_F(SharedMeshes, CopiesShareEachMeshAndTheLastOneReleasesIt) {
    twin::WorldObject* first = PlaceLoaded();
    twin::WorldObject* second = PlaceLoaded();
    EXPECT_EQ(Count("meshes/props/a"), 2);
    EXPECT_EQ(Count("meshes/parts/b"), 2);
    EXPECT_EQ(Count("meshes/props/c"), 1);  // came with the folder
    auto* f1 = first->GetComponent<engine::MeshFilter>();
    auto* f2 = second->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(f1->sharedMesh);
    EXPECT_EQ(f1->sharedMesh, f2->sharedMesh);
    EXPECT_EQ(first->GetComponent<engine::MeshCollider>()->sharedMesh, f1->sharedMesh);
    // The footprint now comes from the loaded mesh: half-size (1, 0, 0.5).
    EXPECT_FLOAT_EQ(first->radius, std::sqrt(1.25f));

    world.Destroy(&first->gameObject());
    // The counts are read after a frame has run, so that the destruction has taken effect by then.
    world.Frame(0.02f);
    EXPECT_EQ(Count("meshes/props/a"), 1);
    EXPECT_EQ(Count("meshes/parts/b"), 1);
    EXPECT_TRUE(f2->sharedMesh);

    world.Destroy(&second->gameObject());
    world.Frame(0.02f);
    // The last release removes the entry instead of leaving it at zero, hence the check on the key
    // and not on the count.
    EXPECT_FALSE(MeshLoaderObject::index().contains("meshes/props/a"));
    EXPECT_FALSE(MeshLoaderObject::index().contains("meshes/parts/b"));
    EXPECT_EQ(Count("meshes/props/c"), 1);  // nobody released it, so it stays

    PlaceLoaded();  // a fresh load after the release counts from one again
    EXPECT_EQ(Count("meshes/props/a"), 1);
}

TEST_F(SharedMeshes, AReleasedMeshComesBackWithoutReadingTheFolderAgain) {
    twin::WorldObject* first = PlaceLoaded();
    // Holding the pointer keeps the mesh alive through the release. The comparison below then
    // proves identity; a new mesh cannot match by landing on a freed address.
    const std::shared_ptr<engine::Mesh> mesh = first->GetComponent<engine::MeshFilter>()->sharedMesh;
    world.Destroy(&first->gameObject());
    world.Frame(0.02f);
    ASSERT_FALSE(MeshLoaderObject::index().contains("meshes/props/a"));

    // Parsed once per session: the next island gets the same mesh, files or not.
    std::filesystem::remove_all(dir.Path() / "meshes");
    twin::WorldObject* again = PlaceLoaded();
    EXPECT_EQ(again->GetComponent<engine::MeshFilter>()->sharedMesh, mesh);
    EXPECT_EQ(Count("meshes/props/a"), 1);
    EXPECT_EQ(Count("meshes/parts/b"), 1);
}

TEST_F(SharedMeshes, AFolderMateLoadedUnaskedKeepsItsFolderReference) {
    PlaceLoaded();
    // This part has no WorldObject above it, so its loader is called directly. The count goes from
    // 1, the folder's own reference, to 2 and back, and the entry survives the unload.
    engine::GameObject* other = world.CreateGameObject("other");
    AddPart(*other, "meshes/props/", "c");
    auto* loader = other->GetComponent<MeshLoaderObject>();
    loader->Load();
    EXPECT_EQ(Count("meshes/props/c"), 2);
    loader->Unload();
    EXPECT_EQ(Count("meshes/props/c"), 1);
}

TEST_F(SharedMeshes, ReleasingTakesTheMeshOffThePart) {
    twin::WorldObject* wo = PlaceLoaded();
    // Clearing drops the only reference to "a", so its entry goes as well. Filter and collider end
    // differently: the filter holds null, the collider a mesh without vertices.
    wo->ClearMeshFilters();
    EXPECT_FALSE(wo->GetComponent<engine::MeshFilter>()->sharedMesh);
    auto collider = wo->GetComponent<engine::MeshCollider>()->sharedMesh;
    ASSERT_TRUE(collider);
    EXPECT_TRUE(collider->vertices.empty());  // a new empty mesh
    EXPECT_FALSE(MeshLoaderObject::index().contains("meshes/props/a"));
}

TEST_F(SharedMeshes, APartCountsOnceAndOnlyWhatItLoaded) {
    twin::WorldObject* loaded = PlaceLoaded();
    loaded->LoadMeshFilters();  // again: still one reference for this copy
    EXPECT_EQ(Count("meshes/props/a"), 1);

    // A copy destroyed before it ever loaded must not release the other copy's mesh.
    engine::GameObject* unloaded = world.Instantiate(*prop);
    // A release by this copy would take the count from 1 to 0 and remove the mesh the loaded copy
    // still shows.
    world.Destroy(unloaded);
    world.Frame(0.02f);
    EXPECT_EQ(Count("meshes/props/a"), 1);
    EXPECT_TRUE(loaded->GetComponent<engine::MeshFilter>()->sharedMesh);
}

TEST_F(SharedMeshes, MissingOrBrokenMeshesLeaveThePartEmptyWithAWarning) {
    // No part asks for this file; it is read only because its folder is loaded. Its face names
    // vertex 3 while the file has one, so it must warn without stopping its neighbours.
    dir.Write("meshes/props/broken.obj", "v 0 0 0\nf 1 2 3\n");
    // Only the root part is redirected, and on the template, so the copy placed below inherits the
    // wrong name while its child still asks for "b".
    prop->GetComponent<MeshLoaderObject>()->meshPath = "nothere";
    // The capture has to exist before the load that writes the warnings.
    engine::LogCapture log;
    twin::WorldObject* wo = PlaceLoaded();
    EXPECT_FALSE(wo->GetComponent<engine::MeshFilter>()->sharedMesh);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no mesh 'nothere' in 'meshes/props/'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "broken.obj"));
    EXPECT_EQ(Count("meshes/parts/b"), 1);  // the part that does exist still loads
    EXPECT_EQ(Count("meshes/props/a"), 1);  // registered by the folder load
    EXPECT_FALSE(MeshLoaderObject::index().contains("meshes/props/broken"));
}

// The build's pack of a folder stands in for its OBJ files while each still matches its entry;
// a file changed since, or a damaged pack, is read from the OBJ.
TEST_F(SharedMeshes, APackStandsInOnlyForTheObjFilesItStillMatches) {
    const std::filesystem::path folder = dir.Path() / "meshes/props";
    // The entries hold another mesh than the files, so that what loads tells where it came from.
    dir.Write("elsewhere/big.obj", "v 0 0 0\nv 5 0 0\nv 0 0 5\nf 1 3 2\n");
    // Builds a pack entry that carries the stamp of the real OBJ but the geometry of another. The
    // checks inside are EXPECT and not ASSERT, because a fatal assertion can only be used in a
    // function that returns void.
    auto entry = [&](const std::string& stem) {
        engine::PackedMesh p;
        std::string error;
        p.stem = stem;
        p.mesh = engine::LoadObjMesh(dir.Path() / "elsewhere/big.obj", error);
        EXPECT_TRUE(p.mesh) << error;
        // The stamp is the size and time of the OBJ as it is now, so it has to be taken before
        // c.obj is rewritten further down.
        EXPECT_TRUE(engine::MeshPack::Stamp(folder / (stem + ".obj"), p.objSize, p.objTime));
        return p;
    };
    std::string error;
    ASSERT_TRUE(
        engine::MeshPack::Write(engine::MeshPack::PathIn(folder), {entry("a"), entry("c")}, error))
        << error;
    // Rewritten after packing, one vertex longer.
    dir.Write("meshes/props/c.obj", std::string(kColouredSquare) + "v 9 9 9\n");

    engine::LogCapture log;
    twin::WorldObject* wo = PlaceLoaded();
    const auto& mesh = wo->GetComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertices.size(), 3u) << "a: from the pack";
    // The packed triangle is 5 wide, giving a half-size of 2.5; the square in a.obj would give 1.
    EXPECT_EQ(mesh->bounds().extents.x, 2.5f);
    EXPECT_EQ(MeshLoaderObject::index().at("meshes/props/c").mesh->vertices.size(), 6u)
        << "c: changed since, from its OBJ";
    EXPECT_EQ(MeshLoaderObject::index().at("meshes/parts/b").mesh->vertices.size(), 6u)
        << "b: no pack in its folder";
    // An outdated entry is a normal case: falling back to the OBJ must not warn.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "MeshLoaderObject"));
}

// The web build ships a folder's pack without the OBJ files it holds.
TEST_F(SharedMeshes, APackServesWithoutItsObjFiles) {
    dir.Write("elsewhere/big.obj", "v 0 0 0\nv 5 0 0\nv 0 0 5\nf 1 3 2\n");
    engine::PackedMesh p;
    std::string error;
    p.stem = "a";
    p.mesh = engine::LoadObjMesh(dir.Path() / "elsewhere/big.obj", error);
    ASSERT_TRUE(p.mesh) << error;
    p.hull = p.mesh->vertices;
    const std::filesystem::path folder = dir.Path() / "meshes/props";
    ASSERT_TRUE(engine::MeshPack::Write(engine::MeshPack::PathIn(folder), {p}, error)) << error;
    // Now "a" exists only in the pack, while c.obj lies beside it without an entry. Loading the
    // folder has to combine both sources.
    std::filesystem::remove(folder / "a.obj");

    engine::LogCapture log;
    twin::WorldObject* wo = PlaceLoaded();
    const auto& mesh = wo->GetComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertices.size(), 3u);
    EXPECT_EQ(Count("meshes/props/c"), 1);  // its OBJ beside the pack still loads
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "MeshLoaderObject"));
}

TEST_F(SharedMeshes, ADamagedPackWithoutItsObjFilesLeavesTheirPartsEmpty) {
    // The text after the header is too malformed to yield a count, so reading stops at that field.
    // The escape ends after 05 because "g" is not a hex digit.
    dir.Write("meshes/props/meshes.pack", "TWINMPK1\x05garbage");
    std::filesystem::remove(dir.Path() / "meshes/props/a.obj");
    engine::LogCapture log;
    twin::WorldObject* wo = PlaceLoaded();
    EXPECT_FALSE(wo->GetComponent<engine::MeshFilter>()->sharedMesh);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "meshes/props/meshes.pack: field 'count'"));
    // Two warnings are expected: one for the pack itself and one for the part that found no mesh
    // in either source.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no mesh 'a' in 'meshes/props/'"));
    EXPECT_EQ(Count("meshes/parts/b"), 1);
    EXPECT_EQ(Count("meshes/props/c"), 1);
}

TEST_F(SharedMeshes, ADamagedPackIsNamedAndTheObjFilesLoad) {
    dir.Write("meshes/props/meshes.pack", "TWINMPK1\x05garbage");
    engine::LogCapture log;
    twin::WorldObject* wo = PlaceLoaded();
    ASSERT_TRUE(wo->GetComponent<engine::MeshFilter>()->sharedMesh);
    // Six vertices show that the square was read from a.obj. With the OBJ files present, a damaged
    // pack costs a warning and no mesh.
    EXPECT_EQ(wo->GetComponent<engine::MeshFilter>()->sharedMesh->vertices.size(), 6u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "meshes.pack: field 'count'"));
    EXPECT_EQ(Count("meshes/props/c"), 1);
}

}  // namespace
