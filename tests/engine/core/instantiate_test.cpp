/*
 * Builds small object trees, copies, reparents or destroys them, and checks where references and
 * transforms end up. In a copy, references to objects inside the source must point at the matching
 * copies, while references to outside objects stay as they were. Destruction takes effect when a
 * frame runs, and from then on a Ref reads as empty instead of dangling.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

using engine::GameObject;
using engine::Ref;
using engine::World;

namespace {

class Target : public engine::ComponentOf<Target> {
public:
    int value = 0;
};

// Has no copy code of its own, yet its plain fields and each kind of reference must come through
// Instantiate correctly.
class Linker : public engine::ComponentOf<Linker> {
public:
    Ref<GameObject> object;        // inside the template
    Ref<Target> target;            // a component inside the template
    Ref<GameObject> outside;       // a scene object outside the template
    std::vector<Ref<Target>> list; // references held in a container
    int number = 0;
    std::string text;
};

struct Instantiating : ::testing::Test {
    World world;
};

TEST_F(Instantiating, CopiesFieldsAndRemapsInternalReferences) {
    GameObject* sceneObject = world.CreateGameObject("scene object");
    auto tpl = GameObject::CreateTemplate("house");
    GameObject* door = tpl->CreateChild("door");
    GameObject* chimney = door->CreateChild("chimney");
    auto* target = chimney->AddComponent<Target>();
    target->value = 7;
    auto* link = tpl->AddComponent<Linker>();
    link->object = door;
    link->target = target;
    link->outside = sceneObject;
    // The same target is listed twice, so both entries must be remapped to the same copy.
    link->list = {target, target};
    link->number = 42;
    link->text = "roof";
    tpl->SetLayer(9);
    tpl->SetTag("Prop");
    door->transform().SetLocalPosition({1, 2, 3});

    // GLM's quaternion constructor takes w first, so this is the identity rotation and the copy is
    // only moved.
    GameObject* copy = world.Instantiate(*tpl, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    auto* clink = copy->GetComponent<Linker>();
    ASSERT_NE(clink, nullptr);
    // The copied door and chimney are reached by position in the tree, not through the references
    // under test.
    GameObject* cdoor = &copy->transform().GetChild(0)->gameObject();
    auto* ctarget = cdoor->transform().GetChild(0)->gameObject().GetComponent<Target>();

    EXPECT_TRUE(copy->activeSelf());
    // A template is inactive itself, but a copy made from it starts active.
    EXPECT_FALSE(tpl->activeSelf());
    EXPECT_EQ(clink->object.Get(), cdoor);
    EXPECT_EQ(clink->target.Get(), ctarget);
    EXPECT_NE(clink->target.Get(), target);
    EXPECT_EQ(clink->outside.Get(), sceneObject);  // outside the template: unchanged
    ASSERT_EQ(clink->list.size(), 2u);
    EXPECT_EQ(clink->list[1].Get(), ctarget);
    EXPECT_EQ(ctarget->value, 7);
    EXPECT_EQ(clink->number, 42);
    EXPECT_EQ(clink->text, "roof");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_EQ(copy->tag(), "Prop");
    // The copy's root is at (5, 0, 0) and the door keeps its local (1, 2, 3), so its world
    // position is (6, 2, 3).
    EXPECT_EQ(cdoor->transform().position(), glm::vec3(6, 2, 3));
    // The template itself is untouched.
    EXPECT_EQ(link->target.Get(), target);
}

TEST_F(Instantiating, DestroyedTargetsReadEmpty) {
    GameObject* a = world.CreateGameObject("a");
    auto* t = a->AddComponent<Target>();
    Ref<GameObject> ra(a);
    Ref<Target> rt(t);
    // A copied Ref must notice the destruction too, not just the one made from the pointer.
    Ref<GameObject> copyOfRef = ra;
    world.Destroy(a);
    world.Frame(0.016f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rt);
    EXPECT_FALSE(copyOfRef);
    EXPECT_EQ(rt.Get(), nullptr);
}

TEST_F(Instantiating, CopyOfASceneObjectKeepsItsActiveState) {
    GameObject* a = world.CreateGameObject("a");
    // Unlike a template, an inactive scene object yields an inactive copy.
    a->SetActive(false);
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* copy = world.Instantiate(*a, parent);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), parent);
}

TEST_F(Instantiating, ReparentingKeepsOrResetsTheWorldPose) {
    GameObject* p = world.CreateGameObject("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetLocalScale({2, 2, 2});
    GameObject* c = world.CreateGameObject("c");
    c->transform().SetPosition({1, 1, 1});

    // Passing true keeps the world pose. The local position becomes ((1 - 10) / 2, 0.5, 0.5) and
    // the local scale 0.5, which cancels the parent's 2.
    c->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(glm::distance(c->transform().position(), glm::vec3(1, 1, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(c->transform().lossyScale().x, 1.0f, 1e-6f);

    GameObject* d = world.CreateGameObject("d");
    d->transform().SetPosition({1, 1, 1});
    // Passing false keeps the local values, so the world position moves to 10 + 2 * 1 = 12 in x
    // and 2 in y and z.
    d->transform().SetParent(&p->transform(), false);
    EXPECT_EQ(d->transform().localPosition(), glm::vec3(1, 1, 1));
    EXPECT_NEAR(glm::distance(d->transform().position(), glm::vec3(12, 2, 2)), 0.0f, 1e-5f);

    engine::LogCapture log;
    // c is already a child of p, so this would close a loop. The refused call leaves p a root and
    // logs an error.
    p->transform().SetParent(&c->transform());  // a cycle is refused
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "own descendant"));
}

TEST_F(Instantiating, DestroyingAParentDestroysItsChildrenAndDetachedOnesSurvive) {
    GameObject* p = world.CreateGameObject("p");
    GameObject* a = world.CreateGameObject("a", p);
    GameObject* b = world.CreateGameObject("b", p);
    Ref<GameObject> ra(a), rb(b);
    // Detached before Destroy is called, so b is no longer part of the tree that goes down with p.
    b->transform().SetParent(nullptr);
    world.Destroy(p);
    world.Frame(0.016f);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rb);
}

}  // namespace
