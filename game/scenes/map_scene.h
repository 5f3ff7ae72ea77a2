// The "Map" scene: the three lands with a node per quest of the authored map, the map camera
// rig, the key counter, the theme ribbons, the price labels and the quest pop-up.
#pragma once

namespace engine {
class World;
}

namespace twin {

class ChallengeMap;

ChallengeMap* BuildMapScene(engine::World& world);

}  // namespace twin
