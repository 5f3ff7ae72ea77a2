// `NodeState`: where a quest stands on the map, derived at every visit from the saves.
#pragma once

namespace twin {

enum class NodeState { locked = 0, unlocked_closed = 1, unlocked_open = 2, completed = 3 };

}  // namespace twin
