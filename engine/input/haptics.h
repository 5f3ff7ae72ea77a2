// Haptic feedback by named pattern. The app installs the device implementation (SDL's haptic
// API); where a device has none, or before one is installed, patterns do nothing.
#pragma once

#include <memory>

namespace engine {

enum class HapticPattern { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPattern pattern) = 0;
    // Whether patterns reach a real motor (the settings hide the vibration toggle otherwise).
    virtual bool CanVibrate() const { return false; }

    static Haptics& Current();
    static void SetCurrent(std::unique_ptr<Haptics> haptics);
};

class NullHaptics : public Haptics {
public:
    void Play(HapticPattern) override {}
};

}  // namespace engine
