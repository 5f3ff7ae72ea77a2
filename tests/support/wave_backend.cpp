/*
 * Sends OpenAL Soft's output to a file and measures the sound found there. SetUp writes the
 * configuration and the environment variables before the device first opens, PlayUntil lets real
 * time pass while a source plays, and Close shuts the device down and parses the file into a
 * Capture. The Capture methods then work on frame numbers, with the samples of the channels
 * interleaved.
 */
#include "tests/support/wave_backend.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"

namespace twin_test {

float Capture::Peak(int channel, size_t from, size_t to) const {
    float peak = 0.0f;
    // Clamping to frames() lets the default end of SIZE_MAX mean the whole capture; an empty range
    // gives 0.
    for (size_t i = from; i < std::min(to, frames()); ++i)
        peak = std::max(peak, std::fabs(at(i, channel)));
    return peak;
}

double Capture::Rms(int channel, size_t from, size_t to) const {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = from; i < std::min(to, frames()); ++i, ++n)
        sum += double(at(i, channel)) * double(at(i, channel));
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

size_t Capture::Onset(int channel, float threshold) const {
    for (size_t i = 0; i < frames(); ++i) {
        if (std::fabs(at(i, channel)) > threshold) return i;
    }
    return frames();
}

int Capture::BestLag(size_t from, size_t length, int range) const {
    double best = -1.0;
    // This out-of-range value comes back when no shift scores above -1, as with strongly opposed
    // channels. Silence scores 0 at every shift, and since only a greater sum replaces the best,
    // it returns -range.
    int bestLag = range + 1;
    for (int lag = -range; lag <= range; ++lag) {
        double sum = 0.0;
        for (size_t i = from; i < from + length; ++i) {
            long j = long(i) + lag;
            // Only the shifted index is checked: the caller must keep from + length within
            // frames() and supply at least two channels. Pairs that fall outside the capture add
            // nothing to the sum.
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

bool ReadCapture(const std::filesystem::path& file, Capture& out) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the data empty and is turned away here too. The
    // chunks start after these 12 bytes.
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
    // The format chunk has to come before the data chunk; otherwise these zeros match neither
    // sample layout and the read fails.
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
                // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1, the same
                // scale as the float samples.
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
        // RIFF pads chunks to an even length without counting the pad byte: a chunk at 12 with 5
        // bytes has its body at 20 and its successor at 26, not 25.
        at = body + size + (size & 1);
    }
    return false;
}

WaveBackend& WaveBackend::Add(const std::string& prefix) {
    auto* backend = new WaveBackend(prefix);
    ::testing::AddGlobalTestEnvironment(backend);
    return *backend;
}

Capture WaveBackend::Close() const {
    // The shutdown comes first so that the writer has finished with the file before it is read. A
    // failed read marks the test as failed but still returns the capture, so callers go on
    // running.
    engine::AudioDevice::Shutdown();
    Capture capture;
    EXPECT_TRUE(Read(capture)) << File();
    return capture;
}

void WaveBackend::SetUp() {
    const std::filesystem::path conf = Folder() / "alsoft.conf";
    std::ofstream out(conf);
    out << "[general]\nfrequency=44100\nchannels=stereo\nsample-type=float32\n"
        << "[wave]\nfile=" << File().string() << "\n";
    // Closing flushes the text to disk before the library is pointed at it. The setenv calls
    // overwrite any values already in the environment.
    out.close();
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
}

void PlayUntil(const engine::AudioSource& source, int frames, int limit,
               const std::function<void()>& frame) {
    int played = 0, last = source.timeSamples();
    for (int i = 0; i < limit && played < frames; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frame();
        const int now = source.timeSamples();
        // A position behind the last one means the clip looped: from 900 to 50 in a clip of 1000
        // counts 50 + 1000 - 900 = 150. More than one loop between two polls would be counted
        // short.
        played += now >= last ? now - last : now + source.clip()->samples() - last;
        last = now;
    }
}

}  // namespace twin_test
