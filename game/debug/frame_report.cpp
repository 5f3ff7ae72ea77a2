/*
 * Gathers per-frame figures and condenses them into one line of text. Add counts every frame but
 * stores time, draw calls and triangles only for frames flagged as play screen, so the three lists
 * stay the same length. Memory is sampled on other screens too. Text ranks copies of the lists, so
 * it can be called at any point without disturbing them, while the static screen tests read only
 * live game state.
 */
#include "game/debug/frame_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/platform/process_memory.h"
#include "game/data/input_toggler.h"
#include "game/meta/challenge_map.h"
#include "game/meta/collection_screen.h"
#include "game/meta/unlock_screen.h"
#include "game/play/game_manager.h"

namespace twin {
namespace {

// The value at rank q (0..1) of the sorted values, nearest rank.
template <class T>
T Rank(std::vector<T> values, double q) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Adding just under one before truncating rounds q × n up: 5 values at 0.5 give 3.499999, so
    // rank 3 and index 2. The clamp keeps a q of 0 on the first value.
    size_t i = static_cast<size_t>(q * static_cast<double>(n) + 0.999999);
    i = std::clamp<size_t>(i, 1, n) - 1;
    return values[i];
}

}  // namespace

void FrameReport::Add(bool onPlayScreen, double seconds, int drawCalls, int64_t triangles) {
    ++m_frames;
    const auto now = std::chrono::steady_clock::now();
    // The first frame samples whatever the clock says, since m_lastSample holds no real time yet.
    if (m_frames == 1 || now - m_lastSample >= std::chrono::seconds(1)) {
        m_lastSample = now;
        SampleMemory();
    }
    if (!onPlayScreen) return;
    m_seconds.push_back(seconds);
    m_drawCalls.push_back(drawCalls);
    m_triangles.push_back(triangles);
}

bool FrameReport::OnPlayScreen() {
    GameManager* gm = GameManager::Instance();
    return gm && InputToggler::Allow_input() && gm->UserControlAllowed() &&
           gm->DifferencesLeft() > 0;
}

bool FrameReport::OnJourneyScreen() {
    engine::World* w = engine::World::Current();
    if (!w || !InputToggler::Allow_input()) return false;
    return w->FindObjectOfType<ChallengeMap>() || w->FindObjectOfType<CollectionScreen>() ||
           w->FindObjectOfType<UnlockScreen>();
}

void FrameReport::SampleMemory() {
    m_peakAnonymousMb = std::max(m_peakAnonymousMb, engine::ProcessMemory::Read().anonymousMb);
}

std::string FrameReport::Text() const {
    const engine::ProcessMemory now = engine::ProcessMemory::Read();
    const double peakMb = now.peakResidentMb;
    // A fresh reading covers growth since the last sample.
    const double anonymousMb = std::max(m_peakAnonymousMb, now.anonymousMb);
    char line[360];
    std::snprintf(line, sizeof line,
                  "stats: %zu of %d frames on the play screen: frame median %.2f ms, p95 %.2f ms; "
                  "draw calls median %d, triangles median %lld; peak memory %.1f MB, anonymous "
                  "%.1f MB",
                  m_seconds.size(), m_frames, Rank(m_seconds, 0.5) * 1000.0,
                  Rank(m_seconds, 0.95) * 1000.0, Rank(m_drawCalls, 0.5),
                  static_cast<long long>(Rank(m_triangles, 0.5)), peakMb, anonymousMb);
    return line;
}

}  // namespace twin
