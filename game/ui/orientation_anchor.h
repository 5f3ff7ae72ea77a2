// `OrientationAnchor`: two placements of one UI rectangle, for screens wider than tall and for
// screens taller than wide, applied every frame so that a phone turned mid-level lays out right.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace twin {

class OrientationAnchor : public engine::ComponentOf<OrientationAnchor> {
public:
    struct Place {
        glm::vec2 anchor{0.5f};  // fractions of the parent, also the pivot's anchor point
        glm::vec2 pivot{0.5f};
        glm::vec2 position{0.0f};
    };
    Place wide;
    Place tall;

    void LateUpdate() override;
};

}  // namespace twin
