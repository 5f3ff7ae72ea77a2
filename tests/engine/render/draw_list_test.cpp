// What a camera gathers and how it is batched, headless: layers, enabled flags, frustum,
// instancing groups, transparent order; and the mesh renderer's bounds and materials.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

// A world with one orthographic camera at z = -10 looking along +z. It sees 5 units up and down, 5
// * 1280 / 720 = 8.9 to each side, and as far as z = -10 + 50 = 40, so a test can tell by plain
// arithmetic whether a prop is in view.
struct Gathering : testing::Test {
    void SetUp() override {
        // The screen size is static and outlives the test, so TearDown puts the old one back for
        // the tests that follow.
        saved = Camera::ScreenSize();
        Camera::SetScreenSize(1280, 720);
        GameObject* o = world.CreateGameObject("cam");
        o->transform().SetPosition({0, 0, -10});
        camera = o->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        camera->farClipPlane = 50.0f;
    }
    void TearDown() override { Camera::SetScreenSize(saved.x, saved.y); }

    MeshRenderer* Prop(const char* name, const glm::vec3& at, std::shared_ptr<Material> m,
                       std::shared_ptr<Mesh> mesh = nullptr, int layer = 0) {
        GameObject* o = world.CreateGameObject(name);
        o->transform().SetPosition(at);
        o->SetLayer(layer);
        // A null `mesh` means the shared box here, so a prop without a mesh has to have its filter
        // cleared afterwards.
        o->AddComponent<MeshFilter>()->sharedMesh = mesh ? mesh : box;
        MeshRenderer* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }

    // Runs a fresh gather over the world as it is now and returns the source names. They are
    // sorted, so these comparisons check what is drawn and not in which order; tests of the order
    // read the list's items themselves.
    std::vector<std::string> Gathered() {
        DrawList list(*camera);
        list.Gather();
        list.Finish();
        std::vector<std::string> names;
        for (const DrawItem& item : list.items())
            names.push_back(item.source->name());
        std::sort(names.begin(), names.end());
        return names;
    }

    World world;
    Camera* camera = nullptr;
    glm::ivec2 saved;
    std::shared_ptr<Mesh> box = MeshBuilder::Box(glm::vec3(1.0f), Color::kWhite);
    std::shared_ptr<Material> lit = Material::Create();
};

TEST_F(Gathering, TakesOnlyWhatTheCameraShouldDraw) {
    Prop("plain", {0, 0, 0}, lit);
    Prop("layer9", {1, 0, 0}, lit, nullptr, 9);
    Prop("layer10", {-1, 0, 0}, lit, nullptr, 10);
    Prop("disabled", {0, 1, 0}, lit)->SetEnabled(false);
    Prop("inactive", {0, -1, 0}, lit)->gameObject().SetActive(false);
    Prop("behind", {0, 0, -20}, lit);
    // The box's near face is at z = 44.5, past the far plane at z = 40.
    Prop("beyond far", {0, 0, 45}, lit);
    Prop("off to the side", {30, 0, 0}, lit);
    Prop("edge", {9.3f, 0, 0}, lit);  // half width 8.9: the box pokes in
    MeshRenderer* empty = Prop("no mesh", {0, 0, 0}, lit);
    empty->GetComponent<MeshFilter>()->sharedMesh = nullptr;

    EXPECT_EQ(Gathered(), (std::vector<std::string>{"edge", "layer10", "layer9", "plain"}));
    camera->SetLayerVisible(9, false);
    EXPECT_EQ(Gathered(), (std::vector<std::string>{"edge", "layer10", "plain"}));
    // Layer 9 comes back before layer 10 goes, so each result depends on a single hidden layer.
    camera->SetLayerVisible(9, true);
    camera->SetLayerVisible(10, false);
    EXPECT_EQ(Gathered(), (std::vector<std::string>{"edge", "layer9", "plain"}));
}

