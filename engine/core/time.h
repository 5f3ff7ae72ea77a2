// Frame clocks: real time, game time (scaled), and the fixed physics step.
// The world owns one instance and advances it once per frame.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0.0f;          // game delta of this frame (real delta × time scale)
    float unscaledDeltaTime = 0.0f;  // real delta of this frame, capped
    float timeScale = 1.0f;
    double time = 0.0;                 // game seconds since start, sampled once per frame
    double realtimeSinceStartup = 0.0; // real seconds since start, sampled once per frame
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on the real delta of one frame
    double fixedTime = 0.0;  // game time reached by the fixed steps
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
