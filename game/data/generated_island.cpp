/*
 * Holds the event's single definition, shared by everyone who subscribes or raises.
 */
#include "game/data/generated_island.h"

namespace twin {

engine::Event<const GeneratedIsland&> GeneratedIsland::OnIslandGenerated;

}  // namespace twin
