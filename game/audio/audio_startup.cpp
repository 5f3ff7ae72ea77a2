/*
 * Loads the library before creating the player, because the player is copied from the library's
 * template, and returns only whether a library exists.
 */
#include "game/audio/audio_startup.h"

#include "game/audio/audio_library.h"
#include "game/audio/audio_player.h"
#include "game/audio/mute_on_pause.h"

namespace twin {

bool AudioStartup() {
    if (!AudioLibrary::Instance()) AudioLibrary::LoadAsset();
    AudioPlayer::CreateInstance();
    MuteOnPause::Create();
    return AudioLibrary::Instance() != nullptr;
}

}  // namespace twin
