// Helpers for the audio tests: a scratch folder, WAV fixtures written on the fly, and the
// reader for the file OpenAL Soft's `wave` backend writes, with the checks made on it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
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

// Points OpenAL Soft at its wave backend; call before the process's first audio call.
// The output is 44.1 kHz stereo float, written to `file`.
inline void UseWaveBackend(const fs::path& folder, const fs::path& file) {
    fs::create_directories(folder);
    fs::path conf = folder / "alsoft.conf";
    std::ofstream out(conf);
    out << "[general]\nfrequency=44100\nchannels=stereo\nsample-type=float32\n"
        << "[wave]\nfile=" << file.string() << "\n";
    out.close();
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
}

// What the wave backend wrote: interleaved float frames.
struct Capture {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;

    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    float at(size_t frame, int channel) const {
        return samples[frame * size_t(channels) + size_t(channel)];
    }
    float Peak(int channel, size_t from = 0, size_t to = SIZE_MAX) const {
        float peak = 0.0f;
        for (size_t i = from; i < std::min(to, frames()); ++i)
            peak = std::max(peak, std::fabs(at(i, channel)));
        return peak;
    }
    double Rms(int channel, size_t from, size_t to) const {
        double sum = 0.0;
        size_t n = 0;
        for (size_t i = from; i < std::min(to, frames()); ++i, ++n)
            sum += double(at(i, channel)) * double(at(i, channel));
        return n ? std::sqrt(sum / double(n)) : 0.0;
    }
    // The first frame where the channel rises above `threshold`; frames() when it never does.
    size_t Onset(int channel, float threshold = 1e-3f) const {
        for (size_t i = 0; i < frames(); ++i) {
            if (std::fabs(at(i, channel)) > threshold) return i;
        }
        return frames();
    }
    // The shift of channel 1 against channel 0 (within ±range) that best lines up
    // `length` frames from `from`; 0 when they are in step.
    int BestLag(size_t from, size_t length, int range) const {
        double best = -1.0;
        int bestLag = range + 1;
        for (int lag = -range; lag <= range; ++lag) {
            double sum = 0.0;
            for (size_t i = from; i < from + length; ++i) {
                long j = long(i) + lag;
                if (j < 0 || size_t(j) >= frames()) continue;
                sum += double(at(i, 0)) * double(at(size_t(j), 1));
            }
            if (sum > best) {
                best = sum;
                bestLag = lag;
            }
        }
        return bestLag;
    }
};

// Reads a RIFF file of 16-bit PCM or 32-bit float samples (plain or extensible format).
inline bool ReadCapture(const fs::path& file, Capture& out) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0) return false;
    auto u16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, &data[at], 2);
        return v;
    };
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, &data[at], 4);
        return v;
    };
    int format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= data.size();) {
        std::string id(&data[at], 4);
        size_t size = u32(at + 4);
        size_t body = at + 8;
        if (id == "fmt ") {
            format = u16(body);
            out.channels = u16(body + 2);
            out.rate = int(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE && size >= 26) format = u16(body + 24);  // sub-format GUID
        } else if (id == "data") {
            // A file whose writer was stopped early may claim more than it holds.
            size = std::min(size, data.size() - body);
            if (format == 3 && bits == 32) {
                out.samples.resize(size / 4);
                std::memcpy(out.samples.data(), &data[body], out.samples.size() * 4);
            } else if (format == 1 && bits == 16) {
                out.samples.resize(size / 2);
                for (size_t i = 0; i < out.samples.size(); ++i) {
                    int16_t v;
                    std::memcpy(&v, &data[body + 2 * i], 2);
                    out.samples[i] = float(v) / 32768.0f;
                }
            } else {
                return false;
            }
            return out.channels > 0;
        }
        at = body + size + (size & 1);
    }
    return false;
}

}  // namespace audio_test
