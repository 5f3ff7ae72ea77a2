// `IslandColorPalette`: one island colour scheme (top cap, rock weights, relief scale, biome),
// read from the palettes asset. Shared by shared_ptr: the registered list owns the loaded ones,
// the generator and the island record point at the one in use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "game/config/json_reader.h"
#include "game/data/biome.h"

namespace twin {

inline constexpr const char* kIslandPalettesFile = "island_palettes.json";

class IslandColorPalette {
public:
    using List = std::vector<std::shared_ptr<IslandColorPalette>>;

    std::string name;
    engine::Color tapa_top;     // top cap where the noise is high
    engine::Color tapa_bottom;  // top cap where the noise is low
    engine::Color base_top;     // rock colour for the green weight
    engine::Color base_middle;  // rock colour for the red weight
    engine::Color base_bottom;  // rock colour for the blue weight
    float noiseSize = 0.2f;     // relief noise coordinates per unit of mesh space
    Biome bioma = Biome::none;  // exactly one biome

    // The tint of the terrain patches of placed objects: halfway from tapa_top to tapa_bottom.
    engine::Color TerrainColor() const;

    // The palettes file: a list of palettes (or an object whose "palettes" member is one). Bad
    // entries are left out with a warning naming the entry and field; a missing or unreadable
    // file is a warning too and gives no palette (islands then use Fallback).
    static List Load(const std::string& file, AssetReport& report);

    // A plain stone-and-earth palette for a biome no loaded palette covers, so that the island
    // still gets its biome's bottom and readable colours.
    static std::shared_ptr<IslandColorPalette> Fallback(Biome biome);

    // The list loaded at start-up (empty until then).
    static const List& Registered();
    static void SetRegistered(List palettes);
};

}  // namespace twin
