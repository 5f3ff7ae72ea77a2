// Writing the baked sounds: Ogg Vorbis through libvorbisenc for the game, WAV for previews.
#pragma once

#include <filesystem>
#include <string>

#include "tools/bake_audio/dsp.h"

namespace bake {

// `channels` 1 writes the left channel only. Samples are clipped to full scale (the baker
// keeps them well below it). False with `error` set when the file cannot be written.
bool WriteOgg(const std::filesystem::path& file, const Track& track, int channels, float quality,
              std::string& error);
bool WriteWav(const std::filesystem::path& file, const Track& track, int channels,
              std::string& error);

}  // namespace bake
