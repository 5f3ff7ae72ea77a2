// `BiomeMusicTrack`: the music layers of one biome by audio entry id: base layers at full
// weight, night layers weighted by the night, day layers by the day. Authored in
// assets/audio/music_tracks.json and handed to the music manager by the scene that makes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/biome.h"

namespace twin {

class AssetReport;

struct BiomeMusicTrack {
    static constexpr std::string_view kAssetPath = "audio/music_tracks.json";

    Biome biome = Biome::none;
    std::vector<std::string> baseClips;
    std::vector<std::string> nightclips;
    std::vector<std::string> dayclips;

    // The tracks of the asset, in order; bad entries are reported and left out.
    static std::vector<BiomeMusicTrack> Load(std::string_view path, AssetReport& report);
    // The same with the problems logged.
    static std::vector<BiomeMusicTrack> Load(std::string_view path = kAssetPath);
};

}  // namespace twin
