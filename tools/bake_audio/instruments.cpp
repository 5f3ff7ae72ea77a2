/*
 * Adds notes to a track sample by sample, so overlapping notes mix. Most renderers work alike: the
 * start becomes a frame, the length a frame count, the pan two gains, and a loop adds one stereo
 * sample a frame. Bell and Marimba share Partials and the winds share Wind; the others build their
 * own wave from sines, tables, a delay line or filtered noise. Drone instead fills the whole track
 * from its first frame. The instruments that use chance draw from the caller's generator, so the
 * order of calls changes the result.
 */
#include "tools/bake_audio/instruments.h"

#include <algorithm>
#include <vector>

namespace bake {
namespace {

// Rounding keeps a start within half a frame: 0.1 s at 22050 Hz is frame 2205. A negative time
// gives a negative frame, which is passed on to AddStereo.
long FrameOf(const Track& out, double seconds) {
    return long(std::lround(seconds * out.rate));
}

// `ratio` multiplies the note's frequency. `decay` is the time in seconds to fall to 1/e, about
// 37%, and must be above zero because it is divided by.
struct Partial {
    double ratio, amp, decay;
};

// How a struck note sounds: its partials, how soon it speaks and how long it is rendered.
struct Timbre {
    double attack = 0;
    double length = 0;
    std::vector<Partial> partials;
};

void Partials(Track& out, const Strike& note, const Timbre& timbre) {
    long s0 = FrameOf(out, note.start);
    long n = long(timbre.length * out.rate);
    double l, r;
    PanGains(note.pan, l, r);
    for (const Partial& p : timbre.partials) {
        double f = note.hz * p.ratio;
        // Partials above half the sample rate would fold back as false pitches; at 22050 Hz this
        // limit is 9922.5 Hz. The loop goes on because the list need not be sorted by ratio.
        if (f > 0.45 * out.rate) continue;
        SineOsc osc(f, out.rate);
        double decayPerSample = std::exp(-1.0 / (p.decay * out.rate));
        double level = p.amp * note.gain;
        for (long i = 0; i < n; ++i) {
            double t = double(i) / out.rate;
            double v = osc.Next() * level * SoftRise(t, timbre.attack);
            level *= decayPerSample;
            out.AddStereo(s0 + i, v * l, v * r);
        }
    }
}

}  // namespace

// The decay is the fundamental's time constant, and five of them are rendered, by when it is below
// 1%: the default 1.6 s takes 8 s. Higher partials die sooner, so the tone mellows as it rings.
void Bell(Track& out, const BellNote& note) {
    const double decay = note.decay;
    Partials(out, {.start = note.start, .hz = note.hz, .gain = note.gain, .pan = note.pan},
             {.attack = 0.004,
              .length = decay * 5.0,
              .partials = {{1.0, 1.0, decay},
                           {2.0, 0.26, decay * 0.5},
                           {3.0, 0.07, decay * 0.3},
                           {4.07, 0.10, decay * 0.2},
                           {5.93, 0.03, decay * 0.1}}});
}

void GlassBell(Track& out, const HeldNote& note) {
    long s0 = FrameOf(out, note.start);
    double ring = 3.0;
    // The fall begins at the strike, so `length` does not hold the level; it is simply added to
    // the nine seconds rendered for the ring.
    long n = long((note.length + ring * 3) * out.rate);
    double l, r;
    PanGains(note.pan, l, r);
    const Partial partials[] = {{1.0, 1.0, ring}, {2.0, 0.18, ring * 0.5}, {3.0, 0.06, ring * 0.3}};
    for (const Partial& p : partials) {
        SineOsc osc(note.hz * p.ratio, out.rate);
        SineOsc trem(4.3, out.rate);
        double decayPerSample = std::exp(-1.0 / (p.decay * out.rate));
        double level = p.amp * note.gain;
        for (long i = 0; i < n; ++i) {
            double t = double(i) / out.rate;
            double v = osc.Next() * level * SoftRise(t, 0.09) * (1.0 + 0.08 * trem.Next());
            level *= decayPerSample;
            out.AddStereo(s0 + i, v * l, v * r);
        }
    }
}

void Pad(Track& out, const PadNote& note, Rng& rng) {
    // Harmonic h gets amplitude h^-brightness, so a larger `brightness` gives a darker tone: at
    // 1.7 the second harmonic is about 0.31, at 3.0 it is 0.125.
    std::vector<double> amps;
    for (int h = 1; h <= 16; ++h)
        amps.push_back(1.0 / std::pow(double(h), note.brightness));
    // In cents: at 440 Hz the outer voices lie about 1.8 Hz either side of the middle one and beat
    // slowly against it.
    const double detune[] = {-7.0, 0.0, 7.0};
    const double pans[] = {-note.spread, 0.0, note.spread};
    long s0 = FrameOf(out, note.start);
    long n = long((note.length + note.release) * out.rate);
    for (int v = 0; v < 3; ++v) {
        double f = note.hz * std::pow(2.0, detune[v] / 1200.0);
        Wavetable table(amps, f, out.rate);
        // The phase counts cycles and grows past 1 without being wrapped here. Random starts keep
        // the three voices from lining up at the onset.
        double phase = rng.Uniform(), step = f / out.rate;
        double l, r;
        PanGains(pans[v], l, r);
        double g = note.gain / 3.0;
        for (long i = 0; i < n; ++i) {
            double t = double(i) / out.rate;
            double e = Envelope(
                t, {.attack = note.attack, .length = note.length, .release = note.release});
            double x = table.At(phase) * e * g;
            phase += step;
            out.AddStereo(s0 + i, x * l, x * r);
        }
    }
}

void Bass(Track& out, const BassNote& note) {
    long s0 = FrameOf(out, note.start);
    double release = 0.6;
    long n = long((note.length + release) * out.rate);
    SineOsc a(note.hz, out.rate), b(2 * note.hz, out.rate), c(3 * note.hz, out.rate);
    for (long i = 0; i < n; ++i) {
        double t = double(i) / out.rate;
        double e = Envelope(t, {.attack = 0.05, .length = note.length, .release = release}) *
                   (0.75 + 0.25 * std::exp(-t / 0.8));
        double x = (a.Next() + 0.22 * b.Next() + 0.06 * c.Next()) * e * note.gain;
        out.AddStereo(s0 + i, x * 0.7071, x * 0.7071);
    }
}

void Pluck(Track& out, const PluckNote& note, Rng& rng) {
    const double hz = note.hz, decay = note.decay, brightness = note.brightness;
    // At 220 Hz and 22050 frames a second the period is 100.23 frames, hence a delay of 99.73.
    // `hz` and `decay` must be above zero.
    double delay = double(out.rate) / hz - 0.5;  // the averaging filter adds half a sample
    // More than three frames longer than the delay, which leaves room for the second sample of the
    // interpolated read; a delay of 99.73 gives 103.
    size_t size = size_t(delay) + 4;
    std::vector<double> line(size, 0.0);
    // The excitation: noise softened by a low-pass, so the pluck is warm rather than scratchy.
    Biquad soften = Biquad::LowPass(600 + 5000 * brightness, 0.7, out.rate);
    for (size_t i = 0; i < size; ++i)
        line[i] = soften.Process(rng.Bipolar());
    // The wave goes round the loop `hz` times a second, so this gain takes it to 0.001, or -60 dB,
    // after `decay` seconds. At 220 Hz and 1.3 s that is 286 rounds at about 0.976.
    double loopGain = std::pow(0.001, 1.0 / (hz * decay));
    // Filters the output but not what is written back, so it colours the tone without shortening
    // the ring.
    Biquad body = Biquad::LowPass(1800 + 2500 * brightness, 0.9, out.rate);
    long s0 = FrameOf(out, note.start);
    long n = long(decay * 1.2 * out.rate);
    double l, r;
    PanGains(note.pan, l, r);
    size_t write = 0;
    double previous = 0.0;
    for (long i = 0; i < n; ++i) {
        double readPos = double(write) - delay;
        while (readPos < 0)
            readPos += double(size);
        size_t a = size_t(readPos) % size, b = (a + 1) % size;
        double frac = readPos - std::floor(readPos);
        double x = line[a] * (1 - frac) + line[b] * frac;
        // Averaging successive reads takes off some treble on each round, so the high harmonics
        // die first, as on a real string. `previous` keeps the unaveraged read and must change
        // after this line.
        double y = 0.5 * (x + previous) * loopGain;
        previous = x;
        line[write] = y;
        write = (write + 1) % size;
        double t = double(i) / out.rate;
        // Past `decay` the remainder fades over the extra 20% that is rendered, so the note does
        // not stop abruptly.
        double v = body.Process(x) * note.gain * SoftRise(t, 0.005) *
                   (t > decay ? 1 - SoftRise(t - decay, decay * 0.2) : 1);
        out.AddStereo(s0 + i, v * l, v * r);
    }
}

namespace {

// How a wind instrument sounds.
struct Breath {
    std::vector<double> harmonics;
    double breath = 0;  // level of the breath noise
    double attack = 0;
    double release = 0;
    double vibratoHz = 0;
    // A fraction of the pitch: 0.004 swings it by 0.4%, about 7 cents, each way.
    double vibratoDepth = 0;
    double glideCents = 0;  // where the onset glide starts, from the pitch
};

// A wind instrument: a tone with vibrato and an onset glide, plus breath noise near the pitch.
void Wind(Track& out, const HeldNote& note, Rng& rng, const Breath& how) {
    const double length = note.length, hz = note.hz, breath = how.breath,
                 vibratoDepth = how.vibratoDepth;
    Wavetable table(how.harmonics, hz, out.rate);
    Biquad noiseBand = Biquad::BandPass(hz * 2.0, 2.5, out.rate);
    Biquad noiseAir = Biquad::BandPass(std::min(hz * 5.0, 4000.0), 1.2, out.rate);
    long s0 = FrameOf(out, note.start);
    long n = long((length + how.release) * out.rate);
    double l, r;
    PanGains(note.pan, l, r);
    double phase = 0.0;
    double vibPhase = rng.Uniform();
    for (long i = 0; i < n; ++i) {
        double t = double(i) / out.rate;
        double vib = vibratoDepth * SoftRise(t - 0.2, 0.4) * std::sin(2 * kPi * vibPhase);
        vibPhase += how.vibratoHz / out.rate;
        double glide = how.glideCents * (1.0 - SoftRise(t, 0.12));
        // A glide of -60 cents starts the note at 2^-0.05, about 0.966 of its pitch, and the glide
        // is over after 0.12 s.
        double f = hz * std::pow(2.0, (glide / 1200.0)) * (1.0 + vib);
        // The pitch changes from frame to frame, so the phase is accumulated; taking it from f * t
        // would make the wave jump.
        phase += f / out.rate;
        double e = Envelope(t, {.attack = how.attack, .length = length, .release = how.release});
        double swell = 0.85 + 0.15 * SoftRise(t, length * 0.6);
        double noise = rng.Bipolar();
        double breathe =
            breath * (noiseBand.Process(noise) * 1.5 +
                      noiseAir.Process(noise) * 0.4 * (0.4 + 0.6 * (1 - SoftRise(t, 0.25))));
        double v = (table.At(phase) * swell + breathe) * e * note.gain;
        out.AddStereo(s0 + i, v * l, v * r);
    }
}

}  // namespace

void Ney(Track& out, const HeldNote& note, Rng& rng) {
    Wind(out, note, rng,
         {.harmonics = {1.0, 0.16, 0.07, 0.02},
          .breath = 0.35,
          .attack = 0.16,
          .release = 0.35,
          .vibratoHz = 4.4,
          .vibratoDepth = 0.004,
          .glideCents = -60.0});
}

void Flute(Track& out, const HeldNote& note, Rng& rng) {
    Wind(out, note, rng,
         {.harmonics = {1.0, 0.28, 0.1, 0.03},
          .breath = 0.12,
          .attack = 0.05,
          .release = 0.12,
          .vibratoHz = 5.2,
          .vibratoDepth = 0.0035,
          .glideCents = -20.0});
}

void Clarinet(Track& out, const HeldNote& note, Rng& rng) {
    Wind(out, note, rng,
         {.harmonics = {1.0, 0.02, 0.42, 0.02, 0.2, 0.01, 0.09, 0.0, 0.04},
          .breath = 0.05,
          .attack = 0.07,
          .release = 0.18,
          .vibratoHz = 4.8,
          .vibratoDepth = 0.0015,
          .glideCents = 0.0});
}

void Marimba(Track& out, const Strike& note) {
    // Higher notes ring more briefly: 220 Hz gives 0.9 s and 880 Hz 0.45 s, while 98 Hz would give
    // 1.35 s and is held to 1.2 s.
    double decay = std::clamp(0.9 * std::sqrt(220.0 / note.hz), 0.25, 1.2);
    Partials(
        out, note,
        {.attack = 0.003,
         .length = decay * 5.0,
         .partials = {{1.0, 1.0, decay}, {3.93, 0.22, decay * 0.18}, {9.9, 0.05, decay * 0.06}}});
}

// A low hit draws 0.9 s of noise and a rim hit 0.25 s, so switching `low` also changes the random
// numbers that later notes get from the same generator.
void FrameDrum(Track& out, const DrumHit& hit, Rng& rng) {
    const double gain = hit.gain;
    long s0 = FrameOf(out, hit.start);
    double l, r;
    PanGains(hit.pan, l, r);
    if (hit.low) {
        long n = long(0.9 * out.rate);
        Biquad thud = Biquad::LowPass(350, 0.7, out.rate);
        double phase = 0;
        for (long i = 0; i < n; ++i) {
            double t = double(i) / out.rate;
            double f = 88.0 + 45.0 * std::exp(-t / 0.04);
            phase += f / out.rate;
            double body = std::sin(2 * kPi * phase) * std::exp(-t / 0.28);
            double skin = thud.Process(rng.Bipolar()) * std::exp(-t / 0.03) * 0.6;
            double v = (body + skin) * SoftRise(t, 0.004) * gain;
            out.AddStereo(s0 + i, v * l, v * r);
        }
    } else {
        long n = long(0.25 * out.rate);
        Biquad rim = Biquad::BandPass(1900, 1.4, out.rate);
        SineOsc tone(520, out.rate);
        for (long i = 0; i < n; ++i) {
            double t = double(i) / out.rate;
            double v = (rim.Process(rng.Bipolar()) * 1.6 * std::exp(-t / 0.035) +
                        tone.Next() * 0.3 * std::exp(-t / 0.05)) *
                       SoftRise(t, 0.002) * gain;
            out.AddStereo(s0 + i, v * l, v * r);
        }
    }
}

void Chirp(Track& out, const Glide& glide) {
    long s0 = FrameOf(out, glide.start);
    long n = long(glide.duration * out.rate);
    double l, r;
    PanGains(glide.pan, l, r);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double x = double(i) / double(n);
        double f = glide.hz0 + (glide.hz1 - glide.hz0) * x;
        phase += f / out.rate;
        // The squared sine is zero at the start, peaks halfway and returns to zero, so even a blip
        // of a few hundredths of a second has no click.
        double v = std::sin(2 * kPi * phase) * std::sin(kPi * x) * std::sin(kPi * x) * glide.gain;
        out.AddStereo(s0 + i, v * l, v * r);
    }
}

