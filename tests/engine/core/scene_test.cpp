/*
 * Runs scene loading and lookup against a world with two registered scenes. The fixture registers
 * "Menu" first and "Game" second, which gives them build indices 0 and 1, and each builder fills
 * its scene through the world. Tests load at once with LoadSceneNow, or ask for a load with
 * LoadScene and then run a frame to make it happen.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"

using engine::GameObject;
using engine::Scene;
using engine::World;

namespace {

class Marker : public engine::ComponentOf<Marker> {};

struct Scenes : ::testing::Test {
    World world;
    // Raised on each run of the menu builder, so a reload can be told from a scene that was merely
    // kept.
    int menuBuilds = 0;
    void SetUp() override {
        world.RegisterScene("Menu", [this](Scene&) {
            ++menuBuilds;
            world.CreateGameObject("menu root")->AddComponent<Marker>();
        });
        world.RegisterScene("Game", [this](Scene&) { world.CreateGameObject("game root"); });
    }
};

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    ASSERT_TRUE(world.LoadSceneNow(0));
    GameObject* keep = world.CreateGameObject("keeper");
    GameObject* child = world.CreateGameObject("child", keep);
    world.DontDestroyOnLoad(child);  // the root is what moves
    // A Ref turns false once its object is destroyed, so it can still be tested after the load.
    engine::Ref<GameObject> menuRoot(world.Find("menu root"));
    ASSERT_TRUE(menuRoot);

    std::vector<std::string> loaded;
    auto c = world.sceneLoaded.Subscribe([&](Scene& s) { loaded.push_back(s.name()); });
    EXPECT_TRUE(world.LoadScene("Game"));
    EXPECT_TRUE(menuRoot);  // not yet
    world.Frame(0.016f);
    EXPECT_FALSE(menuRoot);
    EXPECT_EQ(world.ActiveScene()->name(), "Game");
    EXPECT_EQ(world.ActiveScene()->buildIndex(), 1);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_NE(world.Find("game root"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));

    EXPECT_TRUE(world.LoadScene(0));
    world.Frame(0.016f);
    // LoadSceneNow built the menu once and this load built it again; the single Marker below shows
    // that the first menu root is gone.
    EXPECT_EQ(menuBuilds, 2);
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(Scenes, UnknownScenesAreRefusedWithAMessage) {
    engine::LogCapture log;
    EXPECT_FALSE(world.LoadScene("Nowhere"));
    EXPECT_FALSE(world.LoadScene(7));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Nowhere"));
    EXPECT_EQ(world.SceneIndex("Game"), 1);
}

TEST_F(Scenes, FindingComponentsSkipsInactiveUnlessAsked) {
    world.LoadSceneNow(1);
    GameObject* a = world.CreateGameObject("a");
    a->AddComponent<Marker>();
    GameObject* b = world.CreateGameObject("b", a);
    b->AddComponent<Marker>();
    b->SetActive(false);
    // Only b is inactive, so its Marker is left out here and counted in the next call.
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 2u);
}

}  // namespace
