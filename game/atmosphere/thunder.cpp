/*
 * Rebuilds the bolt's points from scratch on each call and hands them to the line renderer in one
 * go.
 */
#include "game/atmosphere/thunder.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/line_renderer.h"

namespace twin {

void Thunder::DoThunder() {
    if (!line) line = GetComponent<engine::LineRenderer>();
    if (!line) return;
    // A negative count becomes 0, since the cast to size_t would turn it into a huge size.
    std::vector<glm::vec3> points(static_cast<size_t>(std::max(point_count, 0)));
    for (size_t i = 0; i < points.size(); ++i) {
        const float x = engine::Random::Value();
        const float z = engine::Random::Value();
        // With sep 1, the default 32 points run from y = 0 down to -31.
        points[i] = glm::vec3(x, -sep * static_cast<float>(i), z);
    }
    line->SetPositions(std::move(points));
}

}  // namespace twin
