// The layered biome music: for each biome, base, day and night layers of one tempo, key and
// length (a whole number of bars), written as loops whose notes and tails wrap around.
#pragma once

#include <string>
#include <vector>

#include "tools/bake_audio/dsp.h"

namespace bake {

struct MusicLayer {
    std::string name;  // file stem: "snow_day"
    Track track;
};

struct BiomeMusic {
    std::string biome;
    double bpm;
    int bars;
    std::vector<MusicLayer> layers;  // base, day, night
};

constexpr int kMusicRate = 22050;

BiomeMusic SnowMusic();
BiomeMusic DesertMusic();
BiomeMusic ForestMusic();

}  // namespace bake
