// bake_audio: synthesises every sound effect and music layer of the game into Ogg Vorbis files
// under <out>/sfx and <out>/music. With --preview <dir> it also writes WAV mixes of each
// biome's layers (day, dusk, night; two passes of the loop) for listening and level checks.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/bake_audio/audio_file.h"
#include "tools/bake_audio/effects.h"
#include "tools/bake_audio/music.h"

namespace fs = std::filesystem;

namespace {

constexpr float kMusicQuality = 0.3f;
constexpr float kEffectQuality = 0.3f;

// Held for one whole line of output, so lines from parallel workers never interleave. Report and
// Fail share it though they write to different streams.
std::mutex g_printMutex;
// Set by any worker and never cleared; main reads it after the joins to choose the exit code.
std::atomic<bool> g_failed{false};

void Report(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_printMutex);
    std::puts(line.c_str());
}

// Records the failure and returns, so the other jobs carry on and one run can report several bad
// files.
void Fail(const std::string& line) {
    g_failed = true;
    std::lock_guard<std::mutex> lock(g_printMutex);
    std::fprintf(stderr, "bake_audio: %s\n", line.c_str());
}

// Written beside the target and renamed, so a stopped bake never leaves half a file.
void Save(const fs::path& file, const bake::Track& track, int channels, float quality) {
    fs::path temp = file;
    // Appends to the whole name, so snow_day.ogg is first written as snow_day.ogg.part in the same
    // folder, which keeps the rename within one filesystem.
    temp += ".part";
    std::string error;
    if (!bake::WriteOgg(temp, track, channels, quality, error)) {
        Fail(error);
        return;
    }
    fs::rename(temp, file);
    char line[256];
    std::snprintf(line, sizeof line, "  %-24s %5.1f s  peak %6.1f dBFS  rms %6.1f dBFS  %6.1f KB",
                  file.filename().c_str(), track.seconds(), bake::GainToDb(track.Peak()),
                  bake::GainToDb(track.Rms()), double(fs::file_size(file)) / 1024.0);
    Report(line);
}

// The modulo starts the loop again at its first frame: three frames come out as 0 1 2 0 1 2, which
// puts the seam in the middle where it can be heard. An empty loop gives an empty track.
bake::Track Twice(const bake::Track& loop) {
    bake::Track out(loop.rate, loop.frames() * 2, false);
    for (size_t i = 0; i < out.frames(); ++i) {
        out.left[i] = loop.left[i % loop.frames()];
        out.right[i] = loop.right[i % loop.frames()];
    }
    return out;
}

// Relies on the layers standing in the order base, day, night, with at least those three present.
void Preview(const fs::path& dir, const bake::BiomeMusic& music) {
    for (const bake::MusicLayer& layer : music.layers) {
        std::string error;
        if (!bake::WriteWav(dir / (layer.name + ".wav"), layer.track, 2, error)) Fail(error);
    }
    const bake::Track& base = music.layers[0].track;
    struct Mix {
        const char* name;
        double day, night;
    } mixes[] = {{"day_mix", 1.0, 0.0}, {"dusk_mix", 0.5, 0.5}, {"night_mix", 0.0, 1.0}};
    for (const Mix& m : mixes) {
        // A fresh copy for each mix, or the day layer would still sound at night. Dusk adds half
        // of both layers to the full base.
        bake::Track mix = base;
        mix.Mix(music.layers[1].track, m.day);
        mix.Mix(music.layers[2].track, m.night);
        std::string error;
        fs::path file = dir / (music.biome + "_" + m.name + ".wav");
        if (!bake::WriteWav(file, Twice(mix), 2, error)) Fail(error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    fs::path preview;
    for (int i = 1; i < argc; ++i) {
        // As the last argument, --preview fails this test and, for its dash, the next one too, so
        // it ends at the usage text. A second plain path ends there as well, because out is
        // already set.
        if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc) {
            preview = argv[++i];
        } else if (argv[i][0] != '-' && out.empty()) {
            out = argv[i];
        } else {
            std::fprintf(stderr, "usage: bake_audio <out-dir> [--preview <dir>]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: bake_audio <out-dir> [--preview <dir>]\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(out / "sfx", ec);
    fs::create_directories(out / "music", ec);
    if (!preview.empty()) fs::create_directories(preview, ec);
    if (ec) {
        std::fprintf(stderr, "bake_audio: cannot create %s: %s\n", out.c_str(),
                     ec.message().c_str());
        return 1;
    }

    std::vector<std::function<void()>> jobs;
    for (auto make : {bake::SnowMusic, bake::DesertMusic, bake::ForestMusic}) {
        jobs.emplace_back([make, out, preview] {
            bake::BiomeMusic music = make();
            for (const bake::MusicLayer& layer : music.layers) {
                Save(out / "music" / (layer.name + ".ogg"), layer.track, 2, kMusicQuality);
            }
            if (!preview.empty()) Preview(preview, music);
        });
    }
    for (const std::string& name : bake::EffectNames()) {
        // Captured by copy, because the job runs on a worker after this loop and its name are
        // gone.
        jobs.emplace_back([name, out, preview] {
            bake::Effect effect = bake::MakeEffect(name);
            Save(out / "sfx" / (name + ".ogg"), effect.track, 1, kEffectQuality);
            if (!preview.empty()) {
                std::string error;
                bake::Track shown = effect.loop ? Twice(effect.track) : effect.track;
                if (!bake::WriteWav(preview / (name + ".wav"), shown, 1, error)) Fail(error);
            }
        });
    }

    // The slow jobs (music) first, spread over the cores.
    std::atomic<size_t> next{0};
    // hardware_concurrency may return 0 when the count is unknown, and then no job would run.
    unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            // Each atomic increment hands an index to one worker, so no job runs twice: with two
            // workers, jobs 0 and 1 start and whoever finishes first takes 2. The list is complete
            // before the threads start and is not changed afterwards, so it needs no lock.
            for (size_t j = next++; j < jobs.size(); j = next++)
                jobs[j]();
        });
    }
    for (auto& t : threads)
        t.join();
    return g_failed ? 1 : 0;
}
