// `RowLayout`: spaces the active children of its rectangle evenly along one row, centred, each
// frame, so that a control hidden on one device (vibration, gyroscope) leaves no gap.
#pragma once

#include "engine/core/component.h"

namespace twin {

class RowLayout : public engine::ComponentOf<RowLayout> {
public:
    float spacing = 140.0f;  // canvas units between the centres of neighbours

    void LateUpdate() override;
};

}  // namespace twin
