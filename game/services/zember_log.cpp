/*
 * Forwards to the engine's debug level, testing `on` at every call.
 */
#include "game/services/zember_log.h"

#include "engine/core/log.h"

namespace twin {

bool ZemberLog::on = false;

void ZemberLog::Log(std::string_view message) {
    if (on) engine::Log::Debug(message);
}

}  // namespace twin
