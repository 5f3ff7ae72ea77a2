/*
 * Moves the island vertically through coroutines. GoIn and GoOut each start a routine that plays
 * its sound, if one is set, and then awaits Move. Move writes the height, and is_in turns true
 * only after the inward move has finished.
 */
#include "game/generation/island_movement.h"

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "game/audio/audio_player.h"
#include "game/services/zember_log.h"

namespace twin {

void IslandMovement::Start() {
    transform().SetPosition(glm::vec3(0.0f, bottom_Y, 0.0f));
}

void IslandMovement::GoIn() {
    StartRoutine(OnIn());
}

void IslandMovement::GoOut() {
    is_in = false;
    StartRoutine(OnOut());
}

engine::Routine IslandMovement::OnIn() {
    ZemberLog::Log("OnIn");
    if (!entering_sound.empty()) AudioPlayer::PlayAudio(entering_sound);
    co_await Move(bottom_Y, center_Y);
    is_in = true;
}

engine::Routine IslandMovement::OnOut() {
    // Cleared here as well as in GoOut, because this routine can also be awaited directly.
    is_in = false;
    ZemberLog::Log("OnOut");
    if (!leaving_sound.empty()) AudioPlayer::PlayAudio(leaving_sound);
    co_await Move(center_Y, top_Y);
}

// A curve value v becomes the height from + (to - from) * v: going from -30 to 0, 0.5 gives -15
// and 1.1 gives 3.
engine::Routine IslandMovement::Move(float from, float to) {
    auto place = [this](float y) {
        glm::vec3 p = transform().position();
        p.y = y;
        transform().SetPosition(p);
    };
    // The negated test also catches a NaN duration.
    if (!(duration > 0.0f)) {
        // No time to move in: land where the curve ends.
        place(from + (to - from) * curve.Evaluate(1.0f));
        co_return;
    }
    // Not clamped: an overshooting curve carries the island past its mark and back.
    co_await engine::Tween({.duration = duration}, curve,
                           [&](float v) { place(from + (to - from) * v); });
}

}  // namespace twin
