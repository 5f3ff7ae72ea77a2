#include "game/atmosphere/thunder_manager.h"

namespace twin {

void ThunderManager::DoThunder() {
    ++requests;
}

}  // namespace twin
