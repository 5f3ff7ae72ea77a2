// `SplitLine`: the thin line between the two split views. It fades out while the views merge and
// stays hidden while the single centre camera shows the island. On a UI image; refers to the rig.
// It also lies along the seam: upright between side-by-side views, level between stacked ones.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace twin {

class CameraControl;

class SplitLine : public engine::ComponentOf<SplitLine> {
public:
    engine::Ref<CameraControl> control;
    float alpha = 0.6f;  // while the views are fully split
    float thickness = 3;   // canvas units across the seam
    bool fades = true;     // false: someone else drives the alpha (the merge flash)

    void LateUpdate() override;
};

}  // namespace twin
