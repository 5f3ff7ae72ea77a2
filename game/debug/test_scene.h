// `TestScene` and `TestProgression`: development components of the "TestScene" scene that
// generate islands outside the level loop, to check the generator by eye. `TestScene` builds one
// island per biome side by side and swaps objects on them; `TestProgression` walks the free-play
// levels with their differences painted. Each owns the islands it made (children of its object).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/data/biome.h"
#include "game/generation/island_properties.h"

namespace engine {
class Camera;
class Material;
class Text;
}  // namespace engine

namespace twin {

class IslandGenerator;
class Theme;
class WorldObject;

// One generated test island: its carrier (the island hierarchy) and generator.
struct TestIsland {
    engine::Ref<engine::GameObject> root;
    engine::Ref<IslandGenerator> generator;
    engine::Ref<engine::Text> title;  // TestProgression only
};

class TestScene : public engine::ComponentOf<TestScene> {
public:
    std::shared_ptr<Theme> theme;  // source of themed objects
    float sep_h = 5;
    engine::Ref<WorldObject> specific;  // an object to try on every island
    std::vector<glm::vec3> palettes;    // sky colours to try (the camera's background)
    engine::Ref<engine::Camera> sky;

    const std::vector<TestIsland>& Islands() const { return islands; }
    bool Ready() const { return islands.size() == 3; }

    void TestSpecific();
    void NextBiome();
    void NextThemed();
    void ChangeDayNight();

    void Start() override;

private:
    engine::Routine Build();
    engine::Routine CreateIsland(IslandProperties ip);
    // The island's n-th difference object replaced by a copy of `with`, same place and parent.
    void Replace(TestIsland& island, size_t n, const engine::GameObject& with);

    std::vector<TestIsland> islands;
    int oi = 0;
    int pi = 0;
};

class TestProgression : public engine::ComponentOf<TestProgression> {
public:
    bool controlCamera = true;
    bool autoGenerate = true;
    bool showDiffs = true;
    float sep_h = 20;
    int interval = 1;
    int maxIslands = 400;
    int maxIslandsAndroid = 4;
    std::shared_ptr<engine::Material> diff_mat;
    engine::Ref<engine::GameObject> titleCanvas;  // where the islands' titles are drawn

    const std::vector<TestIsland>& Islands() const { return islands; }
    int Level() const { return level; }
    bool Done() const { return done; }

    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine Walk();
    engine::Routine CreateIsland(int n);

    std::vector<TestIsland> islands;
    int level = 0;
    bool done = false;
};

}  // namespace twin
