// The "TestScene" scene: three islands side by side (`TestScene`) with buttons that swap their
// objects and the sky, and the free-play walk (`TestProgression`) in a row in front of them,
// paused until asked. The cheat console sits on top. Built objects belong to the world's scene.
#pragma once

namespace engine {
class World;
}

namespace twin {

class TestProgression;
class TestScene;

struct TestSceneParts {
    TestScene* scene = nullptr;
    TestProgression* progression = nullptr;
};

TestSceneParts BuildTestScene(engine::World& world);

}  // namespace twin
