// `FrameReport`: what `--stats` prints at exit: median and 95th percentile frame time, draw
// calls and triangles over the frames of the play screen (the level intro and the end screen
// left out), and the process's peak memory, all of it and its anonymous part (sampled about once
// a second). Owned by main; fed once per frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace twin {

class FrameReport {
public:
    // One finished frame; frames not on the play screen only count towards the total.
    void Add(bool onPlayScreen, double seconds, int drawCalls, int64_t triangles);
    // The report's text, one line.
    std::string Text() const;
    // True while the player can look and tap on an island with differences left.
    static bool OnPlayScreen();
    // True while the map, the collection or the unlock screen is up and takes input.
    static bool OnJourneyScreen();

private:
    std::vector<double> m_seconds;
    std::vector<int> m_drawCalls;
    std::vector<int64_t> m_triangles;
    int m_frames = 0;
    std::chrono::steady_clock::time_point m_lastSample;
    double m_peakAnonymousMb = 0.0;

    void SampleMemory();
};

}  // namespace twin
