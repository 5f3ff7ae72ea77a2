// `Breeze`: a short trail that wanders around a centre the wind carries, lives a few trail
// lengths, stands still for the last one so the trail drains, and starts again elsewhere. The
// trail renderer is on its object; the wind manager owns the breeze objects.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class TrailRenderer;
}

namespace twin {

class Breeze : public engine::ComponentOf<Breeze> {
public:
    float noise_scale = 2;
    float noise_speed = 0.5f;
    float offset = 0;
    glm::vec3 noise_pos{0.0f};  // its own drift, units per second
    glm::vec3 my_pos{0.0f};     // the centre it wanders around; the wind moves it
    engine::Ref<engine::TrailRenderer> tr;
    float life_time_left = 1;  // seconds

    // A new life of two to four trail lengths somewhere within 50 of the origin, trail cleared.
    void Reset();
    void Update() override;

private:
    float TrailTime() const;
    void Step();
};

}  // namespace twin