TEST_F(Gathering, ObjectsLeaveAndRejoinWithTheirEnabledState) {
    MeshRenderer* r = Prop("p", {0, 0, 0}, lit);
    EXPECT_EQ(Gathered().size(), 1u);
    r->SetEnabled(false);
    EXPECT_TRUE(Gathered().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Gathered().size(), 1u);
    world.Destroy(&r->gameObject());
    // A frame runs before the check, so the test asks that the object be gone by then, not at the
    // Destroy call itself.
    world.Frame(0.016f);
    EXPECT_TRUE(Gathered().empty());
    // A template never draws; its copies do.
    auto tpl = GameObject::CreateTemplate("tpl");
    tpl->AddComponent<MeshFilter>()->sharedMesh = box;
    tpl->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);
    EXPECT_TRUE(Gathered().empty());
    world.Instantiate(*tpl, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    world.Instantiate(*tpl, {-1, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(Gathered(), (std::vector<std::string>{"tpl", "tpl"}));
}

TEST_F(Gathering, RepeatsShareABatchAndStateChangesSplitIt) {
    auto cone = MeshBuilder::Cone(0.5f, 1.0f, 6, Color::kWhite);
    auto other = Material::Create(MaterialShader::Unlit);
    for (int i = 0; i < 5; ++i)
        Prop("box", {i * 0.5f - 1.0f, 0, 0}, lit);
    for (int i = 0; i < 3; ++i)
        Prop("cone", {0, i * 0.5f, 0}, lit, cone);
    // This prop shares the box mesh but not the material, while the cones share the material but
    // not the mesh. Either difference alone must start a new batch, giving 5 + 3 + 1 items in
    // three batches.
    Prop("unlit box", {0, -2, 0}, other);

    DrawList list(*camera);
    list.Gather();
    list.Finish();
    ASSERT_EQ(list.batches().size(), 3u);
    std::vector<uint32_t> counts;
    for (const DrawBatch& b : list.batches()) {
        counts.push_back(b.count);
        // Items of a batch lie side by side from `first` on, so comparing each with the first one
        // covers the whole batch.
        for (uint32_t i = 1; i < b.count; ++i) {
            const DrawItem& first = list.items()[b.first];
            const DrawItem& item = list.items()[b.first + i];
            EXPECT_EQ(item.mesh, first.mesh);
            EXPECT_EQ(item.material, first.material);
        }
    }
    // The order of the batches is not under test here, so the counts are sorted before comparing.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<uint32_t>{1, 3, 5}));
}

TEST_F(Gathering, OpaqueBatchesGoNearToFarByTheirNearestCopy) {
    auto cone = MeshBuilder::Cone(0.5f, 1.0f, 6, Color::kWhite);
    auto other = Material::Create(MaterialShader::Unlit);
    // The boxes' nearest copy is nearer than the cone, though most boxes are behind it.
    Prop("box far", {0, 0, 9}, lit);
    // Depths from the camera at z = -10 are 11, 16 and 19 for the boxes, 12 for this cone and 14
    // for the unlit box. By their average of about 15.3 the boxes would go last; by their nearest
    // copy, 11, they go first.
    Prop("cone", {1, 0, 2}, lit, cone);
    Prop("box near", {-1, 0, 1}, lit);
    Prop("box mid", {0, 1, 6}, lit);
    Prop("unlit", {2, 0, 4}, other);

    DrawList list(*camera);
    list.Gather();
    list.Finish();
    std::vector<std::string> order;
    for (const DrawItem& item : list.items())
        order.push_back(item.source->name());
    // The boxes stay together and run near to far among themselves, although the cone at 12 lies
    // between the copies at 11 and 16.
    EXPECT_EQ(order, (std::vector<std::string>{"box near", "box mid", "box far", "cone", "unlit"}));
    EXPECT_EQ(list.batches().size(), 3u);
}

TEST_F(Gathering, TransparentDrawsComeAfterOpaqueFarthestFirst) {
    auto glass = Material::Create(MaterialShader::Unlit);
    glass->transparent = true;
    Prop("glass near", {0, 0, -3}, glass);
    // At depth 15 this lies behind all three glass props, at 7, 11 and 14, and must still be drawn
    // before them so they can blend over it.
    Prop("solid", {0, 0, 5}, lit);
    Prop("glass far", {0, 0, 4}, glass);
    Prop("glass mid", {0, 0, 1}, glass);
    auto late = Material::Create();
    // This material is not marked transparent, yet its high queue number puts it after the glass:
    // the queue outranks distance.
    late->renderQueue = 4000;
    Prop("overlay", {0, 0, 8}, late);

    DrawList list(*camera);
    list.Gather();
    list.Finish();
    std::vector<std::string> order;
    for (const DrawItem& item : list.items())
        order.push_back(item.source->name());
    EXPECT_EQ(order, (std::vector<std::string>{"solid", "glass far", "glass mid", "glass near",
                                               "overlay"}));
}

TEST_F(Gathering, EveryMaterialSlotDrawsAndNullSlotsFallBack) {
    MeshRenderer* r = Prop("two slots", {0, 0, 0}, lit);
    auto outline = Material::Create(MaterialShader::Unlit);
    r->sharedMaterials.push_back(outline);
    r->sharedMaterials.push_back(nullptr);
    DrawList list(*camera);
    list.Gather();
    // Finish is left out on purpose of the check: it reorders the items, and the lines below read
    // them in slot order.
    ASSERT_EQ(list.items().size(), 3u);
    EXPECT_EQ(list.items()[0].material, lit.get());
    EXPECT_EQ(list.items()[1].material, outline.get());
    // A null slot is not skipped; it still yields an item, drawn with the default lit material.
    EXPECT_EQ(list.items()[2].material, Material::DefaultLit().get());
}

TEST_F(Gathering, BoundsFollowTheTransformAndMeshEdits) {
    auto mesh = MeshBuilder::Box(glm::vec3(2.0f), Color::kWhite);
    MeshRenderer* r = Prop("p", {3, 0, 0}, lit, mesh);
    r->transform().SetLocalScale({2, 1, 1});
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 3.0f, 1e-5f);
    // A box of size 2 has half size 1, which the x scale of 2 doubles; y keeps 1.
    EXPECT_NEAR(b.extents.x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
    // Turned a quarter about Y, x and z swap.
    r->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    b = r->bounds();
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2.0f, 1e-4f);
    // Vertices moved in place, without recalculating the mesh's own bounds.
    for (glm::vec3& v : mesh->vertices)
        v.y += 10.0f;
    // Writing to the vertices directly tells the mesh nothing. This call is what makes the
    // renderer's next bounds take in the moved vertices.
    mesh->MarkChanged();
    EXPECT_NEAR(r->bounds().center.y, 10.0f, 1e-4f);
}

TEST_F(Gathering, PrivateMaterialsAreNeverSharedByCopies) {
    MeshRenderer* a = Prop("a", {0, 0, 0}, lit);
    MeshRenderer* b = Prop("b", {1, 0, 0}, lit);
    // The first call to material() gives this renderer a copy of its own and puts it in place of
    // the shared one; later calls return that same copy. Renderer `b`, which still uses `lit`,
    // must see none of the edits.
    std::shared_ptr<Material> own = a->material();
    EXPECT_NE(own, lit);
    EXPECT_EQ(a->material(), own) << "made once";
    own->color = Color::kRed;
    EXPECT_EQ(lit->color, Color::kWhite);
    EXPECT_EQ(b->sharedMaterial(), lit);

    // A copy starts with the same look but edits its own material.
    MeshRenderer* c = world.Instantiate(a->gameObject())->GetComponent<MeshRenderer>();
    // The copied object points at the original's private material until it asks for its own.
    // Ownership must not be copied along with the pointer, or the call to material() below would
    // hand back `own` and recolouring the copy would recolour the original.
    EXPECT_EQ(c->sharedMaterial(), own);
    std::shared_ptr<Material> copyOwn = c->material();
    EXPECT_NE(copyOwn, own);
    EXPECT_EQ(copyOwn->color, Color::kRed);
    copyOwn->color = Color::kBlue;
    EXPECT_EQ(own->color, Color::kRed);

    // Giving a shared material back ends the private one.
    a->SetSharedMaterial(lit);
    // The renderer has to forget that it owned a material, or it would hand out `lit` itself and
    // edits would reach everyone who shares it.
    EXPECT_NE(a->material(), lit);
}

TEST(TransformBounds, IsTheBoxAroundTheTurnedBox) {
    Bounds local({1, 0, 0}, {2, 2, 2});
    glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 0, 1));
    Bounds b = TransformBounds(local, m);
    // The centre (1, 0, 0) turned by 45 degrees lands at (cos 45, sin 45), both sqrt(0.5).
    EXPECT_NEAR(b.center.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(b.center.y, std::sqrt(0.5f), 1e-5f);
    // The half size along x is |cos 45| * 1 + |sin 45| * 1 = sqrt(2). The turn is about z, so that
    // half size stays 1.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
}

