// Helpers for the audio tests: a scratch folder and WAV fixtures written on the fly. What the
// wave backend writes is read by tests/support/wave_backend.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/temp_dir.h"

namespace audio_test {

namespace fs = std::filesystem;

using TempDir = twin_test::TempDir;

inline void Put16(std::ofstream& out, uint16_t v) {
    out.write(reinterpret_cast<const char*>(&v), 2);
}
inline void Put32(std::ofstream& out, uint32_t v) {
    out.write(reinterpret_cast<const char*>(&v), 4);
}

// A 16-bit PCM WAV file (interleaved when stereo).
inline void WriteWav(const fs::path& file, const std::vector<int16_t>& samples, int channels,
                     int rate) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    uint32_t bytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, uint16_t(channels));
    Put32(out, uint32_t(rate));
    Put32(out, uint32_t(rate * channels * 2));
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// Reproducible white noise at the given amplitude.
inline std::vector<int16_t> Noise(int frames, uint32_t seed, int amplitude = 12000) {
    std::vector<int16_t> out(static_cast<size_t>(frames));
    uint32_t x = seed * 2654435761u + 1u;
    for (auto& s : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s = int16_t(int(x % uint32_t(2 * amplitude + 1)) - amplitude);
    }
    return out;
}

// A stereo clip carrying `mono` on one side only.
inline std::vector<int16_t> OneSide(const std::vector<int16_t>& mono, bool left) {
    std::vector<int16_t> out(mono.size() * 2, 0);
    for (size_t i = 0; i < mono.size(); ++i)
        out[2 * i + (left ? 0 : 1)] = mono[i];
    return out;
}

// clips/left.wav and clips/right.wav under `folder`: one quarter second of the same noise, one
// on each side, so that what each channel of the output carries tells the two layers apart.
inline void WriteLeftAndRightNoise(const fs::path& folder, uint32_t seed, int rate) {
    const std::vector<int16_t> noise = Noise(rate / 4, seed);
    WriteWav(folder / "clips/left.wav", OneSide(noise, true), 2, rate);
    WriteWav(folder / "clips/right.wav", OneSide(noise, false), 2, rate);
}

}  // namespace audio_test
