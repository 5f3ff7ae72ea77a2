// `LimitCamera`: keeps its object inside a sphere around the world origin, after every other
// update of the frame moved it. Owns nothing.
#pragma once

#include "engine/core/component.h"

namespace twin {

class LimitCamera : public engine::ComponentOf<LimitCamera> {
public:
    float radius = 10;

    void LateUpdate() override;
};

}  // namespace twin