void Drone(Track& out, const DroneVoice& voice, Rng& rng) {
    double loop = out.seconds();
    // A whole number of cycles, at least one, makes the wave meet itself at the seam. In a 20 s
    // loop 73.42 Hz would run 1468.4 cycles, so it becomes 1468 cycles, or 73.4 Hz.
    auto whole = [loop](double f) { return std::max(1.0, std::round(f * loop)) / loop; };
    double l, r;
    PanGains(voice.pan, l, r);
    size_t n = out.frames();
    for (int h = 1; h <= voice.harmonics; ++h) {
        double f = whole(voice.hz * h);
        if (f > 0.45 * out.rate) break;
        double amp = voice.gain / std::pow(double(h), 1.1);
        // Each harmonic swells and fades on its own slow cycle: the shimmer of a drone string.
        double lfo = whole(rng.Range(0.05, 0.2));
        double lfoPhase = rng.Uniform();
        // The fundamental dips by at most 10% and holds the note steady, while the other harmonics
        // swing down to 40% of their level.
        double depth = h == 1 ? 0.1 : 0.6;
        SineOsc osc(f, out.rate, 2 * kPi * rng.Uniform());
        SineOsc mod(lfo, out.rate, 2 * kPi * lfoPhase);
        for (size_t i = 0; i < n; ++i) {
            double v = osc.Next() * amp * (1.0 - depth * 0.5 * (1.0 + mod.Next()));
            out.left[i] += float(v * l);
            out.right[i] += float(v * r);
        }
    }
}

void Whoosh(Track& out, const Sweep& sweep, Rng& rng) {
    const double hz0 = sweep.hz0, hz1 = sweep.hz1;
    long s0 = FrameOf(out, sweep.start);
    long n = long(sweep.duration * out.rate);
    double l, r;
    PanGains(sweep.pan, l, r);
    Biquad band;
    Biquad smooth = Biquad::LowPass(4500, 0.7, out.rate);
    for (long i = 0; i < n; ++i) {
        double x = double(i) / double(n);
        // An exponential glide sounds even to the ear.
        double f = hz0 * std::pow(hz1 / hz0, x);
        // The band moves little in 16 frames, so the filter is not recomputed for each one. Frame
        // 0 qualifies, which sets the band before its first use.
        if (i % 16 == 0) band.SetBandPass(f, sweep.q, out.rate);
        // The power brings the peak forward to about 37% of the duration, so the rise is quicker
        // than the fall.
        double swell = std::sin(kPi * std::pow(x, 0.7));
        double v = smooth.Process(band.Process(rng.Bipolar())) * swell * swell * sweep.gain;
        out.AddStereo(s0 + i, v * l, v * r);
    }
}

}  // namespace bake
