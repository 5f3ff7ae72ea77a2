// `Vibration`: plays the engine's haptic patterns for game events, silent while the player's
// vibration preference is off. Stateless.
#pragma once

namespace twin {

class Vibration {
public:
    enum class Type {
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        LightImpact = 4,
        MediumImpact = 5,
        HeavyImpact = 6,
        None = 7,
    };

    // defaultToRegularVibrate changes nothing on the supported devices.
    static void Vibrate(Type type, bool defaultToRegularVibrate = false);
};

}  // namespace twin
