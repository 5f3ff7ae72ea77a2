// `IslandMovement`: flies the island up from below into the view at the start of a level and on
// up out of view at its end, eased by an authored curve. A component on the island object; it
// moves that object and owns nothing.
#pragma once

#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace twin {

class IslandMovement : public engine::ComponentOf<IslandMovement> {
public:
    engine::AnimationCurve curve;  // over 0..1, both movements; may overshoot
    float duration = 2;
    float top_Y = 30;      // above the view
    float center_Y = 0;    // the play position
    float bottom_Y = -30;  // below the view
    bool is_in = false;    // true once in; false from the moment it starts to leave
    std::string entering_sound;
    std::string leaving_sound;

    void GoIn();
    void GoOut();
    // The level loop also runs these directly and waits for them.
    engine::Routine OnIn();
    engine::Routine OnOut();

    void Start() override;

private:
    engine::Routine Move(float from, float to);
};

}  // namespace twin
