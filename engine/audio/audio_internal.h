// Shared by the audio files only: the registries that let the device release every OpenAL
// object before it closes, and a mixer change reach the sources on its groups.
#pragma once

#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

namespace detail {

std::vector<AudioSource*>& LiveAudioSources();
std::vector<AudioClip*>& LiveAudioClips();
// OpenAL source names generated and not yet deleted.
int& LiveAlSources();

// Releases the OpenAL objects of every clip and source (the device is about to close).
void ReleaseAudioObjects();
// Logs a failed OpenAL call once per place; true when the call succeeded.
bool AlCheck(const char* where);

}  // namespace detail
}  // namespace engine
