// `GeneratedIsland`: what the generator tells its listeners about the island it has just
// finished, measured once so that the camera, the pins and the weather need not reach into the
// generator. The event lives here, on the floor every listener can see.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/data/biome.h"

namespace twin {

struct GeneratedIsland {
    // The island's object, to follow; null when the generator had no record to measure.
    engine::Ref<engine::GameObject> island;
    // The box of every visible part, its centre relative to the island's position.
    glm::vec3 boundsCenter{0.0f};
    glm::vec3 boundsExtents{0.0f};
    // The farthest any part reaches from the island's vertical axis, which it turns about.
    float reach = 0;
    float radius = 0;  // the level's radius
    Biome biome = Biome::none;

    // Raised once per completed generation; also reachable as IslandGenerator::OnIslandGenerated.
    static engine::Event<const GeneratedIsland&> OnIslandGenerated;
};

}  // namespace twin
