/*
 * Looks up the haptic pattern for a game event by its position in a table, so the table's order
 * must follow the Type enum.
 */
#include "game/play/vibration.h"

#include <array>
#include <optional>

#include "engine/input/haptics.h"
#include "game/generation/settings.h"

namespace twin {
namespace {

using engine::HapticPattern;

// Indexed by Vibration::Type; None plays nothing.
constexpr std::array<std::optional<HapticPattern>, 8> kPatterns{
    HapticPattern::Selection,   HapticPattern::Success,
    HapticPattern::Warning,     HapticPattern::Failure,
    HapticPattern::LightImpact, HapticPattern::MediumImpact,
    HapticPattern::HeavyImpact, std::nullopt,
};

}  // namespace

void Vibration::Vibrate(Type type, bool defaultToRegularVibrate) {
    if (!Settings::VibrationEnabled()) return;
    const size_t index = static_cast<size_t>(type);
    // Value 7, None, meets the empty slot and returns; the size check covers values cast from
    // outside the enum.
    if (index >= kPatterns.size() || !kPatterns[index]) return;
    engine::Haptics::Current().Play(*kPatterns[index]);
}

}  // namespace twin
