// `DayNightCycle`: the sky of a scene. For now it only holds the `space` flag (the space look
// that a level's end turns off); the single instance registers itself while enabled.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace twin {

class DayNightCycle : public engine::ComponentOf<DayNightCycle> {
public:
    bool space = false;
    float thunder_ratio = 0;  // blend toward the lightning flash, written by the thunder

    static DayNightCycle* Instance() { return m_instance.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Ref<DayNightCycle> m_instance;
};

}  // namespace twin
