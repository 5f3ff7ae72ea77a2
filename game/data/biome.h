// `Biome` and `Pack`: the flag sets that say where a world object may appear and which content
// pack it belongs to, with the names the data files use for them.
#pragma once

#include <array>
#include <cstdint>

#include "game/config/json_reader.h"

namespace twin {

enum class Biome : int32_t { none = 0, snow = 1, desert = 2, forest = 4 };
enum class Pack : int32_t { none = 0, general = 1, pre_register = 2 };

constexpr Biome operator|(Biome a, Biome b) {
    return static_cast<Biome>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr Biome operator&(Biome a, Biome b) {
    return static_cast<Biome>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr Pack operator|(Pack a, Pack b) {
    return static_cast<Pack>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr Pack operator&(Pack a, Pack b) {
    return static_cast<Pack>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// Every flag of `flags` is set in `set`.
template <class E>
constexpr bool HasAllFlags(E set, E flags) {
    return (set & flags) == flags;
}

// The single biome's name ("snow"); empty for none or a combination.
constexpr const char* BiomeName(Biome biome) {
    switch (biome) {
        case Biome::snow:
            return "snow";
        case Biome::desert:
            return "desert";
        case Biome::forest:
            return "forest";
        default:
            return "";
    }
}

inline constexpr std::array<EnumName, 3> kBiomeNames{{
    {"snow", static_cast<int>(Biome::snow)},
    {"desert", static_cast<int>(Biome::desert)},
    {"forest", static_cast<int>(Biome::forest)},
}};
inline constexpr std::array<EnumName, 2> kPackNames{{
    {"general", static_cast<int>(Pack::general)},
    {"pre_register", static_cast<int>(Pack::pre_register)},
}};

}  // namespace twin
