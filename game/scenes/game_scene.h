// The "Game" scene: the island with its generator, motion and satellites, the camera rig, the
// sky, weather and music, the play screen (sign, title, dots, hint button, timer, pause button,
// corners), the end-of-level and time-up panels, the transition and the level loop that drives
// them. Built by code with the scene's authored values; everything belongs to the scene.
#pragma once

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace twin {

class GameManager;

// Builds the scene into the world's loaded scene; plays `Challenge::currentChallenge()`, or free
// play when nothing chose one. Returns the level loop.
GameManager* BuildGameScene(engine::World& world);

}  // namespace twin
