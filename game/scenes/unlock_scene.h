// The "Unlock" scene: the landmark just won rising on its pedestal under a halo, with its name,
// description, land and the rewards, and the buttons that lead on.
#pragma once

namespace engine {
class World;
}

namespace twin {

class UnlockScreen;

UnlockScreen* BuildUnlockScene(engine::World& world);

}  // namespace twin
