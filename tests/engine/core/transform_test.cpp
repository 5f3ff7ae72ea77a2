/*
 * Places objects in a small hierarchy and compares the poses read back with values worked out by
 * hand. The space is one where forward is +Z, up is +Y and a yaw of 90 degrees turns +Z to +X;
 * angles are in degrees. The last tests cover what is not a pose: the layer range, lookup by path,
 * sibling order and detaching.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"

using engine::GameObject;
using engine::World;

namespace {

// Compares each component within eps, because going through rotations leaves rounding errors;
// angles read back in degrees get a wider tolerance.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transforms, HierarchyComposesPoseAndInvertsIt) {
    World world;
    GameObject* p = world.CreateGameObject("p");
    p->transform().SetPosition({0, 1, 0});
    p->transform().SetEulerAngles({0, 90, 0});  // turn right: +Z becomes +X
    p->transform().SetLocalScale({2, 2, 2});
    GameObject* c = world.CreateGameObject("c", p);
    c->transform().SetLocalPosition({0, 0, 1});

    ExpectNear(p->transform().forward(), {1, 0, 0});
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (2, 1, 0).
    ExpectNear(c->transform().position(), {2, 1, 0});
    ExpectNear(c->transform().forward(), {1, 0, 0});
    ExpectNear(p->transform().InverseTransformPoint({2, 1, 0}), {0, 0, 1});
    // A direction is only rotated and keeps its length, while a vector is scaled too and doubles;
    // neither takes the parent's position.
    ExpectNear(p->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p->transform().TransformVector({0, 0, 1}), {2, 0, 0});

    p->transform().SetPosition({0, 0, 0});  // children follow their parent
    ExpectNear(c->transform().position(), {2, 0, 0});
    c->transform().SetPosition({0, 0, 4});
    // Undoing the parent's turn takes (0, 0, 4) to (-4, 0, 0), and undoing its scale of 2 halves
    // that.
    ExpectNear(c->transform().localPosition(), {-2, 0, 0});
}

TEST(Transforms, LookAtRotateAroundAndEulerAngles) {
    World world;
    GameObject* o = world.CreateGameObject("o");
    o->transform().SetPosition({0, 0, 0});
    o->transform().LookAt({0, 0, -5});
    ExpectNear(o->transform().forward(), {0, 0, -1});
    ExpectNear(o->transform().up(), {0, 1, 0});

    o->transform().LookAt({3, 0, 0});
    ExpectNear(o->transform().eulerAngles(), {0, 90, 0}, 1e-3f);

    o->transform().SetPosition({1, 0, 0});
    o->transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // A turn of +90 degrees about +Y takes +X to -Z.
    ExpectNear(o->transform().position(), {0, 0, -1});

    o->transform().SetEulerAngles({30, 0, 0});
    ExpectNear(o->transform().localEulerAngles(), {30, 0, 0}, 1e-3f);
    EXPECT_LT(o->transform().forward().y, 0.0f);  // positive pitch looks down
}

TEST(Transforms, LayersOutsideTheRangeAreRefused) {
    World world;
    GameObject* o = world.CreateGameObject("o");
    engine::LogCapture log;
    o->SetLayer(14);
    o->SetLayer(32);
    o->SetLayer(-1);
    // A refused value leaves the last good layer in place.
    EXPECT_EQ(o->layer(), 14);
    EXPECT_TRUE(log.Contains("outside 0..31"));
}

TEST(Transforms, FindAndSiblingOrder) {
    World world;
    GameObject* root = world.CreateGameObject("root");
    GameObject* a = world.CreateGameObject("a", root);
    GameObject* b = world.CreateGameObject("b", root);
    world.CreateGameObject("leaf", b);
    EXPECT_EQ(root->transform().Find("b/leaf")->gameObject().name(), "leaf");
    EXPECT_EQ(root->transform().Find("b/nothing"), nullptr);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(&root->transform().GetChild(0)->gameObject(), b);
    // Moving b to the front pushes a from index 0 to 1.
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    root->transform().DetachChildren();
    EXPECT_EQ(root->transform().childCount(), 0);
    EXPECT_EQ(a->parent(), nullptr);
}

}  // namespace
