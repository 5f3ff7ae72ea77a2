/*
 * Ignores scores and achievements alike, so repeated reports change nothing.
 */
#include "game/services/wrap_game_services.h"

namespace twin {

void WrapGameServices::ReportScore(int64_t, std::string_view) {}
void WrapGameServices::UnlockAchievement(std::string_view) {}

}  // namespace twin
