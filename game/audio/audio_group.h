// `AudioGroup` (the mixer group an entry plays on) and `AudioLoadType` (how long an entry's
// clips stay in memory), with the names the audio library asset uses for them.
#pragma once

#include <array>
#include <cstdint>

#include "game/config/json_reader.h"

namespace twin {

enum class AudioGroup : int32_t { SFX = 0, Music = 1, Voice = 2 };

// Normal: loaded on first use, kept. Permanent: loaded when the library is enabled, never
// unloaded. Trashable: loaded on first use, unloaded once no pooled source holds it.
// Streamed: as Normal, but an Ogg clip keeps only its layout and length and is decoded by
// the source that plays it while it can be heard (long loops such as music layers).
enum class AudioLoadType : int32_t { Normal = 0, Permanent = 1, Trashable = 2, Streamed = 3 };

inline constexpr std::array<EnumName, 3> kAudioGroupNames{{
    {"SFX", static_cast<int>(AudioGroup::SFX)},
    {"Music", static_cast<int>(AudioGroup::Music)},
    {"Voice", static_cast<int>(AudioGroup::Voice)},
}};
inline constexpr std::array<EnumName, 4> kAudioLoadTypeNames{{
    {"Normal", static_cast<int>(AudioLoadType::Normal)},
    {"Permanent", static_cast<int>(AudioLoadType::Permanent)},
    {"Trashable", static_cast<int>(AudioLoadType::Trashable)},
    {"Streamed", static_cast<int>(AudioLoadType::Streamed)},
}};

}  // namespace twin
