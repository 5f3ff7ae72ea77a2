/*
 * Applies a shared flag once, at start; changing it later does not by itself update layers already
 * started.
 */
#include "game/debug/post_proccesing_cheat.h"

#include "engine/core/game_object.h"
#include "engine/render/post_process_layer.h"

namespace twin {

bool PostProccesingCheat::post_procces_enabled = false;

void PostProccesingCheat::Start() {
    if (auto* layer = GetComponent<engine::PostProcessLayer>())
        layer->SetEnabled(post_procces_enabled);
}

}  // namespace twin
