/*
 * Composes the music of three biomes as tables of pitches and beats, and renders each as three
 * loops: base, day and night. A function sets up a Meter, takes a new loop from it for each layer,
 * plays the notes into it and calls Finish, then moves the tracks into the result. The layers
 * share one Meter, so they have equal length and can sound together. Notes may start before the
 * loop or ring past its end, relying on the track to wrap. Seeds are fixed, but a generator can
 * serve several layers, so adding a random note to one alters those rendered later.
 */
#include "tools/bake_audio/music.h"

#include "tools/bake_audio/instruments.h"

namespace bake {
namespace {

struct Note {
    double beat;  // from the start of its bar
    int midi;
    // What the length does depends on the instrument: it sets how long a bell rings, how long a
    // flute or ney is held, and whether an oud note is plucked again.
    double beats;
    double velocity = 1.0;
};
using Bar = std::vector<Note>;

// Beats to seconds and the length of the loop in frames: a whole number of bars, and beats of
// a whole number of frames, so every layer of a biome has exactly the same length.
struct Meter {
    double bpm;
    int bars;
    double Beat() const { return 60.0 / bpm; }
    // Bars and beats count from zero, with four beats to a bar: at 72 bpm, bar 1 beat 2.5 is 6.5
    // beats in, or about 5.42 s.
    double At(int bar, double beat) const { return (bar * 4 + beat) * Beat(); }
    // Rounded once for the whole loop, not bar by bar, so the error is at most half a frame
    // however many bars there are.
    size_t Frames() const { return size_t(std::lround(bars * 4 * Beat() * kMusicRate)); }
    Track NewLoop() const { return Track(kMusicRate, Frames(), true); }
};

struct Mastering {
    double rmsDb = 0;
    double reverb = 0;  // wet level of the hall
    double peakDb = -12.0;
};

// Levels each layer sits at: quiet, with the loudest moments well below full scale.
void Finish(Track& track, const Mastering& mastering) {
    // The order matters: the hall's tail is then high-passed too, and the level is set last, on
    // the sound as it will be heard. Gains inside a layer therefore mainly balance its instruments
    // against each other.
    Reverb(track, {.wet = mastering.reverb, .roomSize = 0.82, .damping = 0.45});
    HighPassTrack(track, 45.0);
    Normalize(track, mastering.rmsDb, mastering.peakDb);
}

}  // namespace

BiomeMusic SnowMusic() {
    // D major, slow: soft pads, bells by day, glass and a cold breeze by night.
    Meter m{72, 8};
    // One row of MIDI notes a bar, so there must be at least `bars` rows. The first note is the
    // bass and the rest go to the pads; the layers below also read entries 2 and 3.
    const std::vector<std::vector<int>> chords = {
        {50, 57, 61, 64, 66}, {47, 54, 57, 62, 66}, {43, 54, 59, 62, 66}, {45, 52, 55, 62, 64},
        {42, 52, 57, 61, 64}, {43, 54, 59, 62, 67}, {40, 54, 55, 59, 62}, {45, 52, 57, 61, 64},
    };

    Track base = m.NewLoop();
    // Serves the base pads and then the night pads, so adding or removing a base pad changes the
    // starting phases at night as well.
    Rng rng(11);
    for (int bar = 0; bar < m.bars; ++bar) {
        const auto& chord = chords[size_t(bar)];
        double start = m.At(bar, 0), length = 4 * m.Beat();
        // An octave below the chord's first note. It lets go 0.3 s before the bar ends, and its
        // 0.6 s release overlaps the next bass note by the other 0.3 s.
        Bass(base, {.start = start, .length = length - 0.3, .hz = Hz(chord[0] - 12), .gain = 0.55});
        for (size_t i = 1; i < chord.size(); ++i) {
            // Starting early and releasing over 1.6 s, each chord sounds until 1.35 s into the
            // next bar, so the chords melt together. Bar 0 starts at -0.25 s, which belongs at the
            // end of the loop.
            Pad(base,
                {.start = start - 0.25,
                 .length = length,
                 .hz = Hz(chord[i]),
                 .gain = 0.22,
                 .attack = 1.4,
                 .release = 1.6,
                 .brightness = 1.9,
                 .spread = 0.6},
                rng);
        }
    }
    Finish(base, {.rmsDb = -26, .reverb = 0.35});

    const std::vector<Bar> melody = {
        {{0, 78, 1.5}, {1.5, 81, 0.5, 0.7}, {2, 76, 1}, {3, 74, 1, 0.8}},
        {{0, 78, 1}, {1, 86, 1, 0.8}, {2, 83, 2}, {3.5, 90, 0.5, 0.35}},
        {{0.5, 81, 0.5, 0.6}, {1, 83, 1}, {2, 86, 1, 0.8}, {3, 78, 1}},
        {{0, 76, 2}, {2, 74, 0.5, 0.6}, {2.5, 76, 0.5, 0.7}, {3, 81, 1}, {3.5, 85, 0.5, 0.35}},
        {{0, 85, 1.5, 0.9}, {1.5, 81, 0.5, 0.6}, {2, 76, 2}},
        {{0, 74, 1}, {1, 78, 1, 0.8}, {2, 83, 1}, {3, 81, 1, 0.8}, {3.5, 86, 0.5, 0.35}},
        {{0, 79, 1}, {1, 78, 1, 0.8}, {2, 76, 1}, {3, 71, 1, 0.8}},
        {{0, 69, 1}, {1, 73, 1, 0.8}, {2, 76, 2}, {3.5, 81, 0.5, 0.35}},
    };
    Track day = m.NewLoop();
    for (int bar = 0; bar < m.bars; ++bar) {
        for (const Note& n : melody[size_t(bar)]) {
            double pan = n.midi >= 84 ? 0.45 : -0.15;
            // Longer notes ring longer: half a beat gives a decay of 1.35 s, a beat and a half
            // 1.65 s.
            Bell(day, {.start = m.At(bar, n.beat),
                       .hz = Hz(n.midi),
                       .gain = 0.3 * n.velocity,
                       .pan = pan,
                       .decay = 1.2 + 0.3 * n.beats});
        }
        // A quiet echo of the chord, high up, on the last beat.
        Bell(day, {.start = m.At(bar, 2.5),
                   .hz = Hz(chords[size_t(bar)][3] + 24),
                   .gain = 0.06,
                   .pan = 0.6,
                   .decay = 1.0});
    }
    Finish(day, {.rmsDb = -27, .reverb = 0.4});

    const std::vector<std::pair<int, int>> counter = {{69, 66}, {66, 69}, {71, 66}, {64, 67},
                                                      {64, 73}, {74, 71}, {71, 67}, {69, 64}};
    Track night = m.NewLoop();
    for (int bar = 0; bar < m.bars; ++bar) {
        auto [a, b] = counter[size_t(bar)];
        // Two notes a bar, the first to one side and the second to the other. Each is rendered for
        // about 10.7 s, over three bars, so neighbouring pitches ring into one another.
        GlassBell(night, {.start = m.At(bar, 0),
                          .length = 2 * m.Beat(),
                          .hz = Hz(a),
                          .gain = 0.28,
                          .pan = -0.3});
        GlassBell(
            night,
            {.start = m.At(bar, 2), .length = 2 * m.Beat(), .hz = Hz(b), .gain = 0.24, .pan = 0.3});
        // Air two octaves above the chord, swelling slowly.
        const auto& chord = chords[size_t(bar)];
        Pad(night,
            {.start = m.At(bar, 0) - 0.5,
             .length = 4 * m.Beat(),
             .hz = Hz(chord[2] + 24),
             .gain = 0.035,
             .attack = 1.8,
             .release = 2.0,
             .brightness = 3.0,
             .spread = 0.9},
            rng);
    }
    // A cold breeze: noise in a band that drifts slowly, in whole cycles of the loop.
    {
        // With a generator of its own, the breeze stays the same however many numbers the
        // instruments have drawn.
        Rng breeze(5);
        Biquad band;
        double loop = night.seconds();
        for (size_t i = 0; i < night.frames(); ++i) {
            double t = double(i) / kMusicRate;
            // Exactly two cycles fit the loop, so the drift ends where it began and the band,
            // level and balance show no step at the seam. It runs between 0 and 1.
            double drift = 0.5 + 0.5 * std::sin(2 * kPi * 2.0 * t / loop);
            // The band moves between 500 and 1200 Hz. Frame 0 passes the test, so the filter is
            // set before it is first used.
            if (i % 32 == 0) band.SetBandPass(500 + 700 * drift, 3.0, kMusicRate);
            double v = band.Process(breeze.Bipolar()) * 0.02 * (0.4 + 0.6 * drift);
            // The left gain stays at 0.8 while the right falls from 1.0 to 0.5, so the breeze
            // shifts to the left as it rises.
            night.AddStereo(long(i), v * 0.8, v * (1.0 - 0.5 * drift));
        }
    }
    Finish(night, {.rmsDb = -28, .reverb = 0.45});

    BiomeMusic music{"snow", m.bpm, m.bars, {}};
    // The tracks are moved, not copied, so `base`, `day` and `night` must not be used after these
    // lines.
    music.layers.push_back({"snow_base", std::move(base)});
    music.layers.push_back({"snow_day", std::move(day)});
    music.layers.push_back({"snow_night", std::move(night)});
    return music;
}

BiomeMusic DesertMusic() {
    // D Hijaz (D Eb F# G A Bb C) over a drone: an oud and a frame drum by day, a ney by night.
    Meter m{84, 8};
    Rng rng(23);

    Track base = m.NewLoop();
    // Drone fits its pitches to the length of the loop, so these three voices last the whole track
    // and need no bars. They also draw random numbers before the plucks do.
    Drone(base, {.hz = Hz(38), .gain = 0.16, .harmonics = 14}, rng);
    Drone(base, {.hz = Hz(45), .gain = 0.08, .pan = -0.3, .harmonics = 10}, rng);
    Drone(base, {.hz = Hz(50), .gain = 0.05, .pan = 0.3, .harmonics = 8}, rng);
    // The drone strings plucked in turn, one a beat, as a tanpura is played.
    const int cycle[] = {45, 50, 50, 38};
    // The cycle is as long as a bar, so each bar repeats the same four strings. A pluck is
    // rendered for 3.84 s against a beat of 0.71 s, so at least five ring at once.
    for (int beat = 0; beat < m.bars * 4; ++beat) {
        int note = cycle[beat % 4];
        Pluck(base,
              {.start = beat * m.Beat(),
               .hz = Hz(note),
               .gain = 0.22,
               .pan = beat % 2 ? 0.35 : -0.35,
               .decay = 3.2,
               .brightness = 0.75},
              rng);
    }
    Finish(base, {.rmsDb = -26, .reverb = 0.3});

    const std::vector<Bar> melody = {
        {{0, 62, 1}, {1, 63, 0.5, 0.8}, {1.5, 66, 0.5, 0.8}, {2, 67, 1}, {3, 69, 1}},
        {{0, 70, 0.5}, {0.5, 69, 0.5, 0.8}, {1, 67, 0.5, 0.8}, {1.5, 66, 0.5, 0.8}, {2, 67, 2}},
        {{0, 69, 1},
         {1, 72, 0.5, 0.9},
         {1.5, 70, 0.5, 0.8},
         {2, 69, 1},
         {3, 67, 0.5, 0.8},
         {3.5, 66, 0.5, 0.8}},
        {{0, 63, 1}, {1, 66, 1, 0.9}, {2, 62, 2}},
        {{0, 74, 1}, {1, 72, 0.5, 0.8}, {1.5, 70, 0.5, 0.8}, {2, 69, 1}, {3, 70, 1, 0.9}},
        {{0, 69, 0.5},
         {0.5, 67, 0.5, 0.8},
         {1, 66, 1},
         {2, 67, 0.5, 0.8},
         {2.5, 69, 0.5, 0.8},
         {3, 70, 1}},
        {{0, 69, 1.5}, {1.5, 67, 0.5, 0.8}, {2, 66, 0.5, 0.8}, {2.5, 63, 0.5, 0.8}, {3, 66, 1}},
        {{0, 63, 1}, {1, 62, 2.5}, {3.5, 57, 0.5, 0.7}},
    };
    Track day = m.NewLoop();
    for (int bar = 0; bar < m.bars; ++bar) {
        for (const Note& n : melody[size_t(bar)]) {
            double start = m.At(bar, n.beat);
            // Long notes are plucked twice, the second softer, as an oud player sustains them.
            Pluck(day,
                  {.start = start,
                   .hz = Hz(n.midi),
                   .gain = 0.5 * n.velocity,
                   .pan = -0.1,
                   .decay = 1.3,
                   .brightness = 0.45},
                  rng);
            // The repeat comes one beat after the first pluck, so a two-beat note on beat 2 sounds
            // again on beat 3. A note of 1.5 beats is left to ring.
            if (n.beats >= 2)
                Pluck(day,
                      {.start = start + 1.0 * m.Beat(),
                       .hz = Hz(n.midi),
                       .gain = 0.25 * n.velocity,
                       .pan = -0.1,
                       .decay = 1.3,
                       .brightness = 0.4},
                      rng);
        }
        // The maqsum rhythm, softly: doum, tek, tek, doum, tek.
        const std::pair<double, bool> hits[] = {
            {0, true}, {0.5, false}, {1.5, false}, {2, true}, {3, false}};
        for (auto [beat, low] : hits) {
            FrameDrum(day,
                      {.start = m.At(bar, beat),
                       .low = low,
                       .gain = low ? 0.24 : 0.09,
                       .pan = low ? 0.0 : 0.4},
                      rng);
        }
    }
    // Plucks are all attack: allow them a little more peak.
    Finish(day, {.rmsDb = -28, .reverb = 0.3, .peakDb = -10.0});

    const std::vector<Bar> ney = {
        {{0, 57, 4}},
        {{0, 55, 2}, {2, 54, 2}},
        {{0, 58, 3}, {3, 57, 1}},
        {{0, 54, 2}, {2, 51, 2}},
        {{0, 62, 2}, {2, 60, 2}},
        {{0, 58, 2}, {2, 57, 2}},
        {{0, 55, 2}, {2, 54, 1}, {3, 55, 1}},
        {{0, 51, 2}, {2, 50, 2}},
    };
    Track night = m.NewLoop();
    for (int bar = 0; bar < m.bars; ++bar) {
        for (const Note& n : ney[size_t(bar)]) {
            // Held 0.15 s short of its beats, but the ney releases over 0.35 s, so it overlaps the
            // next note by 0.2 s and the line stays joined.
            Ney(night,
                {.start = m.At(bar, n.beat),
                 .length = n.beats * m.Beat() - 0.15,
                 .hz = Hz(n.midi),
                 .gain = 0.3,
                 .pan = 0.15},
                rng);
        }
    }
    Drone(night, {.hz = Hz(62), .gain = 0.025, .pan = -0.5, .harmonics = 4}, rng);
    Finish(night, {.rmsDb = -28, .reverb = 0.5});

    BiomeMusic music{"desert", m.bpm, m.bars, {}};
    music.layers.push_back({"desert_base", std::move(base)});
    music.layers.push_back({"desert_day", std::move(day)});
    music.layers.push_back({"desert_night", std::move(night)});
    return music;
}

BiomeMusic ForestMusic() {
    // G major, lilting: marimba underneath, a flute and birds by day, a clarinet and crickets
    // by night.
    Meter m{98, 8};
    Rng rng(37);
    // The first entry is the bass and the next three are the chord tones that `pattern` picks by
    // index, so a row needs at least four entries.
    const std::vector<std::vector<int>> chords = {
        {43, 59, 62, 67}, {40, 59, 64, 67}, {48, 60, 64, 67}, {50, 57, 62, 66},
        {43, 59, 62, 67}, {47, 59, 62, 66}, {48, 60, 64, 67}, {50, 57, 62, 66},
    };

    Track base = m.NewLoop();
    const int pattern[] = {1, 2, 3, 2, 1, 2, 3, 2};  // chord tones of each eighth
    for (int bar = 0; bar < m.bars; ++bar) {
        const auto& chord = chords[size_t(bar)];
        Marimba(base, {.start = m.At(bar, 0), .hz = Hz(chord[0]), .gain = 0.5});
        // Seven semitones up is a fifth, so the bass goes from root to fifth in the middle of the
        // bar.
        Marimba(base, {.start = m.At(bar, 2), .hz = Hz(chord[0] + 7), .gain = 0.32});
        for (int e = 0; e < 8; ++e) {
            int note = chord[size_t(pattern[e])];
            // Even eighths fall on the beat and are louder, with a gain of 0.187 against 0.132 for
            // those between.
            double accent = e % 2 ? 0.6 : 0.85;
            Marimba(base, {.start = m.At(bar, e * 0.5),
                           .hz = Hz(note),
                           .gain = 0.22 * accent,
                           .pan = e % 2 ? 0.35 : -0.35});
        }
    }
    Finish(base, {.rmsDb = -26, .reverb = 0.3});

    const std::vector<Bar> melody = {
        {{0, 74, 1}, {1, 79, 1}, {2, 83, 1.5}, {3.5, 81, 0.5, 0.8}},
        {{0, 79, 1}, {1, 76, 1}, {2, 71, 2}},
        {{0, 72, 0.5, 0.8}, {0.5, 76, 0.5, 0.8}, {1, 79, 1}, {2, 76, 1}, {3, 79, 1}},
        {{0, 78, 1.5}, {1.5, 76, 0.5, 0.8}, {2, 74, 2}},
        {{0, 83, 1}, {1, 81, 0.5, 0.8}, {1.5, 79, 0.5, 0.8}, {2, 74, 1}, {3, 79, 1}},
        {{0, 78, 1}, {1, 74, 1}, {2, 71, 1}, {3, 74, 1}},
        {{0, 76, 1}, {1, 79, 1}, {2, 84, 1}, {3, 83, 0.5, 0.8}, {3.5, 81, 0.5, 0.8}},
        {{0, 81, 2}, {2, 78, 1}, {3, 74, 1}},
    };
    Track day = m.NewLoop();
    for (int bar = 0; bar < m.bars; ++bar) {
        for (const Note& n : melody[size_t(bar)]) {
            // The flute releases over 0.12 s, so holding it 0.06 s short still lets it overlap the
            // next note by 0.06 s.
            Flute(day,
                  {.start = m.At(bar, n.beat),
                   .length = n.beats * m.Beat() - 0.06,
                   .hz = Hz(n.midi),
                   .gain = 0.26 * n.velocity,
                   .pan = 0.1},
                  rng);
        }
    }
    // Birds answer now and then, far off to the sides.
    const std::pair<int, double> birds[] = {{1, 3.25}, {3, 2.5}, {5, 3.5}, {6, 0.75}};
    for (auto [bar, beat] : birds) {
        // Bars 1, 3 and 5 put the bird on one side and bar 6 on the other. A call is three chirps
        // over 0.28 s, two rising and the last falling.
        double t = m.At(bar, beat), pan = bar % 2 ? 0.7 : -0.7;
        Chirp(day,
              {.start = t, .duration = 0.07, .hz0 = 2600, .hz1 = 3300, .gain = 0.05, .pan = pan});
        Chirp(day, {.start = t + 0.1,
                    .duration = 0.06,
                    .hz0 = 2900,
                    .hz1 = 3600,
                    .gain = 0.04,
                    .pan = pan});
        Chirp(day, {.start = t + 0.19,
                    .duration = 0.09,
                    .hz0 = 3100,
                    .hz1 = 2500,
                    .gain = 0.045,
                    .pan = pan});
    }
    Finish(day, {.rmsDb = -27, .reverb = 0.35});

    const std::vector<std::pair<int, int>> low = {{59, 62}, {64, 59}, {60, 64}, {62, 66},
                                                  {67, 62}, {66, 62}, {64, 67}, {66, 57}};
    Track night = m.NewLoop();
    for (int bar = 0; bar < m.bars; ++bar) {
        auto [a, b] = low[size_t(bar)];
        // Shortened by 0.1 s, yet with a release of 0.18 s the two notes of a bar still run into
        // each other.
        Clarinet(night,
                 {.start = m.At(bar, 0),
                  .length = 2 * m.Beat() - 0.1,
                  .hz = Hz(a),
                  .gain = 0.24,
                  .pan = -0.15},
                 rng);
        Clarinet(night,
                 {.start = m.At(bar, 2),
                  .length = 2 * m.Beat() - 0.1,
                  .hz = Hz(b),
                  .gain = 0.22,
                  .pan = -0.15},
                 rng);
    }
    // Crickets: short trills, quiet, here and there.
    Rng crickets(41);
    // Each trill draws time, pan and pitch in that order, so reordering the draws would move them.
    // A trill may start at the very end of the loop and carry on at its beginning.
    for (int k = 0; k < 14; ++k) {
        double t = crickets.Range(0, night.seconds());
        double pan = crickets.Range(-0.8, 0.8);
        double hz = crickets.Range(3900, 4300);
        // Four pulses of 22 ms, 45 ms apart, make a trill of about 0.16 s; equal end frequencies
        // keep the pitch steady.
        for (int p = 0; p < 4; ++p)
            Chirp(night, {.start = t + p * 0.045,
                          .duration = 0.022,
                          .hz0 = hz,
                          .hz1 = hz,
                          .gain = 0.012,
                          .pan = pan});
    }
    Finish(night, {.rmsDb = -28, .reverb = 0.45});

    BiomeMusic music{"forest", m.bpm, m.bars, {}};
    music.layers.push_back({"forest_base", std::move(base)});
    music.layers.push_back({"forest_day", std::move(day)});
    music.layers.push_back({"forest_night", std::move(night)});
    return music;
}

}  // namespace bake
