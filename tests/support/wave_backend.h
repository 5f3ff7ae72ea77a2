// OpenAL Soft's wave backend for a test process: the device writes what it plays into a file in
// a scratch folder of the process, read back once the test has closed the device. The backend
// is chosen once per process, so the environment sets it before the first audio call; the
// folder lasts until the process ends.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace engine {
class AudioSource;
}

namespace twin_test {

// What the wave backend wrote: interleaved float frames.
struct Capture {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;

    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    float at(size_t frame, int channel) const {
        return samples[frame * size_t(channels) + size_t(channel)];
    }
    float Peak(int channel, size_t from = 0, size_t to = SIZE_MAX) const;
    double Rms(int channel, size_t from, size_t to) const;
    // The first frame where the channel rises above `threshold`; frames() when it never does.
    size_t Onset(int channel, float threshold = 1e-3f) const;
    // The shift of channel 1 against channel 0 (within ±range) that best lines up
    // `length` frames from `from`; 0 when they are in step.
    int BestLag(size_t from, size_t length, int range) const;
};

// Reads a RIFF file of 16-bit PCM or 32-bit float samples (plain or extensible format).
bool ReadCapture(const std::filesystem::path& file, Capture& out);

// The process's output through the wave backend, 44.1 kHz stereo float.
class WaveBackend : public ::testing::Environment {
public:
    // Registers one with GoogleTest, which owns it; call it at namespace scope, so it is set
    // before any test runs.
    static WaveBackend& Add(const std::string& prefix);

    // The scratch folder, for the test's own files too.
    const std::filesystem::path& Folder() const { return m_dir.Path(); }
    std::filesystem::path File() const { return Folder() / "out.wav"; }
    // What the device wrote; call it once the device is closed.
    bool Read(Capture& out) const { return ReadCapture(File(), out); }
    // Closes the device and reads what it wrote; a failure when the file cannot be read.
    Capture Close() const;

    void SetUp() override;

private:
    explicit WaveBackend(const std::string& prefix) : m_dir(prefix) {}

    TempDir m_dir;
};

// Calls `frame` every 5 ms of real time, the output's pace, until `source` has played `frames`
// of its clip (counting on round a loop) or `limit` calls have been made.
void PlayUntil(const engine::AudioSource& source, int frames, int limit,
               const std::function<void()>& frame);

}  // namespace twin_test
