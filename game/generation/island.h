// `Island`: the runtime record of the generated island, on the island object beside its
// generator: the differences still to find and those found, the placed copies, radius, bounds,
// palette and biome. It refers to the copies; the generator's container owns them.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/data/biome.h"

namespace twin {

class IslandColorPalette;
class WorldObject;

class Island : public engine::ComponentOf<Island> {
public:
    std::vector<engine::Ref<WorldObject>> differences;  // still to find, in selection order
    std::vector<engine::Ref<WorldObject>> found;
    std::vector<engine::Ref<WorldObject>> objects;  // every copy kept, in placement order
    float radius = 0;
    engine::Bounds bounds;  // centre relative to the island's position
    std::shared_ptr<IslandColorPalette> palette;
    Biome biome = Biome::none;
};

}  // namespace twin
