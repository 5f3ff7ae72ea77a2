// `PostProccesingCheat`: on a camera with a post-processing layer, switches the layer to the
// console's "post" toggle when the camera starts. The toggle lasts for the run only.
#pragma once

#include "engine/core/component.h"

namespace twin {

class PostProccesingCheat : public engine::ComponentOf<PostProccesingCheat> {
public:
    static bool post_procces_enabled;

    void Start() override;
};

}  // namespace twin
