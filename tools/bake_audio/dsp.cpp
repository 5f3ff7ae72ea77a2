/*
 * Does the sample arithmetic behind the baked sounds. Voices are summed into a Track through Add
 * and AddStereo; filters and the reverb then run over the filled buffer by way of ProcessTrack,
 * and Normalize or FadeEnds set its level and edges. Filters, combs and oscillators carry state
 * from one sample to the next, so samples must be fed in order and the two channels need separate
 * instances. Sums are worked out in double and stored as float.
 */
#include "tools/bake_audio/dsp.h"

#include <algorithm>

namespace bake {

// Twelve notes double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
double Hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// At pan 0 both gains are about 0.7071, so a value of 1 is stored as 0.7071 on each side and keeps
// the power of a hard-panned one.
void Track::Add(long frame, double value, double pan) {
    double l, r;
    PanGains(pan, l, r);
    AddStereo(frame, value * l, value * r);
}

void Track::AddStereo(long frame, double l, double r) {
    long n = long(frames());
    // On a loop of 10 frames, frame 12 lands on 2. In C++ -3 % 10 is -3, so n is added to reach 7.
    // A loop needs at least one frame for the remainder to exist. On a one-shot, frames outside
    // the buffer are dropped, so a voice may run past the end.
    if (wrap) {
        frame %= n;
        if (frame < 0) frame += n;
    } else if (frame < 0 || frame >= n) {
        return;
    }
    left[size_t(frame)] += float(l);
    right[size_t(frame)] += float(r);
}

void Track::Mix(const Track& other, double gain) {
    // Both tracks are read from frame 0 up to the shorter length; a longer `other` is cut there,
    // even when this track is a loop.
    size_t n = std::min(frames(), other.frames());
    for (size_t i = 0; i < n; ++i) {
        left[i] += float(other.left[i] * gain);
        right[i] += float(other.right[i] * gain);
    }
}

void Track::Scale(double gain) {
    for (auto& v : left)
        v = float(v * gain);
    for (auto& v : right)
        v = float(v * gain);
}

double Track::Peak() const {
    double peak = 0;
    for (size_t i = 0; i < frames(); ++i) {
        peak = std::max(peak, double(std::fabs(left[i])));
        peak = std::max(peak, double(std::fabs(right[i])));
    }
    return peak;
}

double Track::Rms() const {
    double sum = 0;
    for (size_t i = 0; i < frames(); ++i)
        sum += double(left[i]) * left[i] + double(right[i]) * right[i];
    // Two samples per frame go into the sum, hence 2 * frames(). An empty track counts as silence.
    return frames() ? std::sqrt(sum / double(2 * frames())) : 0.0;
}

// The range checks come before the division, so a `time` of 0 acts as a plain step.
double SoftRise(double t, double time) {
    if (t <= 0) return 0;
    if (t >= time) return 1;
    return 0.5 - 0.5 * std::cos(kPi * t / time);
}

double Envelope(double t, const EnvelopeShape& shape) {
    const double attack = shape.attack, decayTime = shape.decayTime, length = shape.length,
                 release = shape.release;
    if (t < 0 || t >= length + release) return 0;
    double a = SoftRise(t, attack);
    // The decay starts where the attack ends; the max holds the factor at 1 during the rise. With
    // attack 0.1 and decayTime 0.5 it has fallen to 1/e at t = 0.6.
    double d = decayTime > 0 ? std::exp(-std::max(0.0, t - attack) / decayTime) : 1.0;
    double r = t > length ? 1.0 - SoftRise(t - length, release) : 1.0;
    return a * d * r;
}

// Rests on sin(p + w) = 2 cos(w) sin(p) - sin(p - w): the constant and two values one step apart
// are all that Next needs.
SineOsc::SineOsc(double hz, int rate, double phase) {
    double w = 2.0 * kPi * hz / rate;
    m_k = 2.0 * std::cos(w);
    m_y1 = std::sin(phase);
    m_y2 = std::sin(phase - w);
}

Wavetable::Wavetable(const std::vector<double>& amplitudes, double hz, int rate) : m_table(2048) {
    // Keeps harmonics up to 0.45 of the rate. At 44100 Hz a 440 Hz tone gets 45 of them; the
    // fundamental stays in however high the note is.
    int maxHarmonic = std::max(1, int(0.45 * rate / std::max(hz, 1.0)));
    for (size_t i = 0; i < m_table.size(); ++i) {
        double phase = double(i) / double(m_table.size());
        double v = 0;
        for (size_t h = 0; h < amplitudes.size() && int(h) < maxHarmonic; ++h) {
            v += amplitudes[h] * std::sin(2.0 * kPi * double(h + 1) * phase);
        }
        m_table[i] = float(v);
    }
}

double Wavetable::At(double phase) const {
    // Brings the phase into one cycle, negative ones included. A tiny negative phase can round to
    // exactly 1.0, which makes i equal to the table size; the remainders below turn that into
    // entry 0.
    phase -= std::floor(phase);
    double x = phase * double(m_table.size());
    size_t i = size_t(x);
    double f = x - double(i);
    size_t j = (i + 1) % m_table.size();
    return m_table[i % m_table.size()] * (1 - f) + m_table[j] * f;
}

// Dividing by a0 here spares Process the division. The sample history is left alone, so a filter
// can be retuned while it runs.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    m_b0 = b0 / a0;
    m_b1 = b1 / a0;
    m_b2 = b2 / a0;
    m_a1 = a1 / a0;
    m_a2 = a2 / a0;
}

