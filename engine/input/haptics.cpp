/*
 * Holds the haptics object shared by the whole program, with NullHaptics standing in so that
 * Current never meets null.
 */
#include "engine/input/haptics.h"

namespace engine {
namespace {
std::unique_ptr<Haptics>& Slot() {
    static std::unique_ptr<Haptics> current = std::make_unique<NullHaptics>();
    return current;
}
}  // namespace

Haptics& Haptics::Current() { return *Slot(); }

void Haptics::SetCurrent(std::unique_ptr<Haptics> haptics) {
    Slot() = haptics ? std::move(haptics) : std::make_unique<NullHaptics>();
}

}  // namespace engine
