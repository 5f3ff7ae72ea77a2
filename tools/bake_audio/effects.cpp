#include "tools/bake_audio/effects.h"

#include <functional>
#include <map>

#include "tools/bake_audio/instruments.h"

namespace bake {
namespace {

Track OneShot(double seconds) {
    return Track(kEffectRate, size_t(seconds * kEffectRate), false);
}

// Effects are mono: render centred, then keep one channel at full level.
void ToMono(Track& t) {
    for (size_t i = 0; i < t.frames(); ++i) {
        t.left[i] = float((double(t.left[i]) + t.right[i]) * 0.7071);
        t.right[i] = t.left[i];
    }
}

// One loudness for every effect, peaks well below full scale, no clicks at the ends.
Effect Done(std::string name, Track t, double reverb = 0.2, double rmsDb = -21) {
    if (reverb > 0) Reverb(t, reverb, 0.6, 0.5);
    HighPassTrack(t, 70);
    ToMono(t);
    if (!t.wrap) FadeEnds(t, 0.002, 0.05);
    // Loudness of the part that sounds, so short and long effects match.
    double sum = 0;
    size_t counted = 0;
    double peak = t.Peak();
    for (float v : t.left) {
        if (std::fabs(v) > peak * 0.03) {
            sum += double(v) * v;
            ++counted;
        }
    }
    double rms = counted ? std::sqrt(sum / double(counted)) : 0;
    if (rms > 0) t.Scale(std::min(DbToGain(rmsDb) / rms, DbToGain(-4.0) / peak));
    bool loop = t.wrap;
    return Effect{std::move(name), std::move(t), loop};
}

Effect FoundDiff() {
    Track t = OneShot(1.6);
    Bell(t, 0.0, Hz(79), 0.45, 0, 0.7);   // G5
    Bell(t, 0.09, Hz(86), 0.4, 0, 0.9);   // D6
    Bell(t, 0.09, Hz(91), 0.08, 0, 0.5);  // a glint above
    return Done("found_diff", std::move(t), 0.25);
}

Effect WrongTap() {
    Track t = OneShot(0.6);
    Rng rng(3);
    // Two soft wooden knocks falling a semitone: "no".
    Marimba(t, 0.0, Hz(57), 0.5, 0);
    Marimba(t, 0.12, Hz(56), 0.45, 0);
    LowPassTrack(t, 1500);
    return Done("wrong_tap", std::move(t), 0.1);
}

Effect Blip(const char* name, double hz, double length, double level) {
    Track t = OneShot(length + 0.15);
    Rng rng(7);
    Chirp(t, 0.0, length, hz * 1.05, hz, level, 0);
    Biquad tick = Biquad::BandPass(hz * 2, 2.0, kEffectRate);
    for (long i = 0; i < long(0.01 * kEffectRate); ++i) {
        double env = std::exp(-double(i) / (0.002 * kEffectRate));
        t.Add(i, tick.Process(rng.Bipolar()) * env * level * 0.3, 0);
    }
    return Done(name, std::move(t), 0.05, -20);
}

Effect Hint() {
    Track t = OneShot(1.8);
    Rng rng(13);
    Whoosh(t, 0.0, 0.9, 350, 2200, 2.0, 0.9, 0, rng);
    Bell(t, 0.55, Hz(83), 0.22, 0, 0.6);  // B5
    Bell(t, 0.65, Hz(88), 0.2, 0, 0.6);   // E6
    Bell(t, 0.75, Hz(95), 0.14, 0, 0.7);  // B6
    return Done("hint", std::move(t), 0.3);
}

Effect LevelComplete() {
    Track t = OneShot(3.4);
    Rng rng(17);
    const int notes[] = {67, 71, 74, 79, 83, 86};  // G major, rising
    for (int i = 0; i < 6; ++i)
        Marimba(t, i * 0.075, Hz(notes[i]), 0.3, 0);
    Bell(t, 0.45, Hz(91), 0.14, 0, 1.2);
    for (int n : {55, 62, 67, 71, 74})
        Pad(t, 0.38, 0.9, Hz(n), 0.18, 0.12, 1.6, rng, 2.0, 0.0);
    return Done("level_complete", std::move(t), 0.35);
}

Effect IslandMove(const char* name, bool up) {
    Track t = OneShot(1.9);
    Rng rng(up ? 19 : 23);
    Whoosh(t, 0.0, 1.6, up ? 180 : 1400, up ? 1400 : 180, 1.4, 1.0, 0, rng);
    // A low breath under the air: the rock moving.
    long n = long(1.6 * kEffectRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double x = double(i) / double(n);
        double f = up ? 55 + 30 * x : 85 - 30 * x;
        phase += f / kEffectRate;
        double env = std::sin(kPi * x);
        t.Add(i, std::sin(2 * kPi * phase) * env * env * 0.35, 0);
    }
    return Done(name, std::move(t), 0.2);
}

Effect IslandMerge() {
    Track t = OneShot(2.2);
    Rng rng(29);
    for (int n : {62, 66, 69, 74})
        Pad(t, 0.0, 0.35, Hz(n), 0.22, 0.3, 1.2, rng, 2.2, 0.0);
    Whoosh(t, 0.0, 0.6, 600, 2200, 3.0, 0.35, 0, rng);
    Bell(t, 0.3, Hz(86), 0.2, 0, 1.0);
    return Done("island_merge", std::move(t), 0.35);
}

Effect IslandRotateLoop() {
    // Two seconds of moving air; its volume follows the spin speed in the game.
    Track t(kEffectRate, size_t(2 * kEffectRate), true);
    Rng rng(31);
    for (size_t i = 0; i < t.frames(); ++i)
        t.left[i] = t.right[i] = float(rng.Bipolar());
    Biquad band, smooth = Biquad::LowPass(2500, 0.7, kEffectRate);
    double loop = t.seconds();
    ProcessTrack(t, [&](float& l, float& r, size_t i) {
        double x = double(i) / kEffectRate;
        double sweep = 0.5 + 0.5 * std::sin(2 * kPi * 2.0 * x / loop);  // two whooshes a loop
        if (i % 16 == 0) band.SetBandPass(420 + 500 * sweep, 1.8, kEffectRate);
        double v = smooth.Process(band.Process(l)) * (0.6 + 0.4 * sweep);
        l = r = float(v);
    });
    return Done("island_rotate_loop", std::move(t), 0.0, -22);
}

Effect UnlockFanfare() {
    Track t = OneShot(3.6);
    Rng rng(37);
    // Soft horns: a pick-up of three, then the chord opening up.
    struct Horn {
        double at;
        int midi;
        double length;
    } horns[] = {{0.0, 67, 0.12}, {0.16, 67, 0.12}, {0.32, 67, 0.12},
                 {0.5, 72, 0.5},  {1.05, 76, 0.3},  {1.4, 79, 1.3}};
    for (const Horn& h : horns)
        Pad(t, h.at, h.length, Hz(h.midi), 0.4, 0.04, 0.35, rng, 1.3, 0.0);
    for (int n : {48, 55, 64, 67})
        Pad(t, 1.4, 1.3, Hz(n), 0.16, 0.3, 0.9, rng, 1.6, 0.0);
    Bell(t, 1.4, Hz(91), 0.1, 0, 1.4);
    LowPassTrack(t, 3200);
    return Done("unlock_fanfare", std::move(t), 0.35);
}

Effect Thunder(int variant) {
    double length = 5.0 + variant * 0.6;
    Track t = OneShot(length);
    Rng rng(41 + uint64_t(variant) * 7);
    // Rumble: deep noise rolling in a few swells, behind a soft, distant crack.
    Biquad deep = Biquad::LowPass(220 + 40 * variant, 0.8, kEffectRate);
    Biquad crackBand = Biquad::BandPass(900, 0.8, kEffectRate);
    double swells[3];
    for (double& s : swells)
        s = rng.Range(0.2, 2.5);
    long n = long(length * kEffectRate);
    double brown = 0;
    for (long i = 0; i < n; ++i) {
        double x = double(i) / kEffectRate;
        brown = brown * 0.985 + rng.Bipolar() * 0.15;
        double rumble = 0;
        for (double s : swells)
            rumble += std::exp(-std::pow((x - s) / 0.7, 2));
        double env = SoftRise(x, 0.05) * std::exp(-x / (1.6 + 0.2 * variant)) +
                     0.6 * rumble * std::exp(-x / 2.5);
        double crack =
            crackBand.Process(rng.Bipolar()) * std::exp(-x / 0.12) * SoftRise(x, 0.01) * 0.5;
        t.Add(i, deep.Process(brown) * env * 2.5 + crack, 0);
    }
    return Done("thunder_" + std::to_string(variant + 1), std::move(t), 0.3, -20);
}

Effect RainLoop() {
    Track t(kEffectRate, size_t(4 * kEffectRate), true);
    Rng rng(43);
    for (size_t i = 0; i < t.frames(); ++i)
        t.left[i] = t.right[i] = float(rng.Bipolar() * 0.5);
    Biquad soft = Biquad::LowPass(1900, 0.6, kEffectRate),
           softer = Biquad::LowPass(2400, 0.6, kEffectRate),
           under = Biquad::LowPass(500, 0.7, kEffectRate);
    ProcessTrack(t, [&](float& l, float& r, size_t) {
        double v = softer.Process(soft.Process(l)) * 0.7 + under.Process(l) * 0.7;
        l = r = float(v);
    });
    // Drops: tiny soft ticks scattered through the loop (they wrap at the seam).
    for (int k = 0; k < 160; ++k) {
        double at = rng.Range(0, t.seconds());
        double hz = rng.Range(1100, 2300);
        Chirp(t, at, 0.014, hz, hz * 0.75, rng.Range(0.05, 0.16), 0);
    }
    return Done("rain_loop", std::move(t), 0.0, -24);
}

Effect WindLoop() {
    Track t(kEffectRate, size_t(6 * kEffectRate), true);
    Rng rng(61);
    // Pink-ish noise through a slowly swaying band: gusts that rise and fall, a whistle-free
    // hush. The sway runs whole cycles over the loop so the seam holds.
    double brown = 0;
    for (size_t i = 0; i < t.frames(); ++i) {
        brown = brown * 0.97 + rng.Bipolar() * 0.2;
        t.left[i] = t.right[i] = float(brown);
    }
    Biquad body = Biquad::LowPass(700, 0.6, kEffectRate);
    Biquad air = Biquad::BandPass(420, 0.5, kEffectRate);
    const double seconds = t.seconds();
    ProcessTrack(t, [&](float& l, float& r, size_t i) {
        const double x = double(i) / kEffectRate;
        const double gust = 0.55 + 0.3 * std::sin(2 * kPi * x * 2 / seconds) +
                            0.15 * std::sin(2 * kPi * x * 5 / seconds + 1.3);
        const double v = (body.Process(l) * 0.8 + air.Process(l) * 0.6) * gust;
        l = r = float(v);
    });
    return Done("wind_loop", std::move(t), 0.0, -26);
}

Effect KeyGet() {
    Track t = OneShot(1.3);
    Rng rng(47);
    // A little jingle of keys: bright metal pings close together, then a chime.
    for (int k = 0; k < 5; ++k) {
        double at = k * 0.045 + rng.Range(0, 0.015);
        Bell(t, at, rng.Range(1500, 2300), 0.12, 0, 0.16);
    }
    Bell(t, 0.28, Hz(84), 0.3, 0, 0.7);   // C6
    Bell(t, 0.38, Hz(91), 0.22, 0, 0.8);  // G6
    return Done("key_get", std::move(t), 0.2);
}

Effect KeyUnlock() {
    Track t = OneShot(1.2);
    Rng rng(53);
    // The lock: two low clicks, then a soft open chord.
    FrameDrum(t, 0.0, false, 0.35, 0, rng);
    FrameDrum(t, 0.09, false, 0.5, 0, rng);
    Marimba(t, 0.2, Hz(67), 0.25, 0);
    Bell(t, 0.22, Hz(79), 0.25, 0, 0.7);
    Bell(t, 0.3, Hz(83), 0.2, 0, 0.8);
    return Done("key_unlock", std::move(t), 0.2);
}

Effect Reward() {
    Track t = OneShot(1.6);
    Rng rng(59);
    const int notes[] = {76, 79, 83, 88};  // E5 G5 B5 E6
    for (int i = 0; i < 4; ++i)
        Bell(t, i * 0.07, Hz(notes[i]), 0.28, 0, 0.6 + 0.1 * i);
    for (int k = 0; k < 8; ++k)
        Chirp(t, 0.25 + k * 0.05, 0.03, rng.Range(3000, 4200), rng.Range(3000, 4200), 0.04, 0);
    return Done("reward", std::move(t), 0.3);
}

const std::map<std::string, std::function<Effect()>>& Makers() {
    static const std::map<std::string, std::function<Effect()>> makers = {
        {"found_diff", FoundDiff},
        {"wrong_tap", WrongTap},
        {"button_click", [] { return Blip("button_click", 1400, 0.05, 0.5); }},
        {"button_in", [] { return Blip("button_in", 900, 0.06, 0.5); }},
        {"button_out", [] { return Blip("button_out", 1250, 0.05, 0.45); }},
        {"hint", Hint},
        {"level_complete", LevelComplete},
        {"island_enter", [] { return IslandMove("island_enter", true); }},
        {"island_leave", [] { return IslandMove("island_leave", false); }},
        {"island_merge", IslandMerge},
        {"island_rotate_loop", IslandRotateLoop},
        {"unlock_fanfare", UnlockFanfare},
        {"thunder_1", [] { return Thunder(0); }},
        {"thunder_2", [] { return Thunder(1); }},
        {"thunder_3", [] { return Thunder(2); }},
        {"rain_loop", RainLoop},
        {"wind_loop", WindLoop},
        {"key_get", KeyGet},
        {"key_unlock", KeyUnlock},
        {"reward", Reward},
    };
    return makers;
}

}  // namespace

std::vector<std::string> EffectNames() {
    std::vector<std::string> names;
    for (const auto& [name, make] : Makers())
        names.push_back(name);
    return names;
}

Effect MakeEffect(const std::string& name) {
    return Makers().at(name)();
}

}  // namespace bake
