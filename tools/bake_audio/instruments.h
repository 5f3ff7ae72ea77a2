// The baker's instruments: each renders one note into a track at a start time in seconds
// (notes past a wrapping track's end continue at its start). Attacks are soft on purpose:
// nothing starts with a click.
#pragma once

#include "tools/bake_audio/dsp.h"

namespace bake {

// The notes the instruments play, written with designated initialisers so that every number of
// a call says what it is. Times and lengths in seconds, pans in -1..1.

// A struck note that rings on by itself.
struct Strike {
    double start = 0;
    double hz = 0;
    double gain = 0;
    double pan = 0;
};

// A bell note, ringing for `decay` seconds.
struct BellNote {
    double start = 0;
    double hz = 0;
    double gain = 0;
    double pan = 0;
    double decay = 1.6;
};

// A note held for `length` seconds.
struct HeldNote {
    double start = 0;
    double length = 0;
    double hz = 0;
    double gain = 0;
    double pan = 0;
};

struct PadNote {
    double start = 0;
    double length = 0;
    double hz = 0;
    double gain = 0;
    double attack = 0;
    double release = 0;
    double brightness = 1.7;
    double spread = 0.5;
};

struct BassNote {
    double start = 0;
    double length = 0;
    double hz = 0;
    double gain = 0;
};

struct PluckNote {
    double start = 0;
    double hz = 0;
    double gain = 0;
    double pan = 0;
    double decay = 0;
    double brightness = 0;
};

struct DrumHit {
    double start = 0;
    bool low = false;
    double gain = 0;
    double pan = 0;
};

// A tone moving from hz0 to hz1.
struct Glide {
    double start = 0;
    double duration = 0;
    double hz0 = 0;
    double hz1 = 0;
    double gain = 0;
    double pan = 0;
};

// A noise band moving from hz0 to hz1, with resonance `q`.
struct Sweep {
    double start = 0;
    double duration = 0;
    double hz0 = 0;
    double hz1 = 0;
    double q = 0.707;
    double gain = 0;
    double pan = 0;
};

struct DroneVoice {
    double hz = 0;
    double gain = 0;
    double pan = 0;
    int harmonics = 1;
};

// A celesta-like bell: near-harmonic partials, bright at the strike, ringing for its decay.
void Bell(Track& out, const BellNote& note);
// A glass bell for the night: a slow swell and a long, pure ring with a slight tremolo.
void GlassBell(Track& out, const HeldNote& note);
// A warm pad voice (three detuned copies spread across the field).
void Pad(Track& out, const PadNote& note, Rng& rng);
// A soft round bass note.
void Bass(Track& out, const BassNote& note);
// A plucked string (Karplus-Strong): an oud with `brightness` near 0.5, a harp near 0.9.
void Pluck(Track& out, const PluckNote& note, Rng& rng);
// A breathy end-blown flute sliding into its note.
void Ney(Track& out, const HeldNote& note, Rng& rng);
void Flute(Track& out, const HeldNote& note, Rng& rng);
void Clarinet(Track& out, const HeldNote& note, Rng& rng);
void Marimba(Track& out, const Strike& note);
// A frame drum: the low "doum" or the rim "tek".
void FrameDrum(Track& out, const DrumHit& hit, Rng& rng);
// A pure tone gliding from hz0 to hz1 with a smooth rise and fall (birds, crickets, blips).
void Chirp(Track& out, const Glide& glide);
// A sustained tone for the whole of a looping track: `hz` is moved to the nearest frequency
// with a whole number of cycles in the loop, and the shimmer of its harmonics too.
void Drone(Track& out, const DroneVoice& voice, Rng& rng);
// Filtered noise whose band moves from hz0 to hz1 (a whoosh), shaped by a swell.
void Whoosh(Track& out, const Sweep& sweep, Rng& rng);

}  // namespace bake
