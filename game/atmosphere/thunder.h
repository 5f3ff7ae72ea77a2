// `Thunder`: one lightning bolt, a line that steps downward with a little jitter. The line
// renderer is on the same object; the bolt's points belong to it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class LineRenderer;
}

namespace twin {

class Thunder : public engine::ComponentOf<Thunder> {
public:
    engine::Ref<engine::LineRenderer> line;  // found on the object when unset
    float sep = 1;                           // drop between two points
    int point_count = 32;

    // Gives the line `point_count` points, each `sep` below the last, jittered in x and z.
    void DoThunder();
};

}  // namespace twin