// A solid and a point strictly within it. The facing test works because these solids are convex:
// every face then has the point on its inner side.
struct MeshCase {
    const char* label;
    std::shared_ptr<Mesh> mesh;
    glm::vec3 inside;
};

// Every generated face looks outward, the side culling keeps and lighting uses.
TEST(MeshBuilderFaces, PointAwayFromTheInside) {
    const MeshCase cases[] = {
        {"box", MeshBuilder::Box({1, 2, 3}, Color::kWhite), {0, 0, 0}},
        {"cone", MeshBuilder::Cone(1.0f, 2.0f, 7, Color::kWhite), {0, 0.5f, 0}},
        {"cylinder",
         MeshBuilder::Cylinder(1.0f, 1.0f, 5, Color::kWhite, Color::kGray),
         {0, 0.5f, 0}},
    };
    for (const MeshCase& c : cases) {
        const Mesh& m = *c.mesh;
        // The loop reads three indices at a time and looks up normals by vertex index, so both
        // sizes are asserted before any access.
        ASSERT_EQ(m.triangles.size() % 3, 0u) << c.label;
        ASSERT_EQ(m.normals.size(), m.vertices.size()) << c.label;
        for (size_t t = 0; t < m.triangles.size(); t += 3) {
            const glm::vec3& a = m.vertices[m.triangles[t]];
            const glm::vec3& b = m.vertices[m.triangles[t + 1]];
            const glm::vec3& d = m.vertices[m.triangles[t + 2]];
            // The winding order of the corners gives the direction. It is left unnormalised
            // because just its sign matters for facing; a triangle without area gives zero and
            // fails the check too.
            glm::vec3 wound = glm::cross(b - a, d - a);
            glm::vec3 centre = (a + b + d) / 3.0f;
            EXPECT_GT(glm::dot(wound, centre - c.inside), 0.0f) << c.label << " face " << t / 3;
            // Flat: the three corners carry the face's normal.
            for (int k = 0; k < 3; ++k) {
                // A dot product of 0.999 allows about 2.6 degrees between unit vectors. A stored
                // normal that is noticeably too short fails as well.
                EXPECT_GT(glm::dot(m.normals[m.triangles[t + k]], glm::normalize(wound)), 0.999f)
                    << c.label;
            }
        }
    }
}

}  // namespace
}  // namespace engine
