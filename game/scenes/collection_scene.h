// The "Collection" scene: theme buttons, the carousel of landmark cards with their preview rigs,
// the selected card's name, description and large preview, and the way back.
#pragma once

namespace engine {
class World;
}

namespace twin {

class CollectionScreen;

CollectionScreen* BuildCollectionScene(engine::World& world);

}  // namespace twin