void Biquad::SetLowPass(double hz, double q, int rate) {
    // The cap at 0.45 of the rate keeps the cutoff below Nyquist, where the formulas stop being
    // valid.
    double w = 2 * kPi * std::min(hz, 0.45 * rate) / rate, c = std::cos(w),
           alpha = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandPass(double hz, double q, int rate) {
    double w = 2 * kPi * std::min(hz, 0.45 * rate) / rate, c = std::cos(w),
           alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::LowPass(double hz, double q, int rate) {
    Biquad f;
    f.SetLowPass(hz, q, rate);
    return f;
}

Biquad Biquad::HighPass(double hz, double q, int rate) {
    Biquad f;
    double w = 2 * kPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    f.Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return f;
}

Biquad Biquad::BandPass(double hz, double q, int rate) {
    Biquad f;
    f.SetBandPass(hz, q, rate);
    return f;
}

namespace {

class Comb {
public:
    Comb(size_t size, double feedback, double damping)
        : m_buf(size, 0.0f), m_fb(feedback), m_damp(damping) {}
    double Process(double x) {
        double y = m_buf[m_pos];
        // The delayed sample is returned as it is, but what goes back into the buffer first passes
        // a one-pole low-pass, so later echoes get duller. Higher damping keeps more of the old
        // store.
        m_store = y * (1 - m_damp) + m_store * m_damp;
        m_buf[m_pos] = float(x + m_store * m_fb);
        if (++m_pos >= m_buf.size()) m_pos = 0;
        return y;
    }

private:
    std::vector<float> m_buf;
    size_t m_pos = 0;
    double m_fb, m_damp, m_store = 0;
};

class Allpass {
public:
    explicit Allpass(size_t size) : m_buf(size, 0.0f) {}
    double Process(double x) {
        double b = m_buf[m_pos];
        double y = -x + b;
        m_buf[m_pos] = float(x + b * 0.5);
        if (++m_pos >= m_buf.size()) m_pos = 0;
        return y;
    }

private:
    std::vector<float> m_buf;
    size_t m_pos = 0;
};

}  // namespace

void Reverb(Track& track, const Hall& hall) {
    const double wet = hall.wet, roomSize = hall.roomSize, damping = hall.damping;
    // Freeverb's tunings (at 44.1 kHz), scaled to the track's rate; the right side is spread.
    const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allpasses[] = {556, 441, 341, 225};
    double scale = double(track.rate) / 44100.0;
    // The feedback is what sets the tail length and must stay below 1: a roomSize of 0.6 gives
    // 0.868 and 1 gives 0.98.
    double feedback = 0.7 + 0.28 * roomSize;
    std::vector<Comb> cl, cr;
    std::vector<Allpass> al, ar;
    for (int c : combs) {
        cl.emplace_back(size_t(c * scale), feedback, damping);
        cr.emplace_back(size_t((c + 23) * scale), feedback, damping);
    }
    for (int a : allpasses) {
        al.emplace_back(size_t(a * scale));
        ar.emplace_back(size_t((a + 23) * scale));
    }
    double dry = 1.0 - 0.5 * wet;
    // Both sides are fed the same mono sum, and the width comes from the longer delays on the
    // right. On a one-shot the tail is cut at the end of the track, so the buffer must leave room
    // for it.
    ProcessTrack(track, [&](float& l, float& r, size_t) {
        double in = (double(l) + double(r)) * 0.015;
        double ol = 0, orr = 0;
        for (auto& c : cl)
            ol += c.Process(in);
        for (auto& c : cr)
            orr += c.Process(in);
        for (auto& a : al)
            ol = a.Process(ol);
        for (auto& a : ar)
            orr = a.Process(orr);
        l = float(l * dry + ol * wet);
        r = float(r * dry + orr * wet);
    });
}

void LowPassTrack(Track& track, double hz, double q) {
    // The copy is taken before any sample is processed, so both channels share coefficients but
    // start with their own empty history.
    Biquad fl = Biquad::LowPass(hz, q, track.rate), fr = fl;
    ProcessTrack(track, [&](float& l, float& r, size_t) {
        l = float(fl.Process(l));
        r = float(fr.Process(r));
    });
}

void HighPassTrack(Track& track, double hz, double q) {
    Biquad fl = Biquad::HighPass(hz, q, track.rate), fr = fl;
    ProcessTrack(track, [&](float& l, float& r, size_t) {
        l = float(fl.Process(l));
        r = float(fr.Process(r));
    });
}

double Normalize(Track& track, double rmsDb, double peakDb) {
    double rms = track.Rms(), peak = track.Peak();
    if (rms <= 0 || peak <= 0) return 1.0;
    double gain = DbToGain(rmsDb) / rms;
    // The smaller gain wins. For an RMS of 0.1 and a peak of 0.8, targets of -20 and -6 dB ask for
    // 1.0 and about 0.63, so 0.63 is used and the RMS ends below its target.
    gain = std::min(gain, DbToGain(peakDb) / peak);
    track.Scale(gain);
    return gain;
}

void FadeEnds(Track& track, double inSeconds, double outSeconds) {
    size_t n = track.frames();
    size_t in = std::min(n, size_t(inSeconds * track.rate));
    size_t out = std::min(n, size_t(outSeconds * track.rate));
    // The first gain is 0, so the track starts at silence; the second loop mirrors this from the
    // last frame. On a track shorter than both fades they overlap and multiply.
    for (size_t i = 0; i < in; ++i) {
        double g = SoftRise(double(i), double(in));
        track.left[i] = float(track.left[i] * g);
        track.right[i] = float(track.right[i] * g);
    }
    for (size_t i = 0; i < out; ++i) {
        double g = SoftRise(double(i), double(out));
        track.left[n - 1 - i] = float(track.left[n - 1 - i] * g);
        track.right[n - 1 - i] = float(track.right[n - 1 - i] * g);
    }
}

}  // namespace bake
