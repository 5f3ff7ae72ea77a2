/*
 * Synthesizes the game's sound effects by name. MakeEffect looks the name up in Makers and runs a
 * function that sums notes, noise and sweeps into a Track, then hands it to Done for reverb, mono
 * mixing, fades and a common loudness. Random parts come from generators with fixed seeds created
 * inside the functions, so a repeated call draws the same numbers; adding, removing or reordering
 * draws changes the sound. Loops use wrapping tracks, and Done passes that flag on in the Effect.
 */
#include "tools/bake_audio/effects.h"

#include <functional>
#include <map>

#include "tools/bake_audio/instruments.h"

namespace bake {
namespace {

// The length must cover the ringing and the reverb tail as well as the notes, because a one-shot
// drops whatever is written past its end.
Track OneShot(double seconds) {
    return Track(kEffectRate, size_t(seconds * kEffectRate), false);
}

// Effects are mono: render centred, then keep one channel at full level.
void ToMono(Track& t) {
    // A centred voice lies at 0.7071 of its value in both channels, so summing them and
    // multiplying by 0.7071 brings it back to full level.
    for (size_t i = 0; i < t.frames(); ++i) {
        t.left[i] = float((double(t.left[i]) + t.right[i]) * 0.7071);
        t.right[i] = t.left[i];
    }
}

struct Mastering {
    double reverb = 0.2;  // wet level of the hall; 0 for none
    double rmsDb = -21;   // loudness of the part that sounds
};

// One loudness for every effect, peaks well below full scale, no clicks at the ends.
Effect Done(std::string name, Track t, const Mastering& mastering = {}) {
    const double reverb = mastering.reverb, rmsDb = mastering.rmsDb;
    // The order matters: the tail has to exist before the ends are faded and the level is
    // measured, and the mono mix must precede the loudness loop, which reads the left channel
    // alone.
    if (reverb > 0) Reverb(t, {.wet = reverb, .roomSize = 0.6, .damping = 0.5});
    HighPassTrack(t, 70);
    ToMono(t);
    // A loop is left out because fading its ends would cut a gap into the seam.
    if (!t.wrap) FadeEnds(t, 0.002, 0.05);
    // Loudness of the part that sounds, so short and long effects match.
    double sum = 0;
    size_t counted = 0;
    double peak = t.Peak();
    for (float v : t.left) {
        // Samples at or below 3% of the peak are not counted, so a long quiet tail does not pull
        // the average down and make the effect come out louder. In a silent track nothing passes,
        // rms stays 0 and no scaling takes place.
        if (std::fabs(v) > peak * 0.03) {
            sum += double(v) * v;
            ++counted;
        }
    }
    double rms = counted ? std::sqrt(sum / double(counted)) : 0;
    // The peak limit of -4 dB, about 0.63, overrides the loudness target. With the default -21 dB,
    // an rms of 0.1 and a peak of 0.9 ask for gains of 0.89 and 0.70; 0.70 is taken and the effect
    // ends quieter than the target.
    if (rms > 0) t.Scale(std::min(DbToGain(rmsDb) / rms, DbToGain(-4.0) / peak));
    bool loop = t.wrap;
    return Effect{std::move(name), std::move(t), loop};
}

Effect FoundDiff() {
    Track t = OneShot(1.6);
    Bell(t, {.start = 0.0, .hz = Hz(79), .gain = 0.45, .decay = 0.7});   // G5
    Bell(t, {.start = 0.09, .hz = Hz(86), .gain = 0.4, .decay = 0.9});   // D6
    Bell(t, {.start = 0.09, .hz = Hz(91), .gain = 0.08, .decay = 0.5});  // a glint above
    return Done("found_diff", std::move(t), {.reverb = 0.25});
}

Effect WrongTap() {
    Track t = OneShot(0.6);
    Rng rng(3);
    // Two soft wooden knocks falling a semitone: "no".
    Marimba(t, {.start = 0.0, .hz = Hz(57), .gain = 0.5});
    Marimba(t, {.start = 0.12, .hz = Hz(56), .gain = 0.45});
    // Takes the brightness off the knocks before Done adds the reverb, so the tail is dull too.
    LowPassTrack(t, 1500);
    return Done("wrong_tap", std::move(t), {.reverb = 0.1});
}

// The pitch the blip settles on in Hz, its length in seconds and its gain.
struct BlipShape {
    double hz = 0;
    double length = 0;
    double level = 0;
};

Effect Blip(const char* name, const BlipShape& blip) {
    const double hz = blip.hz, length = blip.length, level = blip.level;
    // The extra 0.15 seconds leave room for the reverb tail and the closing fade.
    Track t = OneShot(length + 0.15);
    Rng rng(7);
    // Starts 5% sharp and falls to the pitch: a 1400 Hz blip begins at 1470.
    Chirp(t, {.start = 0.0, .duration = length, .hz0 = hz * 1.05, .hz1 = hz, .gain = level});
    Biquad tick = Biquad::BandPass(hz * 2, 2.0, kEffectRate);
    // A 10 ms noise burst, an octave above the tone, marks the onset. Its level falls by 1/e every
    // 2 ms and is below 1% when the loop stops, so the cut is not heard as a click.
    for (long i = 0; i < long(0.01 * kEffectRate); ++i) {
        double env = std::exp(-double(i) / (0.002 * kEffectRate));
        t.Add(i, tick.Process(rng.Bipolar()) * env * level * 0.3, 0);
    }
    return Done(name, std::move(t), {.reverb = 0.05, .rmsDb = -20});
}

Effect Hint() {
    Track t = OneShot(1.8);
    Rng rng(13);
    // The sweep lasts until 0.9 seconds and the bells enter from 0.55, so they grow out of the
    // rising air instead of following it.
    Whoosh(t, {.start = 0.0, .duration = 0.9, .hz0 = 350, .hz1 = 2200, .q = 2.0, .gain = 0.9}, rng);
    Bell(t, {.start = 0.55, .hz = Hz(83), .gain = 0.22, .decay = 0.6});  // B5
    Bell(t, {.start = 0.65, .hz = Hz(88), .gain = 0.2, .decay = 0.6});   // E6
    Bell(t, {.start = 0.75, .hz = Hz(95), .gain = 0.14, .decay = 0.7});  // B6
    return Done("hint", std::move(t), {.reverb = 0.3});
}

Effect LevelComplete() {
    Track t = OneShot(3.4);
    Rng rng(17);
    const int notes[] = {67, 71, 74, 79, 83, 86};  // G major, rising
    // The last of the six notes starts at 0.375 seconds, and the chord below comes in at 0.38,
    // just as the run reaches its top.
    for (int i = 0; i < 6; ++i)
        Marimba(t, {.start = i * 0.075, .hz = Hz(notes[i]), .gain = 0.3});
    Bell(t, {.start = 0.45, .hz = Hz(91), .gain = 0.14, .decay = 1.2});
    for (int n : {55, 62, 67, 71, 74})
        Pad(t,
            {.start = 0.38,
             .length = 0.9,
             .hz = Hz(n),
             .gain = 0.18,
             .attack = 0.12,
             .release = 1.6,
             .brightness = 2.0,
             .spread = 0.0},
            rng);
    return Done("level_complete", std::move(t), {.reverb = 0.35});
}

// One recipe for both directions: `up` reverses the sweep of the air and of the low tone and picks
// another seed, so the two are not the same noise played with different filters.
Effect IslandMove(const char* name, bool up) {
    Track t = OneShot(1.9);
    Rng rng(up ? 19 : 23);
    Whoosh(t,
           {.start = 0.0,
            .duration = 1.6,
            .hz0 = up ? 180.0 : 1400.0,
            .hz1 = up ? 1400.0 : 180.0,
            .q = 1.4,
            .gain = 1.0},
           rng);
    // A low breath under the air: the rock moving.
    long n = long(1.6 * kEffectRate);
    // Counted in cycles and summed sample by sample, because the frequency changes all the time;
    // computing the sine from f times the elapsed time would bend the sweep.
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double x = double(i) / double(n);
        double f = up ? 55 + 30 * x : 85 - 30 * x;
        phase += f / kEffectRate;
        // Squared below, this starts and ends at zero with full level in the middle. The tone
        // glides between 55 and 85 Hz, so Done's high-pass at 70 Hz thins its lower part.
        double env = std::sin(kPi * x);
        t.Add(i, std::sin(2 * kPi * phase) * env * env * 0.35, 0);
    }
    return Done(name, std::move(t), {.reverb = 0.2});
}

Effect IslandMerge() {
    Track t = OneShot(2.2);
    Rng rng(29);
    for (int n : {62, 66, 69, 74})
        Pad(t,
            {.start = 0.0,
             .length = 0.35,
             .hz = Hz(n),
             .gain = 0.22,
             .attack = 0.3,
             .release = 1.2,
             .brightness = 2.2,
             .spread = 0.0},
            rng);
    Whoosh(t, {.start = 0.0, .duration = 0.6, .hz0 = 600, .hz1 = 2200, .q = 3.0, .gain = 0.35},
           rng);
    // Placed at 0.3 seconds, where the attack given to the pads ends, so the bell marks the moment
    // the chord is full.
    Bell(t, {.start = 0.3, .hz = Hz(86), .gain = 0.2, .decay = 1.0});
    return Done("island_merge", std::move(t), {.reverb = 0.35});
}

Effect IslandRotateLoop() {
    // Two seconds of moving air; its volume follows the spin speed in the game.
    Track t(kEffectRate, size_t(2 * kEffectRate), true);
    Rng rng(31);
    // The noise is written to the buffer before filtering, because ProcessTrack runs a loop twice.
    // Drawn inside the callback it would differ between the passes, and the filter state carried
    // over the seam would belong to other noise.
    for (size_t i = 0; i < t.frames(); ++i)
        t.left[i] = t.right[i] = float(rng.Bipolar());
    Biquad band, smooth = Biquad::LowPass(2500, 0.7, kEffectRate);
    double loop = t.seconds();
    ProcessTrack(t, [&](float& l, float& r, size_t i) {
        double x = double(i) / kEffectRate;
        // A whole number of cycles per loop brings the sweep back to its starting value at the
        // seam. Another count must be whole too.
        double sweep = 0.5 + 0.5 * std::sin(2 * kPi * 2.0 * x / loop);  // two whooshes a loop
        // The band moves between 420 and 920 Hz. Retuning every 16 samples saves most of the
        // trigonometry, and since i starts at 0 the band is set before its first use.
        if (i % 16 == 0) band.SetBandPass(420 + 500 * sweep, 1.8, kEffectRate);
        double v = smooth.Process(band.Process(l)) * (0.6 + 0.4 * sweep);
        l = r = float(v);
    });
    return Done("island_rotate_loop", std::move(t), {.reverb = 0.0, .rmsDb = -22});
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
    // Three short notes 0.16 seconds apart lead into three longer, rising ones; the last starts
    // together with the chord below.
    for (const Horn& h : horns)
        Pad(t,
            {.start = h.at,
             .length = h.length,
             .hz = Hz(h.midi),
             .gain = 0.4,
             .attack = 0.04,
             .release = 0.35,
             .brightness = 1.3,
             .spread = 0.0},
            rng);
    // Start, length and release add up to 3.6 seconds, the full length of the track, so
    // lengthening the chord means lengthening the buffer.
    for (int n : {48, 55, 64, 67})
        Pad(t,
            {.start = 1.4,
             .length = 1.3,
             .hz = Hz(n),
             .gain = 0.16,
             .attack = 0.3,
             .release = 0.9,
             .brightness = 1.6,
             .spread = 0.0},
            rng);
    Bell(t, {.start = 1.4, .hz = Hz(91), .gain = 0.1, .decay = 1.4});
    // Done applies the reverb after this, so the hall is fed the softened horns.
    LowPassTrack(t, 3200);
    return Done("unlock_fanfare", std::move(t), {.reverb = 0.35});
}

// Variants 0 to 2 run 5.0, 5.6 and 6.2 seconds with the rumble cut at 220, 260 and 300 Hz. The
// seed also moves, so the swells fall at other times.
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
        // A leaky sum of white noise, which strengthens the low end; the factor below 1 keeps it
        // from drifting away.
        brown = brown * 0.985 + rng.Bipolar() * 0.15;
        double rumble = 0;
        for (double s : swells)
            rumble += std::exp(-std::pow((x - s) / 0.7, 2));
        // The first term is the opening roll, dying away from the start. The second adds bumps
        // about 0.7 seconds wide around the drawn times, and its own decay makes later swells
        // weaker.
        double env = SoftRise(x, 0.05) * std::exp(-x / (1.6 + 0.2 * variant)) +
                     0.6 * rumble * std::exp(-x / 2.5);
        // This is the second random draw per sample, after the one for the rumble. Swapping them
        // would give both parts different noise.
        double crack =
            crackBand.Process(rng.Bipolar()) * std::exp(-x / 0.12) * SoftRise(x, 0.01) * 0.5;
        t.Add(i, deep.Process(brown) * env * 2.5 + crack, 0);
    }
    return Done("thunder_" + std::to_string(variant + 1), std::move(t),
                {.reverb = 0.3, .rmsDb = -20});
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
        // Two low-passes in a row give a steeper cut than one, which takes the hiss off. The third
        // works beside them on the same input and fills in the bottom.
        double v = softer.Process(soft.Process(l)) * 0.7 + under.Process(l) * 0.7;
        l = r = float(v);
    });
    // Drops: tiny soft ticks scattered through the loop (they wrap at the seam).
    for (int k = 0; k < 160; ++k) {
        double at = rng.Range(0, t.seconds());
        double hz = rng.Range(1100, 2300);
        Chirp(t, {.start = at,
                  .duration = 0.014,
                  .hz0 = hz,
                  .hz1 = hz * 0.75,
                  .gain = rng.Range(0.05, 0.16)});
    }
    return Done("rain_loop", std::move(t), {.reverb = 0.0, .rmsDb = -24});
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
        // Two and five whole cycles fit the loop, so the gust has the same value at both ends. The
        // amplitudes add up to 0.45 around 0.55, which keeps it between 0.1 and 1: the wind sinks
        // but does not stop.
        const double gust = 0.55 + 0.3 * std::sin(2 * kPi * x * 2 / seconds) +
                            0.15 * std::sin(2 * kPi * x * 5 / seconds + 1.3);
        const double v = (body.Process(l) * 0.8 + air.Process(l) * 0.6) * gust;
        l = r = float(v);
    });
    return Done("wind_loop", std::move(t), {.reverb = 0.0, .rmsDb = -26});
}

