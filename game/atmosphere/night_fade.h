// `NightFade`: shows a drawable of the sky (stars, aurora) only at night: its material's alpha
// follows the day level of the `DayNightCycle`, and the drawable is switched off while it
// would be invisible, so the day sky costs nothing for it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Drawable;
}

namespace twin {

class NightFade : public engine::ComponentOf<NightFade> {
public:
    engine::Ref<engine::Drawable> target;  // null: the first drawable on the object
    float alpha = 1.0f;                    // the material's alpha in full night
    // The night (1 - day level) at which it starts to show and at which it is fully shown.
    float showFrom = 0.35f;
    float showFull = 0.85f;

    // The share of `alpha` shown at a day level.
    float Visibility(float dayLevel) const;

    void LateUpdate() override;
};

}  // namespace twin
