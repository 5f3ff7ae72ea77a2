// `SdlHaptics`: haptic patterns through SDL's haptic API, each pattern a short rumble of its
// own strength and length. Owns the opened device; where there is none every pattern does
// nothing (logged once).
#pragma once

#include "engine/input/haptics.h"

struct _SDL_Haptic;

namespace engine {

class SdlHaptics : public Haptics {
public:
    struct Rumble {
        float strength;  // 0..1
        unsigned milliseconds;
    };
    static Rumble RumbleFor(HapticPattern pattern);

    // Opens the first haptic device with rumble, when SDL's haptic subsystem is up.
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(HapticPattern pattern) override;
    bool CanVibrate() const override { return m_device != nullptr; }

private:
    _SDL_Haptic* m_device = nullptr;
    bool m_warned = false;
};

}  // namespace engine
