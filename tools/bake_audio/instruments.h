// The baker's instruments: each renders one note into a track at a start time in seconds
// (notes past a wrapping track's end continue at its start). Attacks are soft on purpose:
// nothing starts with a click.
#pragma once

#include "tools/bake_audio/dsp.h"

namespace bake {

// A celesta-like bell: near-harmonic partials, bright at the strike, ringing for `decay` s.
void Bell(Track& out, double start, double hz, double gain, double pan, double decay = 1.6);
// A glass bell for the night: a slow swell and a long, pure ring with a slight tremolo.
void GlassBell(Track& out, double start, double length, double hz, double gain, double pan);
// A warm pad voice (three detuned copies spread across the field).
void Pad(Track& out, double start, double length, double hz, double gain, double attack,
         double release, Rng& rng, double brightness = 1.7, double spread = 0.5);
// A soft round bass note.
void Bass(Track& out, double start, double length, double hz, double gain);
// A plucked string (Karplus-Strong): an oud with `brightness` near 0.5, a harp near 0.9.
void Pluck(Track& out, double start, double hz, double gain, double pan, double decay,
           double brightness, Rng& rng);
// A breathy end-blown flute sliding into its note.
void Ney(Track& out, double start, double length, double hz, double gain, double pan, Rng& rng);
void Flute(Track& out, double start, double length, double hz, double gain, double pan, Rng& rng);
void Clarinet(Track& out, double start, double length, double hz, double gain, double pan,
              Rng& rng);
void Marimba(Track& out, double start, double hz, double gain, double pan);
// A frame drum: the low "doum" or the rim "tek".
void FrameDrum(Track& out, double start, bool low, double gain, double pan, Rng& rng);
// A pure tone gliding from hz0 to hz1 with a smooth rise and fall (birds, crickets, blips).
void Chirp(Track& out, double start, double duration, double hz0, double hz1, double gain,
           double pan);
// A sustained tone for the whole of a looping track: `hz` is moved to the nearest frequency
// with a whole number of cycles in the loop, and the shimmer of its harmonics too.
void Drone(Track& out, double hz, double gain, double pan, int harmonics, Rng& rng);
// Filtered noise whose band moves from hz0 to hz1 (a whoosh), shaped by a swell.
void Whoosh(Track& out, double start, double duration, double hz0, double hz1, double q,
            double gain, double pan, Rng& rng);

}  // namespace bake
