// `SplitLine`: the thin line between the two split views. It fades out while the views merge and
// stays hidden while the single centre camera shows the island. On a UI image; refers to the rig.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace twin {

class CameraControl;

class SplitLine : public engine::ComponentOf<SplitLine> {
public:
    engine::Ref<CameraControl> control;
    float alpha = 0.6f;  // while the views are fully split

    void LateUpdate() override;
};

}  // namespace twin
