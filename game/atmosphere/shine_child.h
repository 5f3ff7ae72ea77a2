// `ShineChild`: the visible part of a light shaft, sliding along its length by the intensity
// its `Shine` writes, with a slow bob of its own. The shaft's mesh sits on its object.
#pragma once

#include "engine/core/component.h"

namespace twin {

class ShineChild : public engine::ComponentOf<ShineChild> {
public:
    float intensity = 0;  // written by the parent `Shine`
    float t_offset = 0;
    float amp = 1;
    float freq = 1;

    void Start() override;
    void Update() override;
};

}  // namespace twin
