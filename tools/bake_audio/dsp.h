// Signal building blocks of the audio baker: a seeded random source, a stereo track that can
// wrap around (for loops), envelopes, oscillators, filters and a reverb. Everything is
// deterministic: the same code gives the same files on every machine.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace bake {

constexpr double kPi = 3.14159265358979323846;

// xorshift64*: small, fast and the same everywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 2685821657736338717ull;
    }
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double Bipolar() { return 2.0 * Uniform() - 1.0; }

private:
    uint64_t m_state;
};

// The frequency of a MIDI note; 69 is A4 at 440 Hz.
double Hz(int midi);

// A stereo buffer of float samples. A wrapping track is a loop: what is written past its end
// continues at its start, so notes and tails cross the seam without a cut.
struct Track {
    Track(int rate, size_t frames, bool wrap)
        : rate(rate), wrap(wrap), left(frames), right(frames) {}
    int rate;
    bool wrap;
    std::vector<float> left, right;

    size_t frames() const { return left.size(); }
    double seconds() const { return double(frames()) / rate; }
    // Adds a mono value at `frame` with an equal-power pan in -1..1.
    void Add(long frame, double value, double pan = 0.0);
    void AddStereo(long frame, double l, double r);
    void Mix(const Track& other, double gain);
    void Scale(double gain);
    double Peak() const;
    // Root mean square over both channels, in linear units.
    double Rms() const;
};

// Gains of an equal-power pan.
inline void PanGains(double pan, double& l, double& r) {
    double a = (pan + 1.0) * 0.25 * kPi;
    l = std::cos(a);
    r = std::sin(a);
}

// Raised-cosine attack, hold, exponential decay (none when `decayTime` is 0), raised-cosine
// release from `length` on.
struct EnvelopeShape {
    double attack = 0;
    double decayTime = 0;
    double length = 0;
    double release = 0;
};
double Envelope(double t, const EnvelopeShape& shape);
// 0..1 raised-cosine rise over `time` seconds.
double SoftRise(double t, double time);

// A sine that advances by recursion (two multiplies per sample), exact enough for seconds.
class SineOsc {
public:
    SineOsc(double hz, int rate, double phase = 0.0);
    // sin(phase), then one step further at every call.
    double Next() {
        double out = m_y1;
        double y = m_k * m_y1 - m_y2;
        m_y2 = m_y1;
        m_y1 = y;
        return out;
    }

private:
    double m_k, m_y1, m_y2;
};

// One cycle of a harmonic timbre, read with linear interpolation. Harmonics that would fold
// above Nyquist for the given frequency are left out when the table is made.
class Wavetable {
public:
    // amplitudes[n] is the level of harmonic n+1.
    Wavetable(const std::vector<double>& amplitudes, double hz, int rate);
    double At(double phase) const;  // phase in cycles
private:
    std::vector<float> m_table;
};

// Biquad filters (RBJ cookbook), one channel.
class Biquad {
public:
    static Biquad LowPass(double hz, double q, int rate);
    static Biquad HighPass(double hz, double q, int rate);
    static Biquad BandPass(double hz, double q, int rate);
    void SetLowPass(double hz, double q, int rate);
    void SetBandPass(double hz, double q, int rate);
    double Process(double x) {
        double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// Runs a per-sample process over a track. On a wrapping track it runs the loop twice and keeps
// the second pass, so the state at the seam is the steady state and the loop stays seamless.
template <class Process>
void ProcessTrack(Track& track, Process&& process) {
    size_t n = track.frames();
    if (!track.wrap) {
        for (size_t i = 0; i < n; ++i)
            process(track.left[i], track.right[i], i);
        return;
    }
    std::vector<float> l = track.left, r = track.right;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            float a = l[i], b = r[i];
            process(a, b, i);
            if (pass == 1) {
                track.left[i] = a;
                track.right[i] = b;
            }
        }
    }
}

// A gentle stereo hall (parallel combs into allpasses), mixed in at `wet`.
struct Hall {
    double wet = 0;
    double roomSize = 0.8;
    double damping = 0.4;
};
void Reverb(Track& track, const Hall& hall);
// Low-pass both channels.
void LowPassTrack(Track& track, double hz, double q = 0.707);
void HighPassTrack(Track& track, double hz, double q = 0.707);

// Scales to an RMS level in dBFS, then lower if needed so the peak stays at or below
// `peakDb`. Returns the gain applied.
double Normalize(Track& track, double rmsDb, double peakDb);

// Gentle fade-in and fade-out of a one-shot's ends (never on loops).
void FadeEnds(Track& track, double inSeconds, double outSeconds);

inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double GainToDb(double g) {
    return g > 0 ? 20.0 * std::log10(g) : -200.0;
}

}  // namespace bake
