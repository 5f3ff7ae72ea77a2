/*
 * Publishes the most recently enabled object; disabling an older one leaves the newer registered.
 */
#include "game/atmosphere/day_night_cycle.h"

namespace twin {

engine::Ref<DayNightCycle> DayNightCycle::m_instance;

void DayNightCycle::OnEnable() {
    m_instance = this;
}

void DayNightCycle::OnDisable() {
    if (m_instance.Get() == this) m_instance.Reset();
}

}  // namespace twin
