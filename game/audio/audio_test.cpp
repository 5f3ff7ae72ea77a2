/*
 * Plays the id field once, without delay, and drops the returned source.
 */
#include "game/audio/audio_test.h"

#include "game/audio/audio_player.h"

namespace twin {

void AudioTest::PlayAudio() {
    AudioPlayer::PlayAudio(EsteNombreDeAudio_es_super_largo_a_propósito);
}

}  // namespace twin