Effect KeyGet() {
    Track t = OneShot(1.3);
    Rng rng(47);
    // A little jingle of keys: bright metal pings close together, then a chime.
    for (int k = 0; k < 5; ++k) {
        // The random shift stays below 0.015 seconds, less than the 0.045 spacing, so the pings
        // sound uneven but keep their order.
        double at = k * 0.045 + rng.Range(0, 0.015);
        Bell(t, {.start = at, .hz = rng.Range(1500, 2300), .gain = 0.12, .decay = 0.16});
    }
    Bell(t, {.start = 0.28, .hz = Hz(84), .gain = 0.3, .decay = 0.7});   // C6
    Bell(t, {.start = 0.38, .hz = Hz(91), .gain = 0.22, .decay = 0.8});  // G6
    return Done("key_get", std::move(t), {.reverb = 0.2});
}

Effect KeyUnlock() {
    Track t = OneShot(1.2);
    Rng rng(53);
    // The lock: two low clicks, then a soft open chord.
    FrameDrum(t, {.start = 0.0, .low = false, .gain = 0.35}, rng);
    FrameDrum(t, {.start = 0.09, .low = false, .gain = 0.5}, rng);
    Marimba(t, {.start = 0.2, .hz = Hz(67), .gain = 0.25});
    Bell(t, {.start = 0.22, .hz = Hz(79), .gain = 0.25, .decay = 0.7});
    Bell(t, {.start = 0.3, .hz = Hz(83), .gain = 0.2, .decay = 0.8});
    return Done("key_unlock", std::move(t), {.reverb = 0.2});
}

