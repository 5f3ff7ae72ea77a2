// `ThunderManager`: the lightning of the weather object. Here only the call the weather makes;
// the strikes themselves (bolt, flash, light) are built beside the clouds and the wind.
#pragma once

#include "engine/core/component.h"

namespace twin {

class ThunderManager : public engine::ComponentOf<ThunderManager> {
public:
    // Starts a strike unless one is running.
    void DoThunder();
    // Calls received so far (what the weather asked for).
    int requests = 0;
};

}  // namespace twin
