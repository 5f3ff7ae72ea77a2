// The build's mesh packs: what goes in comes back bit for bit, and a damaged file is refused
// with its name and field, never half read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/mesh_pack.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds a one-triangle mesh entry from literal values. The negative time and the 1e-30f
// coordinate would show a lost sign or a rounding through text, and `shift` makes two samples
// differ in their first vertex and hull point.
engine::PackedMesh Sample(const std::string& stem, float shift) {
    engine::PackedMesh p;
    p.stem = stem;
    p.objSize = 1234;
    p.objTime = -987654321012345;
    p.mesh = std::make_shared<engine::Mesh>();
    engine::Mesh& m = *p.mesh;
    m.name = stem;
    m.vertices = {{shift, 0, 0}, {1, 0.1f, 0}, {0, 0, 1e-30f}};
    m.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    m.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    m.uv = {{0, 0}, {1, 0}, {0, 1}};
    m.triangles = {0, 2, 1};
    p.hull = {{shift, 0, 0}, {1, 0.1f, 0}, {0, 0, 1e-30f}};
    return p;
}

std::vector<char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

TEST(MeshPack, WhatIsWrittenReadsBackBitForBit) {
    twin_test::TempDir dir("pack");
    const std::filesystem::path path = engine::MeshPack::PathIn(dir.Path());
    std::vector<engine::PackedMesh> in = {Sample("first", 0.25f), Sample("second", -3.0f)};
    // An empty colour array must come back empty, not filled in with white.
    in[1].mesh->colors.clear();  // a white mesh has none
    std::string error;
    ASSERT_TRUE(engine::MeshPack::Write(path, in, error)) << error;
    auto out = engine::MeshPack::Read(path, error);
    ASSERT_TRUE(out) << error;
    ASSERT_EQ(out->size(), 2u);
    for (size_t i = 0; i < in.size(); ++i) {
        const engine::PackedMesh &a = in[i], &b = (*out)[i];
        EXPECT_EQ(b.stem, a.stem);
        EXPECT_EQ(b.objSize, a.objSize);
        EXPECT_EQ(b.objTime, a.objTime);
        EXPECT_EQ(b.mesh->name, a.mesh->name);
        EXPECT_EQ(b.mesh->vertices, a.mesh->vertices);
        EXPECT_EQ(b.mesh->normals, a.mesh->normals);
        EXPECT_EQ(b.mesh->colors, a.mesh->colors);
        EXPECT_EQ(b.mesh->uv, a.mesh->uv);
        EXPECT_EQ(b.mesh->triangles, a.mesh->triangles);
        EXPECT_EQ(b.hull, a.hull);
        // Sample fills the arrays directly and never computes bounds, so the expected side has to
        // do it here before the two are compared.
        a.mesh->RecalculateBounds();
        EXPECT_EQ(b.mesh->bounds().center, a.mesh->bounds().center);
        EXPECT_EQ(b.mesh->bounds().extents, a.mesh->bounds().extents);
    }
}

TEST(MeshPack, AbsentIsNothingAndDamagedIsRefusedWithItsField) {
    twin_test::TempDir dir("pack");
    const std::filesystem::path path = engine::MeshPack::PathIn(dir.Path());
    std::string error;
    // Nothing has been written yet. A caller tells an absent pack from a damaged one by the error
    // text, which stays empty here.
    EXPECT_FALSE(engine::MeshPack::Read(path, error));
    EXPECT_TRUE(error.empty()) << "no pack is no error";

    ASSERT_TRUE(engine::MeshPack::Write(path, {Sample("only", 1.0f)}, error)) << error;
    // The loop overwrites the file on every pass, so the intact bytes are kept in memory.
    const std::vector<char> whole = Bytes(path);
    // Every cut, and every byte past the end, is noticed.
    for (size_t cut = 0; cut <= whole.size() + 1; ++cut) {
        // The clamp lets the last pass, cut = size + 1, copy the whole file, to which the next
        // line adds one stray byte.
        std::vector<char> bytes(whole.begin(), whole.begin() + std::min(cut, whole.size()));
        if (cut > whole.size()) bytes.push_back('x');
        // This length is the undamaged file, which would rightly be read.
        if (cut == whole.size()) continue;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Without this, a message left by the previous cut could satisfy the check below.
        error.clear();
        EXPECT_FALSE(engine::MeshPack::Read(path, error)) << "cut at " << cut;
        // Which field is named depends on where the cut falls, so just the path and the start of
        // the field text are compared.
        EXPECT_NE(error.find(path.string() + ": field '"), std::string::npos) << error;
    }

    // A triangle naming a vertex the mesh does not have.
    engine::PackedMesh bad = Sample("bad", 0.0f);
    // The sample has three vertices, so 2 is the last valid index and 3 the first one past the
    // end.
    bad.mesh->triangles = {0, 1, 3};
    // Write takes the bad index without complaint; it is Read that must refuse it.
    ASSERT_TRUE(engine::MeshPack::Write(path, {bad}, error)) << error;
    EXPECT_FALSE(engine::MeshPack::Read(path, error));
    EXPECT_NE(error.find("field 'bad.triangles'"), std::string::npos) << error;
}

}  // namespace
