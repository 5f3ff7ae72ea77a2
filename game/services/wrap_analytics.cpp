/*
 * Discards each event name, so logging has no effect.
 */
#include "game/services/wrap_analytics.h"

namespace twin {

void WrapAnalytics::LogEvent(std::string_view) {}

}  // namespace twin