Effect Reward() {
    Track t = OneShot(1.6);
    Rng rng(59);
    const int notes[] = {76, 79, 83, 88};  // E5 G5 B5 E6
    for (int i = 0; i < 4; ++i)
        Bell(t, {.start = i * 0.07, .hz = Hz(notes[i]), .gain = 0.28, .decay = 0.6 + 0.1 * i});
    // Eight sparkles of 30 ms, started 50 ms apart from 0.25 seconds on, so they do not overlap.
    // Both pitches are random, so a sparkle may rise or fall.
    for (int k = 0; k < 8; ++k) {
        // The end pitch is drawn first: the order the baked file was made with.
        const double hz1 = rng.Range(3000, 4200);
        const double hz0 = rng.Range(3000, 4200);
        Chirp(t,
              {.start = 0.25 + k * 0.05, .duration = 0.03, .hz0 = hz0, .hz1 = hz1, .gain = 0.04});
    }
    return Done("reward", std::move(t), {.reverb = 0.3});
}

// Built on the first call and kept. A key is written again as the name given to Done, so renaming
// an effect means changing both places.
const std::map<std::string, std::function<Effect()>>& Makers() {
    static const std::map<std::string, std::function<Effect()>> makers = {
        {"found_diff", FoundDiff},
        {"wrong_tap", WrongTap},
        {"button_click",
         [] { return Blip("button_click", {.hz = 1400, .length = 0.05, .level = 0.5}); }},
        {"button_in", [] { return Blip("button_in", {.hz = 900, .length = 0.06, .level = 0.5}); }},
        {"button_out",
         [] { return Blip("button_out", {.hz = 1250, .length = 0.05, .level = 0.45}); }},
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

// The names come in the map's sorted order, not in the order they are listed above.
std::vector<std::string> EffectNames() {
    std::vector<std::string> names;
    for (const auto& [name, make] : Makers())
        names.push_back(name);
    return names;
}

// An unknown name throws std::out_of_range from at(). Nothing is cached: a call renders the whole
// effect again.
Effect MakeEffect(const std::string& name) {
    return Makers().at(name)();
}

}  // namespace bake
